#pragma once

#include "model/study.hpp"
#include "model/study_results.hpp"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::report {

// A study and what its analysis found, laminate by laminate in the order of
// `study.laminates`.
struct StudyReport {
    const model::Study& study;
    std::string_view case_file;  // the case file's name, as given
    const std::vector<model::LaminateStudyResult>& laminates;
    // The result rows as they were written, whose JSON entries results.json takes.
    const class StudyStream* results = nullptr;
};

// The result files of a case file "NAME.toml": "NAME.results.csv" and
// "NAME.results.json" always; "NAME.events.csv" when load cases are followed to
// the last ply; "NAME.first-ply-envelopes.csv" and "NAME.last-ply-envelope.csv"
// when the case file asks for those envelopes.
struct StudyFileNames {
    std::string table;
    std::string document;
    std::string events;
    std::string envelope;
    std::string first_ply_envelopes;
};
StudyFileNames study_file_names(std::string_view case_file_stem);

// Whether a load case of the study is followed to the last ply.
bool any_progressive(const model::Study& study);

// The console's short table: per laminate, each criterion's governing load
// case with its reserve factor, margin of safety and failing ply, then the
// laminate's governing case and how many results the residual stresses alone
// fail or no load fails; for load cases followed to the last ply, each
// criterion's case of the lowest last-ply margin with its three factors.
// Names and the case file's name are printed as unicode::printable gives them.
void write_study_summary(std::ostream& out, const StudyReport& report);

// Every laminate's first-ply and last-ply envelope:
//   laminate,point,angle,first_ply_A,first_ply_B,last_ply_A,last_ply_B,events
// with A and B the names of the envelope's resultants.
void write_last_ply_envelopes(std::ostream& out, const StudyReport& report);

// Every laminate's first-ply envelopes by every criterion of the study, as
// "Envelop.csv" holds a run's (see report/envelope_table.hpp), each row after
// the laminate's name, the modes by their keys:
//   laminate,point,<criterion>_angle,<criterion>_A,<criterion>_B,...
void write_first_ply_envelopes(std::ostream& out, const StudyReport& report);

// The JSON document: the inputs as read, each laminate's constants, every
// result (with its sequence for load cases followed to the last ply), the
// governing cases and the last-ply envelopes.
void write_study_document(std::ostream& out, const StudyReport& report);

}  // namespace velmora::report

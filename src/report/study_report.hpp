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
};

// The names of the result files of a case file "NAME.toml": "NAME.results.csv"
// and "NAME.results.json".
std::string results_table_name(std::string_view case_file_stem);
std::string results_document_name(std::string_view case_file_stem);

// The console's short table: per laminate, each criterion's governing load
// case with its reserve factor, margin of safety and failing ply, then the
// laminate's governing case, and how many load cases the residual stresses
// alone fail or no load fails.
void write_study_summary(std::ostream& out, const StudyReport& report);

// One row per laminate, load case and criterion (comma-separated values,
// records ending with CR LF, reals as the shortest text that reads back as the
// same single-precision value, an empty cell where there is no value):
//   laminate,load_case,criterion,ultimate_factor,status,reserve_factor,margin_of_safety,ply,face,mode
void write_study_table(std::ostream& out, const StudyReport& report);

// The JSON document: the inputs as read, each laminate's constants, every
// result and the governing cases.
void write_study_document(std::ostream& out, const StudyReport& report);

}  // namespace velmora::report

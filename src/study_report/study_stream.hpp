#pragma once

#include "model/study.hpp"
#include "model/study_results.hpp"
#include "report/csv_rows.hpp"
#include "study/study_analysis.hpp"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace velmora::report {

// The result rows of a case file's run, written as the load cases are
// analysed, laminate by laminate and load case by load case: the table
// (NAME.results.csv) and the events of load cases followed to the last ply
// (NAME.events.csv) straight to their files, the JSON document's result
// entries to an unnamed spool file in the output folder, from which the
// document is put together when every laminate is done (each laminate's
// governing result comes before its results there). With
// model::ResultRows::governing only each laminate's kept results are
// written, when the laminate is done. No more than one piece of results is
// held at a time.
//
// The table, one row per result (comma-separated values, records ending with
// CR LF, reals as the shortest text that reads back as the same
// single-precision value, an empty cell where there is no value):
//   laminate,load_case,criterion,ultimate_factor,status,reserve_factor,margin_of_safety,ply,face,mode,
//   first_fiber_factor,first_fiber_margin,last_ply_factor,last_ply_margin,events,ending
// (the last six filled for load cases followed to the last ply). The events,
// one row per ply failure of every event of every sequence:
//   laminate,load_case,criterion,event,factor,ply,faces,mode,
//   eps_xx_before,...,kappa_xy_before,eps_xx_after,...,kappa_xy_after
class StudyStream final : public ::velmora::study::ResultSink {
public:
    // `events` when a load case is followed to the last ply; `spool_folder`
    // when the JSON document is written.
    StudyStream(const model::Study& study, std::ostream& table, std::ostream* events,
                const std::optional<std::filesystem::path>& spool_folder);
    ~StudyStream() override;
    StudyStream(const StudyStream&) = delete;
    StudyStream& operator=(const StudyStream&) = delete;

    // The outcomes of load cases first_case, first_case + 1, ... of laminate `laminate`.
    void add(std::size_t laminate, const model::LoadCaseOutcomes& piece, std::size_t first_case) override;
    // The laminate's results are all added.
    void end_laminate(std::size_t laminate, const model::LaminateStudyResult& result) override;
    // Hands over what is still buffered; throws model::Error when the spool cannot be written.
    void finish();

    // The JSON document's result entries of laminate `laminate`, as written.
    void copy_entries(std::size_t laminate, std::ostream& out) const;
    bool any_entries(std::size_t laminate) const;

private:
    void rows(std::size_t laminate, const model::LoadCaseOutcomes& outcomes, std::size_t i, std::size_t index);

    const model::Study& study_;
    CsvRows table_;
    std::optional<CsvRows> events_;
    struct Spool;
    std::unique_ptr<Spool> spool_;
};

class JsonWriter;

// A result's entry in the JSON document: result `i` of `outcomes`, which is
// result `index` of its laminate (load case index / criteria), on one line or
// with its sequence to the last ply below it.
void write_result_entry(JsonWriter& json, const model::Study& study, const model::LoadCaseOutcomes& outcomes,
                        std::size_t i, std::size_t index, bool with_sequence);

}  // namespace velmora::report

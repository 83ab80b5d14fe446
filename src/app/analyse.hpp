#pragma once

#include "app/progress_line.hpp"
#include "model/analysis_case.hpp"
#include "parallel/work_pool.hpp"

#include <filesystem>
#include <ostream>
#include <vector>

namespace velmora::app {

// `velmora analyse CASE.toml [-o DIR] [--criterion NAME]...`
struct AnalyseRequest {
    std::filesystem::path case_file;
    std::filesystem::path output_folder = ".";
    std::vector<model::FailureCriterion> criteria;  // replaces the case file's when not empty
};

// Reads the case file, checks every laminate against every load case under
// every criterion, writes "NAME.results.csv" and "NAME.results.json" (and the
// files of progressive failure, the last-ply envelope and the pictures the
// case file asks for) to the output folder as one result set, removes the
// earlier results and pictures of the name that this run does not write, and
// writes the summary to `out`. Returns the exit status: 0 when the results
// are written; 2, with nothing written, for a case file or load-case table
// that cannot be used or an output that would replace or remove an input; 1
// for an output folder in use by another run, a picture folder that is a
// link, a laminate that cannot be analysed (a singular stiffness, stresses
// that are not finite) or a result file that cannot be written, the earlier
// results then left as they were. Messages go to `err`, and so does the
// progress of a run longer than a second (`display`).
int run_analyse(const AnalyseRequest& request, std::ostream& out, std::ostream& err, parallel::WorkPool& pool,
                const ProgressDisplay& display = {});

}  // namespace velmora::app

#pragma once

#include "app/analysis_case.hpp"
#include "failure/analysis_ending.hpp"
#include "text/console.hpp"

#include <filesystem>

namespace velmora {

// Mode 1: load factor on the unit loads, the report "Answer.txt" in
// `output_folder` and the console summary.
AnalysisEnding run_first_ply_failure(AnalysisCase& analysis, text::Console& console,
                                     const std::filesystem::path& output_folder);

}  // namespace velmora

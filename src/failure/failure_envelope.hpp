#pragma once

#include "app/analysis_case.hpp"
#include "failure/analysis_ending.hpp"
#include "text/console.hpp"

#include <filesystem>

namespace velmora {

// Mode 2: first-ply failure in 2001 load directions of the plane of the two
// chosen resultants, written to "Envelop.txt" in `output_folder`.
AnalysisEnding generate_failure_envelope(AnalysisCase& analysis, text::Console& console,
                                         const std::filesystem::path& output_folder);

}  // namespace velmora

#include "failure/first_ply_failure.hpp"

namespace velmora {

// Placeholder until the failure analysis exists.
AnalysisEnding run_first_ply_failure(AnalysisCase&, text::Console&, const std::filesystem::path&) {
    return AnalysisEnding::pause;
}

}  // namespace velmora

#include "failure/failure_envelope.hpp"

namespace velmora {

// Placeholder until the failure envelope exists.
AnalysisEnding generate_failure_envelope(AnalysisCase&, text::Console&, const std::filesystem::path&) {
    return AnalysisEnding::pause;
}

}  // namespace velmora

#include "app/stiffness_pipeline.hpp"

namespace velmora {

// Placeholder until the laminate mechanics exist.
bool compute_stiffness(AnalysisCase&) { return true; }

}  // namespace velmora

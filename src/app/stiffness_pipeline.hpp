#pragma once

#include "app/analysis_case.hpp"

namespace velmora {

// Runs the stiffness pipeline once: [Q] per material, [QBAR] per ply,
// expansion coefficients in laminate axes, z-coordinates and [ABD], [abd],
// thermal and moisture resultants. Returns false when the laminate stiffness
// cannot be inverted or yields values that are not finite, so that no
// analysis goes on with them.
bool compute_stiffness(AnalysisCase& analysis);

}  // namespace velmora

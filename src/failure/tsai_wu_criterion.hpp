#pragma once

#include "app/analysis_case.hpp"

namespace velmora {

// Factor on the mechanical ply stresses at which residual + factor x mechanical
// stress first reaches the Tsai-Wu surface (F12 = -1/2 sqrt(F11 F22)) at some
// ply face. failed_ply is RESIDUAL_FAILURE_PLY (and the search stops) when a
// face's residual stresses alone lie outside the surface or its quadratic has
// no real root. A face with no mechanical stress gives no factor; when no face
// gives one, load_factor is NO_FAILURE_FACTOR and failed_ply keeps its value.
void tsai_wu_criterion(const int& ply_count, float& load_factor, const StrengthTable& strengths,
                       const FaceStresses& ply_stresses_12, const FaceStresses& residual_stresses_12,
                       const OneBased<int, MAX_PLIES>& material, int& failed_ply);

}  // namespace velmora

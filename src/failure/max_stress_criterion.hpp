#pragma once

#include "app/analysis_case.hpp"

namespace velmora {

// Factor on the mechanical ply stresses at which the first stress component of
// some ply face, added to the residual stress of that face, reaches its
// strength. Sets failed_ply to RESIDUAL_FAILURE_PLY (and returns at once) when
// a residual stress alone already exceeds a strength. Faces whose mechanical
// stresses are all zero give no factor; when no face gives one, load_factor is
// NO_FAILURE_FACTOR and failed_ply and failure_mode keep their values.
void max_stress_criterion(const int& ply_count, float& load_factor, const StrengthTable& strengths,
                          const FaceStresses& ply_stresses_12, const FaceStresses& residual_stresses_12,
                          FailureMode& failure_mode, const OneBased<int, MAX_PLIES>& material,
                          int& failed_ply);

}  // namespace velmora

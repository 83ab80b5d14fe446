#pragma once

#include "app/analysis_case.hpp"

namespace velmora {

// Stress and moment resultants of a temperature or moisture change.
void compute_hygrothermal_resultants(const int& ply_count, const float& change,
                                     const OneBased<Matrix3, MAX_PLIES>& qbar_matrix,
                                     const OneBased<Triple, MAX_PLIES>& expansion_xy,
                                     const PerInterface& z_coord, LoadVector& result);

}  // namespace velmora

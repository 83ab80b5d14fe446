#pragma once

#include "app/analysis_case.hpp"

namespace velmora {

// Interface z-coordinates (ply 1 at -H/2) and the laminate stiffness [ABD].
void compute_abd_matrix(const int& ply_count, const float& total_thickness, PerInterface& z_coord,
                        const OneBased<Matrix3, MAX_PLIES>& qbar_matrix, Matrix6& abd_matrix,
                        const PerMaterial& thickness, const OneBased<int, MAX_PLIES>& material);

// Inverse of the leading order x order block by Gauss-Jordan elimination
// without row exchanges; the input is not changed.
void invert_matrix(const int& order, const Matrix6& matrix, Matrix6& inverse);

}  // namespace velmora

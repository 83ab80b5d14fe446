#pragma once

#include "app/analysis_case.hpp"

namespace velmora {

// [Q] of materials 1 .. material_count in ply axes (11, 22, 12).
void compute_q_matrices(const PerMaterial& e11, const PerMaterial& e22, const PerMaterial& nu12,
                        const PerMaterial& g12, OneBased<Matrix3, MAX_MATERIALS>& q_matrix,
                        const int& material_count);

// [QBAR] of plies 1 .. ply_count in laminate axes (xx, yy, xy).
void compute_qbar_matrices(const OneBased<Matrix3, MAX_MATERIALS>& q_matrix,
                           OneBased<Matrix3, MAX_PLIES>& qbar_matrix, const PerPly& angle_radians,
                           const OneBased<int, MAX_PLIES>& material, const int& ply_count);

// Expansion coefficients (thermal or moisture) of plies 1 .. ply_count in
// laminate axes, the shear term with the engineering factor 2.
void transform_expansion_coefficients(const PerMaterial& along_fibers, const PerMaterial& across_fibers,
                                      const PerPly& angle_radians, OneBased<Triple, MAX_PLIES>& result,
                                      const OneBased<int, MAX_PLIES>& material, const int& ply_count);

}  // namespace velmora

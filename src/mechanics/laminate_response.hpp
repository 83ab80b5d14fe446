#pragma once

#include "app/analysis_case.hpp"

namespace velmora {

// Midplane strains and curvatures of a load case: [abd] times the total
// (mechanical + thermal + moisture) resultants.
void compute_midplane_strains(const LoadVector& load_vector, const LoadVector& thermal_resultants,
                              const LoadVector& moisture_resultants, const Matrix6& abd_inverse,
                              StrainVector& midplane_strains);

// In-plane strains at interfaces 1 .. ply_count + 1.
void compute_interface_strains(const int& ply_count, const StrainVector& midplane_strains,
                               const PerInterface& z_coord,
                               OneBased<Triple, MAX_INTERFACES>& interface_strains);

// Stresses in laminate axes at both faces of each ply, free expansion removed.
void compute_ply_stresses_xy(const int& ply_count, const float& delta_temperature,
                             const float& delta_moisture, const OneBased<Triple, MAX_PLIES>& alpha_xy,
                             const OneBased<Triple, MAX_PLIES>& beta_xy,
                             const OneBased<Matrix3, MAX_PLIES>& qbar_matrix,
                             const OneBased<Triple, MAX_INTERFACES>& interface_strains,
                             FaceStresses& ply_stresses_xy);

// The same stresses in ply axes (SIG11, SIG22, TAU12).
void transform_ply_stresses_12(const int& ply_count, const PerPly& angle_radians,
                               const FaceStresses& ply_stresses_xy, FaceStresses& ply_stresses_12);

}  // namespace velmora

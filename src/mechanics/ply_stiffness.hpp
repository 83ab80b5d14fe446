#pragma once

#include "model/analysis_case.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

// [Q] of a material in ply axes (11, 22, 12).
model::Matrix3 reduced_stiffness(const model::Material& material);

// [QBAR] of a ply at `angle_radians`, in laminate axes (xx, yy, xy).
model::Matrix3 transformed_stiffness(const model::Matrix3& q, float angle_radians);

// Expansion coefficients (thermal or moisture) of a ply at `angle_radians`
// in laminate axes, the shear term with the engineering factor 2.
model::Triple expansion_in_laminate_axes(float along_fibers, float across_fibers, float angle_radians);

}  // namespace velmora::mechanics

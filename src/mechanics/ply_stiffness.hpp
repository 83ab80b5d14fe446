#pragma once

#include "model/analysis_case.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

// The ply relations below are formed in double and each value rounded to
// `Real` where it is stored: float as the program stores a laminate, double
// for a laminate degraded in progressive failure.

// [Q] in ply axes (11, 22, 12) of a ply with these moduli.
template <typename Real>
model::Matrix3Of<Real> reduced_stiffness(Real e11, Real e22, Real nu12, Real g12);

// [Q] of a material.
inline model::Matrix3 reduced_stiffness(const model::Material& material) {
    return reduced_stiffness<float>(material.e11, material.e22, material.nu12, material.g12);
}

// [QBAR] of a ply at `angle_radians`, in laminate axes (xx, yy, xy).
template <typename Real>
model::Matrix3Of<Real> transformed_stiffness(const model::Matrix3Of<Real>& q, float angle_radians);

// Expansion coefficients (thermal or moisture) of a ply at `angle_radians`
// in laminate axes, the shear term with the engineering factor 2.
template <typename Real = float>
model::TripleOf<Real> expansion_in_laminate_axes(float along_fibers, float across_fibers, float angle_radians);

}  // namespace velmora::mechanics

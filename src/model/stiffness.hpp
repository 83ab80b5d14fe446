#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/vectors.hpp"

namespace velmora::model {

// The laminate's stiffness quantities, each stored as a `Real`.
template <typename Real>
struct LaminateStiffnessOf {
    OneBased<Matrix3Of<Real>, MATERIAL_CAPACITY> q;  // [Q] of each material, ply axes
    OneBased<Matrix3Of<Real>, PLY_CAPACITY> qbar;    // [QBAR] of each ply, laminate axes
    OneBased<TripleOf<Real>, PLY_CAPACITY> alpha_xy; // thermal expansion of each ply, laminate axes
    OneBased<TripleOf<Real>, PLY_CAPACITY> beta_xy;  // moisture expansion of each ply, laminate axes
    PerInterfaceOf<Real> z;                          // interface k at the bottom face of ply k
    Matrix6Of<Real> abd;
    Matrix6Of<Real> abd_inverse;
    Vector6Of<Real> thermal_resultants;
    Vector6Of<Real> moisture_resultants;
};

// As the program works them out once per run, in single precision.
using LaminateStiffness = LaminateStiffnessOf<float>;

}  // namespace velmora::model

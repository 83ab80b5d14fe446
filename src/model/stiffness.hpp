#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/vectors.hpp"

namespace velmora::model {

// The laminate's stiffness quantities, worked out once per run.
struct LaminateStiffness {
    OneBased<Matrix3, MATERIAL_CAPACITY> q;      // [Q] of each material, ply axes
    OneBased<Matrix3, PLY_CAPACITY> qbar;       // [QBAR] of each ply, laminate axes
    OneBased<Triple, PLY_CAPACITY> alpha_xy;    // thermal expansion of each ply, laminate axes
    OneBased<Triple, PLY_CAPACITY> beta_xy;     // moisture expansion of each ply, laminate axes
    PerInterface z;                          // interface k at the bottom face of ply k
    Matrix6 abd;
    Matrix6 abd_inverse;
    LoadVector thermal_resultants;
    LoadVector moisture_resultants;
};

}  // namespace velmora::model

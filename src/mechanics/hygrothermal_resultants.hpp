#pragma once

#include "mechanics/laminate_stiffness.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

template <typename Real>
using PlyExpansionsOf = model::OneBased<model::TripleOf<Real>, model::PLY_CAPACITY>;
using PlyExpansions = PlyExpansionsOf<float>;

// Stress and moment resultants of a temperature or moisture `change`, from
// each ply's expansion coefficients in laminate axes; formed in double, each
// running sum rounded to `Real`.
template <typename Real>
model::Vector6Of<Real> hygrothermal_resultants(int ply_count, float change, const PlyStiffnessesOf<Real>& qbar,
                                               const PlyExpansionsOf<Real>& expansion_xy,
                                               const model::PerInterfaceOf<Real>& z);

}  // namespace velmora::mechanics

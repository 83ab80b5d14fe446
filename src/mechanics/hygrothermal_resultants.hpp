#pragma once

#include "mechanics/laminate_stiffness.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

using PlyExpansions = model::OneBased<model::Triple, model::PLY_CAPACITY>;

// Stress and moment resultants of a temperature or moisture `change`, from
// each ply's expansion coefficients in laminate axes.
model::LoadVector hygrothermal_resultants(int ply_count, float change, const PlyStiffnesses& qbar,
                                          const PlyExpansions& expansion_xy, const model::PerInterface& z);

}  // namespace velmora::mechanics

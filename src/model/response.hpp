#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/vectors.hpp"

namespace velmora::model {

// Stress triples at both faces of each ply, indexed [ply][face][component];
// face 1 lies at interface `ply` (the lower face), face 2 at interface ply + 1.
using FaceStresses = OneBased<OneBased<Triple, 2>, MAX_PLIES>;

// The laminate's state under one load case.
struct LaminateResponse {
    StrainVector midplane_strains;
    OneBased<Triple, MAX_INTERFACES> interface_strains;
    FaceStresses stresses_xy;   // laminate axes (SIGxx, SIGyy, TAUxy)
    FaceStresses stresses_12;   // ply axes (SIG11, SIG22, TAU12)
};

}  // namespace velmora::model

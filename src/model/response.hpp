#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/vectors.hpp"

namespace velmora::model {

// Triples at both faces of each ply, indexed [ply][face][component]; face 1
// lies at interface `ply` (the lower face), face 2 at interface ply + 1.
using FaceTriples = OneBased<OneBased<Triple, 2>, PLY_CAPACITY>;
using FaceStresses = FaceTriples;
// Strains at the faces in laminate axes (EPSxx, EPSyy, GAMxy) or ply axes
// (EPS11, EPS22, GAM12), shear as engineering strain.
using FaceStrains = FaceTriples;

// The laminate's state under one load case.
struct LaminateResponse {
    StrainVector midplane_strains;
    OneBased<Triple, INTERFACE_CAPACITY> interface_strains;
    FaceStresses stresses_xy;   // laminate axes (SIGxx, SIGyy, TAUxy)
    FaceStresses stresses_12;   // ply axes (SIG11, SIG22, TAU12)
};

// The total strains of a response at both faces of each ply, free thermal
// and moisture expansion included: what a strain gauge on the face reads.
struct PlyStrains {
    FaceStrains xy;
    FaceStrains in_ply_axes;  // EPS11, EPS22, GAM12
};

}  // namespace velmora::model

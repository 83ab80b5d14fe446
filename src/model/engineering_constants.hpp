#pragma once

#include "model/vectors.hpp"

namespace velmora::model {

// Effective moduli and Poisson ratios of the laminate as a homogeneous plate
// of its total thickness H, in laminate axes. In-plane they relate average
// stresses N/H to midplane strains; flexurally they relate the moments to
// curvatures as for a homogeneous plate, M = E H^3 / 12 k.
struct LaminateModuli {
    float ex = 0.0f;
    float ey = 0.0f;
    float gxy = 0.0f;
    float nu_xy = 0.0f;  // -(strain yy) / (strain xx) under a load along x alone
    float nu_yx = 0.0f;  // -(strain xx) / (strain yy) under a load along y alone

    friend bool operator==(const LaminateModuli&, const LaminateModuli&) = default;
};

// The laminate's engineering constants. Each set of moduli comes in two
// versions, which coincide when [B] vanishes (a symmetric laminate):
//  - in-plane, curvature free: the laminate bends freely under in-plane loads
//    (from the in-plane block of [abd]);
//  - in-plane, curvature restrained: the laminate is held flat (from [A] alone);
//  - flexural, midplane strain free: the midplane stretches freely under
//    moments (from the bending block of [abd]);
//  - flexural, midplane strain restrained: the midplane is held unstretched
//    (from [D] alone).
// The expansion coefficients are the midplane strains and curvatures (in
// StrainVector order) of the free laminate per unit change of temperature or
// moisture.
struct EngineeringConstants {
    LaminateModuli in_plane_curvature_free;
    LaminateModuli in_plane_curvature_restrained;
    LaminateModuli flexural_midplane_strain_free;
    LaminateModuli flexural_midplane_strain_restrained;
    StrainVector thermal_expansion;   // per degree
    StrainVector moisture_expansion;  // per unit moisture content

    friend bool operator==(const EngineeringConstants&, const EngineeringConstants&) = default;
};

}  // namespace velmora::model

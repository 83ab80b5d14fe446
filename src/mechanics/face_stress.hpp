#pragma once

#include <cmath>

namespace velmora::mechanics {

// The stresses at one ply face from the in-plane strain there: the one
// formula behind every stress the program reports or judges, whether a
// laminate response works out one face at a time or an envelope direction
// runs the faces side by side. The formulas work in double; each value is
// rounded to `Real` where it is stored: float as the program stores its
// values, double for a laminate degraded in progressive failure.

// The terms of a ply's stress rotation, from the cosine c and sine s of its
// angle in `Real`, with c2 = c * c and s2 = s * s rounded to `Real`.
struct StressRotation {
    double c2;
    double s2;
    double twice_sc;  // (2 s) c
    double sc;
    double c2_minus_s2;
};

template <typename Real = float>
StressRotation stress_rotation(float angle_radians) {
    const Real c = std::cos(static_cast<Real>(angle_radians));
    const Real s = std::sin(static_cast<Real>(angle_radians));
    const Real c2 = c * c;
    const Real s2 = s * s;
    const double cd = c;
    const double sd = s;
    return {c2, s2, 2.0 * sd * cd, sd * cd, static_cast<double>(c2) - static_cast<double>(s2)};
}

// What the stresses of a ply's faces need besides the strain: [QBAR], the
// free expansion of the temperature and moisture change (delta T x alpha_xy
// and delta M x beta_xy, each product in double) and the rotation.
struct PlyFaceTerms {
    double q11, q12, q13, q21, q22, q23, q31, q32, q33;
    double free_thermal_xx, free_thermal_yy, free_thermal_xy;
    double free_moisture_xx, free_moisture_yy, free_moisture_xy;
    StressRotation rotation;
};

// The in-plane strain (EPSxx, EPSyy or GAMxy) at height z from the midplane
// strain and curvature.
template <typename Real = float>
Real interface_strain(double midplane_strain, double z, double curvature) {
    return static_cast<Real>(midplane_strain + z * curvature);
}

// Stresses in laminate axes (SIGxx, SIGyy, TAUxy) and ply axes (SIG11,
// SIG22, TAU12) of one face.
template <typename Real>
struct FaceStressOf {
    Real xx, yy, xy;
    Real s11, s22, s12;
};
using FaceStress = FaceStressOf<float>;

// Always inlined, so that a loop over faces runs it in vector lanes whatever
// the size of the block around it.
template <typename Real = float>
[[gnu::always_inline]] inline FaceStressOf<Real> face_stress(const PlyFaceTerms& t, double strain_xx, double strain_yy, double strain_xy) {
    // The elastic strain: the strain beyond the ply's free expansion.
    const double e1 = (strain_xx - t.free_thermal_xx) - t.free_moisture_xx;
    const double e2 = (strain_yy - t.free_thermal_yy) - t.free_moisture_yy;
    const double e3 = (strain_xy - t.free_thermal_xy) - t.free_moisture_xy;
    // Each running sum is a `Real` after every addition.
    Real sxx = 0;
    sxx = static_cast<Real>(static_cast<double>(sxx) + t.q11 * e1);
    sxx = static_cast<Real>(static_cast<double>(sxx) + t.q12 * e2);
    sxx = static_cast<Real>(static_cast<double>(sxx) + t.q13 * e3);
    Real syy = 0;
    syy = static_cast<Real>(static_cast<double>(syy) + t.q21 * e1);
    syy = static_cast<Real>(static_cast<double>(syy) + t.q22 * e2);
    syy = static_cast<Real>(static_cast<double>(syy) + t.q23 * e3);
    Real txy = 0;
    txy = static_cast<Real>(static_cast<double>(txy) + t.q31 * e1);
    txy = static_cast<Real>(static_cast<double>(txy) + t.q32 * e2);
    txy = static_cast<Real>(static_cast<double>(txy) + t.q33 * e3);

    const StressRotation& r = t.rotation;
    const double dxx = sxx;
    const double dyy = syy;
    const double dxy = txy;
    const auto s11 = static_cast<Real>(r.c2 * dxx + r.s2 * dyy + r.twice_sc * dxy);
    const auto s22 = static_cast<Real>(r.s2 * dxx + r.c2 * dyy - r.twice_sc * dxy);
    const auto s12 = static_cast<Real>(r.sc * (dyy - dxx) + r.c2_minus_s2 * dxy);
    return {sxx, syy, txy, s11, s22, s12};
}

}  // namespace velmora::mechanics

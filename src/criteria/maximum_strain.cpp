/*
 * Forms a material's compliance and strain allowables once, then per face stores the compliance in
 * lane k. It also precomputes each component's distance from its residual strain to both
 * allowables, which face uses, along with the residual-failure flag.
 */
#include "criteria/maximum_strain.hpp"

#include "criteria/kernel_lanes.hpp"

#include <cmath>

namespace velmora::criteria {

MaximumStrain::MaterialTerms MaximumStrain::material_terms(const PlyMaterial& material) {
    const double e1 = material.elastic.e11;
    const double e2 = material.elastic.e22;
    const double nu12 = material.elastic.nu12;
    const double g12 = material.elastic.g12;
    const double gamma12 = material.parameter(GAMMA12);
    // The shear allowable is used on both sides, since only the shear strain's magnitude is
    // limited.
    return {1.0 / e1,
            -nu12 / e1,
            1.0 / e2,
            1.0 / g12,
            {material.parameter(EPS1T), material.parameter(EPS2T), gamma12},
            {material.parameter(EPS1C), material.parameter(EPS2C), gamma12}};
}

void MaximumStrain::prepare(Terms& t, int side, int k, const MaterialTerms& m, const model::Triple& residual) {
    t.s11[k] = m.s11;
    t.s12[k] = m.s12;
    t.s22[k] = m.s22;
    t.s66[k] = m.s66;
    const double r11 = residual[1];
    const double r22 = residual[2];
    const double r12 = residual[3];
    // Example: E1 = 100000, nu12 = 0.3, r11 = 100 and r22 = 0 give eps1 = 0.001 and eps2 =
    // -0.0003.
    const double strain[3] = {m.s11 * r11 + m.s12 * r22, m.s12 * r11 + m.s22 * r22, m.s66 * r12};
    bool fails = false;
    for (unsigned c = 0; c < 3; ++c) {
        // Both comparisons are strict, so a strain exactly at its allowable does not fail, and
        // margins are still filled for all three components.
        fails = fails || strain[c] > m.tensile[c] || -m.compressive[c] > strain[c];
        // Example: eps1t = 0.015 and eps1c = 0.012 with strain 0.001 give margins 0.014 and
        // -0.013.
        t.tensile_margin[c][side][k] = m.tensile[c] - strain[c];
        t.compressive_margin[c][side][k] = -m.compressive[c] - strain[c];
    }
    t.residual_fails[side][k] = fails;
}

template struct KernelLanes<MaximumStrain>;

}  // namespace velmora::criteria

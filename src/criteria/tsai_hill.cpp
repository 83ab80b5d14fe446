/*
 * Prepares the Tsai-Hill terms for one ply lane. material_terms forms the strength products once
 * for each of the four sides, and prepare copies them into lane k and forms each side's constant c
 * with one face's residual stresses, so face() only picks a side by stress signs and forms a and
 * b.
 */
#include "criteria/tsai_hill.hpp"

#include "criteria/kernel_lanes.hpp"

namespace velmora::criteria {

TsaiHill::MaterialTerms TsaiHill::material_terms(const PlyMaterial& material) {
    const model::Strengths& strength = material.strengths;
    MaterialTerms terms{};
    // Bit 0 of index picks the compressive X and bit 1 the compressive Y, as face() picks them:
    // index 2 pairs sig11_plus with sig22_minus, for s11 >= 0 and s22 < 0.
    for (unsigned index = 0; index < SIDES; ++index) {
        const double x = (index & 1u) != 0 ? strength.sig11_minus : strength.sig11_plus;
        const double y = (index & 2u) != 0 ? strength.sig22_minus : strength.sig22_plus;
        terms.side[index] = products(x, y, strength.sig12);
    }
    return terms;
}

void TsaiHill::prepare(Terms& t, int side, int k, const MaterialTerms& strength, const model::Triple& residual) {
    const double r11 = residual[1];
    const double r22 = residual[2];
    const double r12 = residual[3];
    t.r11[side][k] = r11;
    t.r22[side][k] = r22;
    t.twice_r11[side][k] = 2.0 * r11;
    t.twice_r22[side][k] = 2.0 * r22;
    t.twice_r12[side][k] = 2.0 * r12;
    for (unsigned index = 0; index < SIDES; ++index) {
        const Products& p = strength.side[index];
        t.y2s2[index][k] = p.y2s2;
        t.x2s2[index][k] = p.x2s2;
        t.x2y2[index][k] = p.x2y2;
        t.c[index][side][k] =
            p.y2s2 * r11 * r11 - p.y2s2 * r11 * r22 + p.x2s2 * r22 * r22 + p.x2y2 * r12 * r12 - p.x2y2s2;
    }
}

template struct KernelLanes<TsaiHill>;

}  // namespace velmora::criteria

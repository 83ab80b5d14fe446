/*
 * Fills the Tsai-Wu terms of one ply lane. coefficients adds the interaction term to the shared
 * strength coefficients, and prepare copies them into lane k and folds one face's residual
 * stresses into doubled products and the constant c, which face() combines with the mechanical
 * stresses.
 */
#include "criteria/tsai_wu.hpp"

#include "criteria/kernel_lanes.hpp"

#include <cmath>

namespace velmora::criteria {

TsaiWu::MaterialTerms TsaiWu::coefficients(const model::Strengths& strength) {
    MaterialTerms f = shared_coefficients(strength);
    f.f12 = static_cast<float>(-0.5 * std::sqrt(f.f11 * f.f22));
    return f;
}

void TsaiWu::prepare(Terms& t, int side, int k, const MaterialTerms& f, const model::Triple& residual) {
    t.f1[k] = f.f1;
    t.f2[k] = f.f2;
    t.f11[k] = f.f11;
    t.f22[k] = f.f22;
    t.f66[k] = f.f66;
    t.twice_f12[k] = 2.0 * f.f12;
    const double r11 = residual[1];
    const double r22 = residual[2];
    const double r12 = residual[3];
    t.r11[side][k] = r11;
    t.r22[side][k] = r22;
    // These are doubled here so that face() forms b with one multiply for each term.
    t.twice_f11_r11[side][k] = 2.0 * f.f11 * r11;
    t.twice_f22_r22[side][k] = 2.0 * f.f22 * r22;
    t.twice_f66_r12[side][k] = 2.0 * f.f66 * r12;
    t.c[side][k] = f.f1 * r11 + f.f2 * r22 + f.f11 * r11 * r11 + f.f22 * r22 * r22 + f.f66 * r12 * r12 +
                   2.0 * f.f12 * r11 * r22 - 1.0;
}

template struct KernelLanes<TsaiWu>;

}  // namespace velmora::criteria

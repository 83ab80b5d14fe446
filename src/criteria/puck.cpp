#include "criteria/puck.hpp"

#include "criteria/kernel_lanes.hpp"

#include <cmath>

namespace velmora::criteria {

Puck::MaterialTerms Puck::material_terms(const PlyMaterial& material) {
    const model::Strengths& strength = material.strengths;
    const double yt = strength.sig22_plus;
    const double yc = strength.sig22_minus;
    const double s = strength.sig12;
    const double p_tp = material.parameter(P_TP);
    const double p_cp = material.parameter(P_CP);
    const double r_a = s / (2.0 * p_cp) * (std::sqrt(1.0 + 2.0 * p_cp * yc / s) - 1.0);
    const double p_pp = p_cp * r_a / s;
    const double t21c = s * std::sqrt(1.0 + 2.0 * p_pp);
    const double slope = (1.0 - p_tp * yt / s) / yt;
    const double c = 2.0 * (1.0 + p_pp) * s;
    MaterialTerms m{};
    m.xt = strength.sig11_plus;
    m.xc = strength.sig11_minus;
    m.inverse_s2 = 1.0 / (s * s);
    m.a_s22 = slope * slope - (p_tp / s) * (p_tp / s);
    m.twice_p_tp_s = 2.0 * p_tp / s;
    m.twice_p_cp_s = 2.0 * p_cp / s;
    m.inverse_c2 = 1.0 / (c * c);
    m.inverse_yc2 = 1.0 / (yc * yc);
    m.inverse_yc = 1.0 / yc;
    m.p_tp_s = p_tp / s;
    m.r_a = r_a;
    m.t21c = t21c;
    m.s = s;
    m.yt = yt;
    m.yc = yc;
    m.p_tp = p_tp;
    m.p_cp = p_cp;
    m.p_pp = p_pp;
    return m;
}

namespace {

// The inter-fiber index of a stress state in the mode valid there, each in
// its own unsquared form.
double inter_fiber_index(const Puck::MaterialTerms& m, double s22, double s12) {
    if (s22 >= 0.0) {
        const double slope = 1.0 - m.p_tp * m.yt / m.s;
        return std::sqrt((s12 / m.s) * (s12 / m.s) + slope * slope * (s22 / m.yt) * (s22 / m.yt)) +
               m.p_tp * s22 / m.s;
    }
    if (std::fabs(s22) * m.t21c <= m.r_a * std::fabs(s12))
        return (std::sqrt(s12 * s12 + (m.p_cp * s22) * (m.p_cp * s22)) + m.p_cp * s22) / m.s;
    const double shear = s12 / (2.0 * (1.0 + m.p_pp) * m.s);
    return (shear * shear + (s22 / m.yc) * (s22 / m.yc)) * m.yc / -s22;
}

// Whether the residual stresses lie clearly inside the inter-fiber surface,
// judged from the quadratics' values at lambda = 0 without a root or a
// quotient. In the mode valid there each value is the index less 1 times a
// positive factor, bounded below while the stress is (A: c_a < 0 where
// 1 - p_tp s22/S > 0; B: the index less 1 is c_b/(sqrt(u^2 + v^2) + 1 - v),
// u = s12/S, v = p_cp s22/S; C: c_c Yc/(-s22)). With the bounds below, a
// value under -MARGIN keeps the index below 1 - MARGIN/22, far beyond any
// rounding, so only faces near or past the surface need the index itself.
bool clearly_inside(const Puck::MaterialTerms& m, double s22, double s12, double c_a, double c_b, double c_c) {
    constexpr double MARGIN = 1.0e-3;
    if (s22 >= 0.0) return c_a < -MARGIN && 1.0 - m.p_tp_s * s22 > MARGIN;
    if (std::fabs(s22) * m.t21c <= m.r_a * std::fabs(s12)) return c_b < -MARGIN && -m.p_cp * s22 <= 10.0 * m.s;
    return c_c < -MARGIN && -s22 <= 10.0 * m.yc;
}

}  // namespace

void Puck::prepare(Terms& t, int side, int k, const MaterialTerms& m, const model::Triple& residual) {
    t.xt[k] = m.xt;
    t.xc[k] = m.xc;
    t.inverse_s2[k] = m.inverse_s2;
    t.a_s22[k] = m.a_s22;
    t.twice_p_tp_s[k] = m.twice_p_tp_s;
    t.twice_p_cp_s[k] = m.twice_p_cp_s;
    t.inverse_c2[k] = m.inverse_c2;
    t.inverse_yc2[k] = m.inverse_yc2;
    t.inverse_yc[k] = m.inverse_yc;
    t.p_tp_s[k] = m.p_tp_s;
    t.r_a[k] = m.r_a;
    t.t21c[k] = m.t21c;
    t.residual.store(side, k, residual);
    const double r11 = residual[1];
    const double r22 = residual[2];
    const double r12 = residual[3];
    const double c_a = m.inverse_s2 * r12 * r12 + m.a_s22 * r22 * r22 + m.twice_p_tp_s * r22 - 1.0;
    const double c_b = m.inverse_s2 * r12 * r12 + m.twice_p_cp_s * r22 - 1.0;
    const double c_c = m.inverse_c2 * r12 * r12 + m.inverse_yc2 * r22 * r22 + m.inverse_yc * r22;
    t.c_a[side][k] = c_a;
    t.c_b[side][k] = c_b;
    t.c_c[side][k] = c_c;
    const bool fiber_fails = r11 > m.xt || -r11 > m.xc;
    t.residual_fails[side][k] =
        fiber_fails || (!clearly_inside(m, r22, r12, c_a, c_b, c_c) && inter_fiber_index(m, r22, r12) > 1.0);
}

template struct KernelLanes<Puck>;

}  // namespace velmora::criteria

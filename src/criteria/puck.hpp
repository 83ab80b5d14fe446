#pragma once

#include "criteria/face_lanes.hpp"
#include "criteria/kernel.hpp"
#include "criteria/mode_roots.hpp"
#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/vectors.hpp"

#include <cmath>
#include <cstdint>

namespace velmora::criteria {

// Puck's action-plane criterion in plane stress.
//   fiber fracture: s11/Xt = 1 (s11 >= 0), -s11/Xc = 1 (s11 < 0);
//   inter-fiber fracture, with the inclination parameters p_tp and p_cp (the
//   material's, or 0.35 and 0.30 as for carbon; 0.30 and 0.25 suit glass),
//     R_A = S/(2 p_cp) (sqrt(1 + 2 p_cp Yc/S) - 1),
//     p_pp = p_cp R_A/S,  t21c = S sqrt(1 + 2 p_pp):
//   mode A (s22 >= 0):
//     sqrt((s12/S)^2 + (1 - p_tp Yt/S)^2 (s22/Yt)^2) + p_tp s22/S = 1
//   mode B (s22 < 0, |s22/s12| <= R_A/t21c):
//     (sqrt(s12^2 + (p_cp s22)^2) + p_cp s22)/S = 1
//   mode C (s22 < 0, |s12/s22| <= t21c/R_A):
//     ((s12/(2 (1 + p_pp) S))^2 + (s22/Yc)^2) Yc/(-s22) = 1
// Along the load path r + lambda s each inter-fiber mode, squared (A, B) or
// multiplied through by -s22 (C), is a quadratic in lambda; a root counts
// where its mode's own condition holds at the failure state and, for A, the
// unsquared form holds (1 - p_tp s22/S >= 0; B's always does where s22 < 0).
// The inter-fiber index is continuous from mode to mode, so the first root
// that counts is the first failure; the factor is the smallest of those and
// of the fiber modes', of equal ones the first in the order of the modes. A
// face fails on its residual stresses alone when a mode valid there already
// exceeds 1.
struct Puck {
    static constexpr model::FailureMode FIBER_TENSION{1}, FIBER_COMPRESSION{2}, INTER_FIBER_A{3}, INTER_FIBER_B{4},
        INTER_FIBER_C{5};
    static constexpr ModeRow MODES[] = {
        {"fiber_tension", "fiber tension", model::DamageMode::fiber},
        {"fiber_compression", "fiber compression", model::DamageMode::fiber},
        {"inter_fiber_a", "inter-fiber mode A", model::DamageMode::matrix},
        {"inter_fiber_b", "inter-fiber mode B", model::DamageMode::matrix},
        {"inter_fiber_c", "inter-fiber mode C", model::DamageMode::matrix},
    };

    enum Parameters : unsigned { P_TP, P_CP };
    static constexpr Parameter PARAMETERS[] = {
        {"p_perp_par_plus", "inclination parameter p_tp of inter-fiber mode A; 0.35 by default (carbon; 0.30 for glass)",
         [](const model::Material&, const model::Strengths&) { return 0.35f; }, unless_fraction},
        {"p_perp_par_minus",
         "inclination parameter p_cp of inter-fiber modes B and C; 0.30 by default (carbon; 0.25 for glass)",
         [](const model::Material&, const model::Strengths&) { return 0.30f; }, unless_fraction},
    };

    // What the modes need of a material, in the quadratics' terms.
    struct MaterialTerms {
        double xt, xc;
        double inverse_s2;   // 1/S^2
        double a_s22;        // (1 - p_tp Yt/S)^2/Yt^2 - (p_tp/S)^2, mode A's term of s22^2
        double twice_p_tp_s; // 2 p_tp/S
        double twice_p_cp_s; // 2 p_cp/S
        double inverse_c2;   // 1/(2 (1 + p_pp) S)^2
        double inverse_yc2;  // 1/Yc^2
        double inverse_yc;   // 1/Yc
        double p_tp_s;       // p_tp/S
        double r_a, t21c;
        // The modes' own forms, for the residual stresses.
        double s, yt, yc, p_tp, p_cp, p_pp;
    };
    static MaterialTerms material_terms(const PlyMaterial& material);

    struct Terms {
        alignas(64) double xt[PLY_LANES];
        alignas(64) double xc[PLY_LANES];
        alignas(64) double inverse_s2[PLY_LANES];
        alignas(64) double a_s22[PLY_LANES];
        alignas(64) double twice_p_tp_s[PLY_LANES];
        alignas(64) double twice_p_cp_s[PLY_LANES];
        alignas(64) double inverse_c2[PLY_LANES];
        alignas(64) double inverse_yc2[PLY_LANES];
        alignas(64) double inverse_yc[PLY_LANES];
        alignas(64) double p_tp_s[PLY_LANES];
        alignas(64) double r_a[PLY_LANES];
        alignas(64) double t21c[PLY_LANES];
        ResidualLanes residual;
        // Each quadratic's value at lambda = 0.
        alignas(64) FaceValues c_a;
        alignas(64) FaceValues c_b;
        alignas(64) FaceValues c_c;
        alignas(64) std::int32_t residual_fails[FACE_SIDES][PLY_LANES];
    };

    static void prepare(Terms& t, int side, int k, const MaterialTerms& material, const model::Triple& residual);

    // Every pass settles every face.
    template <Pass>
    static SettledFace face(const Terms& t, int side, int k, double s11, double s22, double s12) {
        const double r11 = t.residual.r11[side][k];
        const double r22 = t.residual.r22[side][k];
        const double r12 = t.residual.r12[side][k];
        const double is2 = t.inverse_s2[k];
        const double ic2 = t.inverse_c2[k];
        const double iyc2 = t.inverse_yc2[k];
        // The quadratics a lambda^2 + b lambda + c of the inter-fiber modes.
        const double a_a = is2 * s12 * s12 + t.a_s22[k] * s22 * s22;
        const double b_a = 2.0 * (is2 * r12 * s12 + t.a_s22[k] * r22 * s22) + t.twice_p_tp_s[k] * s22;
        const double a_b = is2 * s12 * s12;
        const double b_b = 2.0 * is2 * r12 * s12 + t.twice_p_cp_s[k] * s22;
        const double a_c = ic2 * s12 * s12 + iyc2 * s22 * s22;
        const double b_c = 2.0 * (ic2 * r12 * s12 + iyc2 * r22 * s22) + t.inverse_yc[k] * s22;
        const Roots a = quadratic_roots(a_a, b_a, t.c_a[side][k]);
        const Roots b = quadratic_roots(a_b, b_b, t.c_b[side][k]);
        const Roots c = quadratic_roots(a_c, b_c, t.c_c[side][k]);

        // Whether each mode holds at the state `lambda` gives.
        const double r_a = t.r_a[k];
        const double t21c = t.t21c[k];
        const double p_tp_s = t.p_tp_s[k];
        const auto in_a = [&](double lambda) {
            const double sigma = r22 + lambda * s22;
            return sigma >= 0.0 && 1.0 - p_tp_s * sigma >= 0.0;
        };
        const auto in_b = [&](double lambda) {
            const double sigma = r22 + lambda * s22;
            return sigma < 0.0 && std::fabs(sigma) * t21c <= r_a * std::fabs(r12 + lambda * s12);
        };
        const auto in_c = [&](double lambda) {
            const double sigma = r22 + lambda * s22;
            return sigma < 0.0 && std::fabs(r12 + lambda * s12) * r_a <= t21c * std::fabs(sigma);
        };

        FirstMode first;
        // Of the fiber modes only the one s11 pushes towards can be reached.
        const bool pulled = s11 > 0.0;
        first.offer(((pulled ? t.xt[k] : -t.xc[k]) - r11) / s11, s11 != 0.0,
                    model::FailureMode{pulled ? FIBER_TENSION.number : FIBER_COMPRESSION.number});
        first.offer(a.first, in_a(a.first), INTER_FIBER_A);
        first.offer(a.second, in_a(a.second), INTER_FIBER_A);
        first.offer(b.first, in_b(b.first), INTER_FIBER_B);
        first.offer(b.second, in_b(b.second), INTER_FIBER_B);
        first.offer(c.first, in_c(c.first), INTER_FIBER_C);
        first.offer(c.second, in_c(c.second), INTER_FIBER_C);

        const std::int32_t residual = t.residual_fails[side][k];
        const bool gives =
            has_mechanical_stress(s11, s22, s12) && residual == 0 && first.factor < model::NO_FAILURE_FACTOR;
        return {{face_kind(residual, gives), gives ? first.factor : model::NO_FAILURE_FACTOR,
                 model::FailureMode{gives ? first.mode.number : 0}},
                1};
    }
};

}  // namespace velmora::criteria

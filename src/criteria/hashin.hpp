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

// Hashin (1980), plane stress, four modes each valid on one side of a sign:
//   fiber tension      (s11 >= 0): (s11/Xt)^2 + (s12/S)^2 = 1
//   fiber compression  (s11 <  0): (s11/Xc)^2 = 1
//   matrix tension     (s22 >= 0): (s22/Yt)^2 + (s12/S)^2 = 1
//   matrix compression (s22 <  0): (s22/(2 St))^2 + ((Yc/(2 St))^2 - 1) s22/Yc + (s12/S)^2 = 1
// with St the transverse shear strength (0.378 Yc, a fracture angle of 53
// degrees, unless the material gives it). Along the load path
// r + lambda s (residual plus factor times mechanical stresses) each
// quadratic mode has two roots; a root counts where its mode is valid at the
// failure state, and the factor is the smallest that counts. Where s11 crosses
// zero upwards with |s12| >= S the fiber index jumps past 1 without a root:
// the face fails there, in fiber tension. (The matrix index is continuous
// where s22 crosses zero.) Of equal factors a matrix mode is named before a
// fiber mode: under in-plane shear alone, fiber and matrix tension both reach
// failure at s12 = S, with no stress in the fibers. A face fails on its
// residual stresses alone when the index of its valid modes already exceeds 1.
//
// Pass::common takes the one root not below zero of each quadratic whose
// residual index lies below 1, and leaves to Pass::every the faces where a
// quadratic has its index at or above 1 on the residual stresses (valid or
// not there) and the faces whose fiber index jumps.
struct Hashin {
    static constexpr model::FailureMode FIBER_TENSION{1}, FIBER_COMPRESSION{2}, MATRIX_TENSION{3},
        MATRIX_COMPRESSION{4};
    static constexpr ModeRow MODES[] = {
        {"fiber_tension", "fiber tension", model::DamageMode::fiber},
        {"fiber_compression", "fiber compression", model::DamageMode::fiber},
        {"matrix_tension", "matrix tension", model::DamageMode::matrix},
        {"matrix_compression", "matrix compression", model::DamageMode::matrix},
    };

    enum Parameters : unsigned { ST };
    static constexpr Parameter PARAMETERS[] = {
        {"St", "transverse shear strength; 0.378 Yc by default (a fracture angle of 53 degrees)",
         [](const model::Material&, const model::Strengths& s) {
             return static_cast<float>(0.378 * static_cast<double>(s.sig22_minus));
         },
         unless_positive_and_finite},
    };

    struct MaterialTerms {
        double inverse_xt2;  // 1/Xt^2
        double xc;
        double inverse_yt2;  // 1/Yt^2
        double inverse_s2;   // 1/S^2
        double inverse_2st2; // 1/(2 St)^2
        double k;            // ((Yc/(2 St))^2 - 1)/Yc
        double s;
    };
    static MaterialTerms material_terms(const PlyMaterial& material);

    struct Terms {
        alignas(64) double inverse_xt2[PLY_LANES];
        alignas(64) double xc[PLY_LANES];
        alignas(64) double inverse_yt2[PLY_LANES];
        alignas(64) double inverse_s2[PLY_LANES];
        alignas(64) double inverse_2st2[PLY_LANES];
        alignas(64) double k[PLY_LANES];
        alignas(64) double s[PLY_LANES];
        ResidualLanes residual;
        // Each quadratic's value at lambda = 0: its index on the residual stresses less 1.
        alignas(64) FaceValues c_fiber_tension;
        alignas(64) FaceValues c_matrix_tension;
        alignas(64) FaceValues c_matrix_compression;
        alignas(64) std::int32_t residual_fails[FACE_SIDES][PLY_LANES];
        alignas(64) std::int32_t below_one[FACE_SIDES][PLY_LANES];  // every c < 0
    };

    static void prepare(Terms& t, int side, int k, const MaterialTerms& material, const model::Triple& residual);

    // The root of a quadratic of c < 0 (and a >= 0) that is not below zero:
    // of quadratic_roots' two, c / q when q is negative (b's sign bit clear),
    // else q / a.
    static double positive_root(double a, double b, double c) {
        const double root = std::sqrt(b * b - 4.0 * a * c);
        const double q = -0.5 * (b + std::copysign(root, b));
        const bool negative_q = std::copysign(1.0, b) > 0.0;
        return (negative_q ? c : q) / (negative_q ? q : a);
    }

    template <Pass P>
    static SettledFace face(const Terms& t, int side, int k, double s11, double s22, double s12) {
        const double r11 = t.residual.r11[side][k];
        const double r22 = t.residual.r22[side][k];
        const double r12 = t.residual.r12[side][k];
        const double is2 = t.inverse_s2[k];
        const double ist2 = t.inverse_2st2[k];
        // The quadratics a lambda^2 + b lambda + c of the three quadratic modes.
        const double shear_a = s12 * s12 * is2;
        const double shear_b = 2.0 * r12 * s12 * is2;
        const double ft_a = s11 * s11 * t.inverse_xt2[k] + shear_a;
        const double ft_b = 2.0 * r11 * s11 * t.inverse_xt2[k] + shear_b;
        const double mt_a = s22 * s22 * t.inverse_yt2[k] + shear_a;
        const double mt_b = 2.0 * r22 * s22 * t.inverse_yt2[k] + shear_b;
        const double mc_a = s22 * s22 * ist2 + shear_a;
        const double mc_b = 2.0 * r22 * s22 * ist2 + t.k[k] * s22 + shear_b;
        const double ft_c = t.c_fiber_tension[side][k];
        const double mt_c = t.c_matrix_tension[side][k];
        const double mc_c = t.c_matrix_compression[side][k];
        // Where s11 crosses zero upwards, |s12| >= S at the crossing, the
        // fiber index jumps past 1: |r12 s11 - r11 s12| >= S s11.
        const double s = t.s[k];
        const bool jumps = (r11 < 0.0) & (s11 > 0.0) & (std::fabs(r12 * s11 - r11 * s12) >= s * s11);

        FirstMode first;
        const auto matrix_valid_at = [&](double lambda) { return r22 + lambda * s22; };
        const auto fiber_valid_at = [&](double lambda) { return r11 + lambda * s11; };
        if constexpr (P == Pass::common) {
            const double mt = positive_root(mt_a, mt_b, mt_c);
            const double mc = positive_root(mc_a, mc_b, mc_c);
            const double ft = positive_root(ft_a, ft_b, ft_c);
            first.offer(mt, matrix_valid_at(mt) >= 0.0, MATRIX_TENSION);
            first.offer(mc, matrix_valid_at(mc) < 0.0, MATRIX_COMPRESSION);
            first.offer(ft, fiber_valid_at(ft) >= 0.0, FIBER_TENSION);
        } else {
            const Roots mt = quadratic_roots(mt_a, mt_b, mt_c);
            const Roots mc = quadratic_roots(mc_a, mc_b, mc_c);
            const Roots ft = quadratic_roots(ft_a, ft_b, ft_c);
            first.offer(mt.first, matrix_valid_at(mt.first) >= 0.0, MATRIX_TENSION);
            first.offer(mt.second, matrix_valid_at(mt.second) >= 0.0, MATRIX_TENSION);
            first.offer(mc.first, matrix_valid_at(mc.first) < 0.0, MATRIX_COMPRESSION);
            first.offer(mc.second, matrix_valid_at(mc.second) < 0.0, MATRIX_COMPRESSION);
            first.offer(ft.first, fiber_valid_at(ft.first) >= 0.0, FIBER_TENSION);
            first.offer(ft.second, fiber_valid_at(ft.second) >= 0.0, FIBER_TENSION);
            first.offer(-r11 / s11, jumps, FIBER_TENSION);
        }
        // Fiber compression, s11 = -Xc, reached only while s11 falls.
        first.offer((-t.xc[k] - r11) / s11, s11 < 0.0, FIBER_COMPRESSION);

        const std::int32_t residual = t.residual_fails[side][k];
        const bool loaded = has_mechanical_stress(s11, s22, s12);
        const bool gives = loaded & (residual == 0) & (first.factor < model::NO_FAILURE_FACTOR);
        const bool plain = !loaded | (residual != 0) | ((t.below_one[side][k] != 0) & !jumps);
        const std::int32_t settled = P == Pass::every || plain ? 1 : 0;
        return {{face_kind(residual, gives), gives ? first.factor : model::NO_FAILURE_FACTOR,
                 model::FailureMode{gives ? first.mode.number : 0}},
                settled};
    }
};

}  // namespace velmora::criteria

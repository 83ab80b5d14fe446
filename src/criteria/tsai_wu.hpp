#pragma once

#include "criteria/face_lanes.hpp"
#include "criteria/kernel.hpp"
#include "criteria/quadratic_roots.hpp"
#include "criteria/strength_coefficients.hpp"
#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/vectors.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::criteria {

// Tsai-Wu, the interaction term F12 = -1/2 sqrt(F11 F22). With the
// mechanical stresses s and the residual stresses r of a face, the quadratic
// in the factor (see settle_quadratic) has
//   a = F11 s11^2 + F22 s22^2 + F66 s12^2 + 2 F12 s11 s22
//   b = F1 s11 + F2 s22 + 2 F11 r11 s11 + 2 F22 r22 s22 + 2 F66 r12 s12 + 2 F12 (r11 s22 + r22 s11)
//   c = F1 r11 + F2 r22 + F11 r11^2 + F22 r22^2 + F66 r12^2 + 2 F12 r11 r22 - 1
// The terms of the residual stresses are formed once per face.
struct TsaiWu {
    // The strength coefficients of a material, each held in single precision;
    // the interaction term comes from the rounded F11 and F22.
    using MaterialTerms = StrengthCoefficients;
    static MaterialTerms coefficients(const model::Strengths& strength);
    static MaterialTerms material_terms(const PlyMaterial& material) { return coefficients(material.strengths); }

    // Strengths whose coefficients single precision cannot hold (see
    // coefficient_fault) cannot be judged.
    static std::optional<std::string> check(const PlyMaterial& material, std::string_view name) {
        return coefficient_check(coefficients(material.strengths), name, "Tsai-Wu");
    }

    struct Terms {
        // Per ply, from its material's coefficients.
        alignas(64) double f1[PLY_LANES];
        alignas(64) double f2[PLY_LANES];
        alignas(64) double f11[PLY_LANES];
        alignas(64) double f22[PLY_LANES];
        alignas(64) double f66[PLY_LANES];
        alignas(64) double twice_f12[PLY_LANES];
        // Per face, from its residual stresses.
        alignas(64) FaceValues r11;
        alignas(64) FaceValues r22;
        alignas(64) FaceValues twice_f11_r11;  // (2 F11) r11
        alignas(64) FaceValues twice_f22_r22;
        alignas(64) FaceValues twice_f66_r12;
        alignas(64) FaceValues c;
    };

    static void prepare(Terms& t, int side, int k, const MaterialTerms& strength, const model::Triple& residual);

    template <Pass P>
    static SettledFace face(const Terms& t, int side, int k, double s11, double s22, double s12) {
        const double a =
            t.f11[k] * s11 * s11 + t.f22[k] * s22 * s22 + t.f66[k] * s12 * s12 + t.twice_f12[k] * s11 * s22;
        const double b = t.f1[k] * s11 + t.f2[k] * s22 + t.twice_f11_r11[side][k] * s11 +
                         t.twice_f22_r22[side][k] * s22 + t.twice_f66_r12[side][k] * s12 +
                         t.twice_f12[k] * (t.r11[side][k] * s22 + t.r22[side][k] * s11);
        return settle_quadratic<P>(a, b, t.c[side][k], has_mechanical_stress(s11, s22, s12));
    }
};

}  // namespace velmora::criteria

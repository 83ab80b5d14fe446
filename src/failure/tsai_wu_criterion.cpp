#include "failure/criterion.hpp"

#include "failure/quadratic_face.hpp"

#include <cmath>

namespace velmora::failure {

namespace {

// Strength coefficients of one material, each held in single precision; the
// interaction term comes from the rounded F11 and F22.
struct TsaiWuCoefficients {
    double f1, f11, f2, f22, f66, f12;
};

TsaiWuCoefficients coefficients_of(const model::Strengths& strength) {
    const double xt = strength.sig11_plus;
    const double xc = strength.sig11_minus;
    const double yt = strength.sig22_plus;
    const double yc = strength.sig22_minus;
    const double s = strength.sig12;
    const float f1 = static_cast<float>(1.0 / xt - 1.0 / xc);
    const float f11 = static_cast<float>(1.0 / (xt * xc));
    const float f2 = static_cast<float>(1.0 / yt - 1.0 / yc);
    const float f22 = static_cast<float>(1.0 / (yt * yc));
    const float f66 = static_cast<float>((1.0 / s) * (1.0 / s));
    const float f12 = static_cast<float>(-0.5 * std::sqrt(static_cast<double>(f11) * static_cast<double>(f22)));
    return {f1, f11, f2, f22, f66, f12};
}

}  // namespace

model::CriterionResult tsai_wu(const CriterionInput& input) {
    model::CriterionResult result{};
    // The coefficients depend on the material alone: each material's are
    // worked out once, when its first ply is met.
    model::OneBased<TsaiWuCoefficients, model::MAX_MATERIALS> by_material{};
    model::OneBased<bool, model::MAX_MATERIALS> known{};
    for (int ply = 1; ply <= input.layup.ply_count; ++ply) {
        const int m = input.layup.plies[ply].material;
        if (!known[m]) {
            by_material[m] = coefficients_of(input.strengths[m]);
            known[m] = true;
        }
        const TsaiWuCoefficients& f = by_material[m];
        const double F1 = f.f1;
        const double F11 = f.f11;
        const double F2 = f.f2;
        const double F22 = f.f22;
        const double F66 = f.f66;
        const double F12 = f.f12;

        for (int face = 1; face <= 2; ++face) {
            const model::Triple& stress = input.mechanical_12[ply][face];
            const model::Triple& residual = input.residual_12[ply][face];
            const auto [s11, s22, s12] = detail::in_double(stress);
            const auto [r11, r22, r12] = detail::in_double(residual);

            const double a = F11 * s11 * s11 + F22 * s22 * s22 + F66 * s12 * s12 + 2.0 * F12 * s11 * s22;
            const double b = F1 * s11 + F2 * s22 + 2.0 * F11 * r11 * s11 + 2.0 * F22 * r22 * s22 +
                             2.0 * F66 * r12 * s12 + 2.0 * F12 * (r11 * s22 + r22 * s11);
            const double c = F1 * r11 + F2 * r22 + F11 * r11 * r11 + F22 * r22 * r22 + F66 * r12 * r12 +
                             2.0 * F12 * r11 * r22 - 1.0;

            if (!detail::apply_face_quadratic(a, b, c, stress, ply, face, result)) return result;
        }
    }
    return result;
}

}  // namespace velmora::failure

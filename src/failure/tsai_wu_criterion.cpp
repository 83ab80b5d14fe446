/*
 * Builds the Tsai-Wu coefficients of a material's strengths, each rounded to single precision, and
 * finds one ply face's factor from them: the residual terms give c and part of b, the mechanical
 * stresses give a and the rest of b, and quadratic_face_factor solves the quadratic.
 */
#include "failure/face_criteria.hpp"
#include "failure/quadratic_face.hpp"

#include <cmath>

namespace velmora::failure {

detail::TsaiWuCoefficients detail::tsai_wu_coefficients(const model::Strengths& strength) {
    const double xt = strength.sig11_plus;
    const double xc = strength.sig11_minus;
    const double yt = strength.sig22_plus;
    const double yc = strength.sig22_minus;
    const double s = strength.sig12;
    // Equal tensile and compressive strengths give F1 = 0: Xt = Xc = 100 makes F1 0 and F11 1e-4.
    const float f1 = static_cast<float>(1.0 / xt - 1.0 / xc);
    const float f11 = static_cast<float>(1.0 / (xt * xc));
    const float f2 = static_cast<float>(1.0 / yt - 1.0 / yc);
    const float f22 = static_cast<float>(1.0 / (yt * yc));
    const float f66 = static_cast<float>((1.0 / s) * (1.0 / s));
    // F12 comes from the rounded F11 and F22 rather than from the strengths, so it agrees with the
    // coefficients as stored.
    const float f12 = static_cast<float>(-0.5 * std::sqrt(static_cast<double>(f11) * static_cast<double>(f22)));
    return {f1, f11, f2, f22, f66, f12};
}

model::FaceFactor detail::tsai_wu_face(const model::Triple& mechanical, const model::Triple& residual,
                                       const TsaiWuCoefficients& k) {
    const auto [s11, s22, s12] = in_double(mechanical);
    const TsaiWuResidualTerms r = tsai_wu_residual_terms(k, residual);
    const double twice_f12 = 2.0 * k.f12;
    const double a = tsai_wu_a(k.f11, k.f22, k.f66, twice_f12, s11, s22, s12);
    const double b = tsai_wu_b(k.f1, k.f2, twice_f12, r.twice_f11_r11, r.twice_f22_r22, r.twice_f66_r12, r.r11,
                               r.r22, s11, s22, s12);
    return quadratic_face_factor(a, b, r.c, mechanical);
}

}  // namespace velmora::failure

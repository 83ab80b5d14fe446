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
    const float f1 = static_cast<float>(1.0 / xt - 1.0 / xc);
    const float f11 = static_cast<float>(1.0 / (xt * xc));
    const float f2 = static_cast<float>(1.0 / yt - 1.0 / yc);
    const float f22 = static_cast<float>(1.0 / (yt * yc));
    const float f66 = static_cast<float>((1.0 / s) * (1.0 / s));
    const float f12 = static_cast<float>(-0.5 * std::sqrt(static_cast<double>(f11) * static_cast<double>(f22)));
    return {f1, f11, f2, f22, f66, f12};
}

model::FaceFactor detail::tsai_wu_face(const model::Triple& mechanical, const model::Triple& residual,
                                       const TsaiWuCoefficients& coefficients) {
    const double F1 = coefficients.f1;
    const double F11 = coefficients.f11;
    const double F2 = coefficients.f2;
    const double F22 = coefficients.f22;
    const double F66 = coefficients.f66;
    const double F12 = coefficients.f12;
    const auto [s11, s22, s12] = in_double(mechanical);
    const auto [r11, r22, r12] = in_double(residual);

    const double a = F11 * s11 * s11 + F22 * s22 * s22 + F66 * s12 * s12 + 2.0 * F12 * s11 * s22;
    const double b = F1 * s11 + F2 * s22 + 2.0 * F11 * r11 * s11 + 2.0 * F22 * r22 * s22 + 2.0 * F66 * r12 * s12 +
                     2.0 * F12 * (r11 * s22 + r22 * s11);
    const double c = F1 * r11 + F2 * r22 + F11 * r11 * r11 + F22 * r22 * r22 + F66 * r12 * r12 +
                     2.0 * F12 * r11 * r22 - 1.0;
    return quadratic_face_factor(a, b, c, mechanical);
}

}  // namespace velmora::failure

#include "failure/face_criteria.hpp"
#include "failure/quadratic_face.hpp"

namespace velmora::failure {

model::FaceFactor detail::tsai_hill_face(const model::Triple& mechanical, const model::Triple& residual,
                                         const model::Strengths& strength) {
    const auto [s11, s22, s12] = in_double(mechanical);
    const auto [r11, r22, r12] = in_double(residual);

    // The strengths follow the sign of the mechanical stress; zero selects
    // the tensile strength.
    const double x = mechanical[1] < 0.0f ? strength.sig11_minus : strength.sig11_plus;
    const double y = mechanical[2] < 0.0f ? strength.sig22_minus : strength.sig22_plus;
    const double s = strength.sig12;

    // The quadratic multiplied through by X^2 Y^2 S^2, so that no strength is
    // divided by; strengths in Pa make these products far too large for
    // single precision.
    const double y2s2 = (y * y) * (s * s);
    const double x2s2 = (x * x) * (s * s);
    const double x2y2 = (x * x) * (y * y);
    const double x2y2s2 = x2y2 * (s * s);
    const double a = y2s2 * s11 * s11 - y2s2 * s11 * s22 + x2s2 * s22 * s22 + x2y2 * s12 * s12;
    const double b = y2s2 * (2.0 * r11 * s11 - r11 * s22 - r22 * s11) + x2s2 * (2.0 * r22 * s22) +
                     x2y2 * (2.0 * r12 * s12);
    const double c = y2s2 * r11 * r11 - y2s2 * r11 * r22 + x2s2 * r22 * r22 + x2y2 * r12 * r12 - x2y2s2;
    return quadratic_face_factor(a, b, c, mechanical);
}

}  // namespace velmora::failure

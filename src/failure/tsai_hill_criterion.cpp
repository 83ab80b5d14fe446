/*
 * Finds the Tsai-Hill factor of one ply face: the strengths give the criterion's products, which
 * form the quadratic's a from the mechanical stresses alone, c from the residual ones alone and b
 * from both, and quadratic_face_factor solves it.
 */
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
    // The residual stresses are judged against the same strengths, chosen by the signs of the
    // mechanical stresses alone.
    const double y = mechanical[2] < 0.0f ? strength.sig22_minus : strength.sig22_plus;
    const double s = strength.sig12;

    const TsaiHillProducts p = tsai_hill_products(x, y, s);
    const double a = tsai_hill_a(p, s11, s22, s12);
    const double b = tsai_hill_b(p, r11, r22, 2.0 * r11, 2.0 * r22, 2.0 * r12, s11, s22, s12);
    const double c = tsai_hill_c(p, r11, r22, r12);
    return quadratic_face_factor(a, b, c, mechanical);
}

}  // namespace velmora::failure

/*
 * Judges one ply face by maximum stress. A face whose residual stresses alone exceed a strength is
 * flagged; otherwise each component's factor is formed against the margin left after its residual
 * stress, and the smallest factor is kept with its mode.
 */
#include "failure/face_criteria.hpp"

namespace velmora::failure {

using model::FailureMode;

// The smallest of the face's component factors; of equal ones the first
// component in the order SIG11, SIG22, TAU12 gives the mode.
model::FaceFactor detail::maximum_stress_face(const model::Triple& mechanical, const model::Triple& residual,
                                              const model::Strengths& strength) {
    model::FaceFactor result{};
    // A residual failure returns with factor and mode left at their FaceFactor defaults.
    if (maximum_stress_residual_fails(residual, strength)) {
        result.residual_failure = true;
        return result;
    }
    const float tensile[3] = {strength.sig11_plus, strength.sig22_plus, strength.sig12};
    const float compressive[3] = {strength.sig11_minus, strength.sig22_minus, strength.sig12};
    constexpr FailureMode modes[3] = {FailureMode::fiber, FailureMode::matrix, FailureMode::shear};
    for (int component = 1; component <= 3; ++component) {
        const auto slot = static_cast<unsigned>(component - 1);
        const double r = residual[component];
        // Each margin is the strength less the face's residual stress, and compressive strengths
        // enter negated, so sig11_minus 1200 with a residual of -100 gives -1100.
        const float factor = component_factor(static_cast<double>(mechanical[component]),
                                              static_cast<double>(tensile[slot]) - r,
                                              -static_cast<double>(compressive[slot]) - r);
        if (factor < result.factor) {
            result.factor = factor;
            result.mode = modes[slot];
        }
    }
    return result;
}

}  // namespace velmora::failure

#include "failure/face_criteria.hpp"

#include <cmath>

namespace velmora::failure {

using model::FailureMode;

namespace {

// Factor that brings one stress component from its residual value to the
// strength on the side the mechanical stress pushes towards; no factor for a
// zero mechanical stress.
bool component_factor(float mechanical, float residual, float tensile, float compressive, float& factor) {
    if (mechanical > 0.0f) {
        factor = static_cast<float>((static_cast<double>(tensile) - static_cast<double>(residual)) /
                                    static_cast<double>(mechanical));
        return true;
    }
    if (mechanical < 0.0f) {
        factor = static_cast<float>(std::fabs((-static_cast<double>(compressive) - static_cast<double>(residual)) /
                                              static_cast<double>(mechanical)));
        return true;
    }
    return false;
}

// Whether a residual stress alone exceeds a strength: all five comparisons
// strict.
bool residual_fails(const model::Triple& residual, const model::Strengths& strength) {
    return residual[1] > strength.sig11_plus || -strength.sig11_minus > residual[1] ||
           residual[2] > strength.sig22_plus || -strength.sig22_minus > residual[2] ||
           std::fabs(residual[3]) > strength.sig12;
}

}  // namespace

// The smallest of the face's component factors; of equal ones the first
// component in the order SIG11, SIG22, TAU12 gives the mode.
model::FaceFactor detail::maximum_stress_face(const model::Triple& mechanical, const model::Triple& residual,
                                              const model::Strengths& strength) {
    model::FaceFactor result{};
    if (residual_fails(residual, strength)) {
        result.residual_failure = true;
        return result;
    }
    const float tensile[3] = {strength.sig11_plus, strength.sig22_plus, strength.sig12};
    const float compressive[3] = {strength.sig11_minus, strength.sig22_minus, strength.sig12};
    constexpr FailureMode modes[3] = {FailureMode::fiber, FailureMode::matrix, FailureMode::shear};
    for (int component = 1; component <= 3; ++component) {
        const auto slot = static_cast<unsigned>(component - 1);
        float factor = 0.0f;
        if (!component_factor(mechanical[component], residual[component], tensile[slot], compressive[slot], factor))
            continue;
        if (factor < result.factor) {
            result.factor = factor;
            result.mode = modes[slot];
        }
    }
    return result;
}

}  // namespace velmora::failure

#pragma once

#include "model/results.hpp"

#include <cmath>

namespace velmora::criteria {

// For criteria of several modes, each valid in a part of the stress space (a
// sign, a ratio): along the load path sigma_r + lambda sigma_m, a mode's
// equation is a quadratic in lambda, and a root counts only where the mode
// is valid at the failure state it gives.

// The two roots of a lambda^2 + b lambda + c = 0, found without cancellation:
// with q = -(b + sign(b) sqrt(b^2 - 4 a c)) / 2, they are q / a and c / q. For
// a = 0 the second is the root of the linear equation; where there is no real
// root both are not numbers, and an infinite one is never taken.
struct Roots {
    double first;
    double second;
};
inline Roots quadratic_roots(double a, double b, double c) {
    const double root = std::sqrt(b * b - 4.0 * a * c);
    const double q = -0.5 * (b + std::copysign(root, b));
    return {q / a, c / q};
}

// The first failure along the load path among the factors the modes offer:
// the smallest factor that is not negative, rounded to single precision, the
// first offered of equal ones; a factor that is not a number, or one whose
// mode is not valid at the state it gives, is never taken. Formed with
// choices rather than branches, for faces side by side.
struct FirstMode {
    float factor = model::NO_FAILURE_FACTOR;
    model::FailureMode mode = model::FailureMode::none;

    void offer(double lambda, bool valid, model::FailureMode offered) {
        const float rounded = static_cast<float>(lambda) + 0.0f;  // a zero without a sign
        const bool taken = valid & (lambda >= 0.0) & (rounded < factor);
        factor = taken ? rounded : factor;
        mode.number = taken ? offered.number : mode.number;
    }
};

}  // namespace velmora::criteria

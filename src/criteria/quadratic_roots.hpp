#pragma once

#include "criteria/face_lanes.hpp"
#include "model/face_results.hpp"

#include <cmath>
#include <cstdint>

namespace velmora::criteria {

// What one ply face gives under a quadratic criterion, whose condition at
// factor R on the mechanical stresses is a R^2 + b R + c = 0 (c is the value
// of the criterion at the residual stresses, less one):
// - a face outside the surface before loading (c > 0) fails on the residual
//   stresses, whatever its load;
// - an unloaded face gives nothing;
// - a face without a real root (b^2 - 4 a c < 0) fails on the residual
//   stresses;
// - the usual face, a residual state inside the surface under a loading that
//   leaves it (a > 0, c < 0), gives the first root (-b + sqrt(D)) / (2 a),
//   which is then the positive one;
// - any other gives the smaller of its roots that are not negative (the
//   first of equal ones), and nothing when both are negative.
// Each root is rounded to single precision before it is compared. Every case
// is formed and one is chosen, so that faces side by side settle without
// branches. Pass::common forms the first root alone: it settles the usual
// face and the unloaded one, and leaves the rare others, whatever they give,
// to Pass::every.
template <Pass P>
inline SettledFace settle_quadratic(double a, double b, double c, bool loaded) {
    const double none = model::NO_FAILURE_FACTOR;
    const double discriminant = b * b - 4.0 * a * c;
    const double root = std::sqrt(discriminant);
    // The roots rounded to single precision, held in double.
    const double first = static_cast<float>((-b + root) / (2.0 * a));
    const bool usual = a > 0.0 && c < 0.0;
    double admissible = first;
    if constexpr (P == Pass::every) {
        const double second = static_cast<float>((-b - root) / (2.0 * a));
        admissible = first >= 0.0 ? (second >= 0.0 && second < first ? second : first)
                                  : (second >= 0.0 ? second : none);
    }
    const double factor = c > 0.0              ? none
                          : !loaded            ? none
                          : discriminant < 0.0 ? none
                          : usual              ? first
                                               : admissible;
    const std::int32_t residual = c > 0.0 ? 1 : !loaded ? 0 : discriminant < 0.0 ? 1 : 0;
    const std::int32_t settled = P == Pass::every ? 1 : usual ? 1 : !loaded ? 1 : 0;
    return {{face_kind(residual, factor < none), static_cast<float>(factor), model::FailureMode::none}, settled};
}

}  // namespace velmora::criteria

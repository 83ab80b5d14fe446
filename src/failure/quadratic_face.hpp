#pragma once

#include "model/face_factors.hpp"
#include "model/results.hpp"
#include "model/vectors.hpp"

#include <cmath>

namespace velmora::failure::detail {

// The three components of a stress triple, widened for the quadratic's terms.
struct Components {
    double c1, c2, c3;
};
inline Components in_double(const model::Triple& stress) { return {stress[1], stress[2], stress[3]}; }

// What one ply face contributes to a quadratic criterion, whose condition at
// factor R on the mechanical stresses is a R^2 + b R + c = 0 (c is the value
// of the criterion at the residual stresses, less one).
enum class FaceOutcome {
    residual_failure,  // the residual stresses alone lie outside the surface, or no real root
    no_candidate,      // the face carries no mechanical stress, or no root is >= 0
    candidate          // `candidate` holds the smallest root >= 0
};

// Solves the face's quadratic. A face outside the surface before loading
// (c > 0) fails at once; an unstressed face is skipped before the
// discriminant; otherwise the candidate is the smallest root, rounded to
// single precision, that is not negative.
inline FaceOutcome solve_face_quadratic(double a, double b, double c, bool has_mechanical_stress,
                                        float& candidate) {
    if (c > 0.0) return FaceOutcome::residual_failure;
    if (!has_mechanical_stress) return FaceOutcome::no_candidate;
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0) return FaceOutcome::residual_failure;
    const double root_of_discriminant = std::sqrt(discriminant);
    const float first_root = static_cast<float>((-b + root_of_discriminant) / (2.0 * a));
    // The usual case, a residual state inside the surface under a loading
    // that leaves it: the roots have opposite signs and the first is the
    // positive one.
    if (a > 0.0 && c < 0.0) {
        candidate = first_root;
        return FaceOutcome::candidate;
    }
    const float second_root = static_cast<float>((-b - root_of_discriminant) / (2.0 * a));
    const bool first_admissible = first_root >= 0.0f;
    const bool second_admissible = second_root >= 0.0f;
    if (first_admissible && second_admissible) {
        candidate = first_root <= second_root ? first_root : second_root;
    } else if (first_admissible) {
        candidate = first_root;
    } else if (second_admissible) {
        candidate = second_root;
    } else {
        return FaceOutcome::no_candidate;
    }
    return FaceOutcome::candidate;
}

// The factor of one face of a quadratic criterion: the candidate, if any, or
// the residual failure.
inline model::FaceFactor quadratic_face_factor(double a, double b, double c, const model::Triple& mechanical_stress) {
    const bool has_mechanical_stress =
        mechanical_stress[1] != 0.0f || mechanical_stress[2] != 0.0f || mechanical_stress[3] != 0.0f;
    float candidate = 0.0f;
    model::FaceFactor result{};
    switch (solve_face_quadratic(a, b, c, has_mechanical_stress, candidate)) {
    case FaceOutcome::residual_failure: result.residual_failure = true; break;
    case FaceOutcome::no_candidate: break;
    case FaceOutcome::candidate: result.factor = candidate; break;
    }
    return result;
}

}  // namespace velmora::failure::detail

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

// The discriminant b^2 - 4 a c, and the root the usual case takes,
// (-b + sqrt(D)) / (2 a) rounded to single precision.
inline double face_discriminant(double a, double b, double c) { return b * b - 4.0 * a * c; }
inline float first_face_root(double a, double b, double discriminant) {
    return static_cast<float>((-b + std::sqrt(discriminant)) / (2.0 * a));
}

// Solves the face's quadratic. A face outside the surface before loading
// (c > 0) fails at once; an unstressed face is skipped before the
// discriminant; otherwise the candidate is the smallest root, rounded to
// single precision, that is not negative.
inline FaceOutcome solve_face_quadratic(double a, double b, double c, bool has_mechanical_stress,
                                        float& candidate) {
    if (c > 0.0) return FaceOutcome::residual_failure;
    if (!has_mechanical_stress) return FaceOutcome::no_candidate;
    const double discriminant = face_discriminant(a, b, c);
    if (discriminant < 0.0) return FaceOutcome::residual_failure;
    const float first_root = first_face_root(a, b, discriminant);
    // The usual case, a residual state inside the surface under a loading
    // that leaves it: the roots have opposite signs and the first is the
    // positive one.
    if (a > 0.0 && c < 0.0) {
        candidate = first_root;
        return FaceOutcome::candidate;
    }
    const float second_root = static_cast<float>((-b - std::sqrt(discriminant)) / (2.0 * a));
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

// Whether a face carries any mechanical stress (single-precision stresses,
// or the same values held in double).
inline bool has_mechanical_stress(float s11, float s22, float s12) {
    return s11 != 0.0f || s22 != 0.0f || s12 != 0.0f;
}
inline bool has_mechanical_stress(double s11, double s22, double s12) {
    return s11 != 0.0 || s22 != 0.0 || s12 != 0.0;
}

// The face's factor from the outcome of its quadratic.
inline model::FaceFactor face_factor_of(FaceOutcome outcome, float candidate) {
    model::FaceFactor result{};
    switch (outcome) {
    case FaceOutcome::residual_failure: result.residual_failure = true; break;
    case FaceOutcome::no_candidate: break;
    case FaceOutcome::candidate: result.factor = candidate; break;
    }
    return result;
}

// The factor of one face of a quadratic criterion: the candidate, if any, or
// the residual failure.
inline model::FaceFactor quadratic_face_factor(double a, double b, double c, const model::Triple& mechanical_stress) {
    float candidate = 0.0f;
    const FaceOutcome outcome = solve_face_quadratic(
        a, b, c, has_mechanical_stress(mechanical_stress[1], mechanical_stress[2], mechanical_stress[3]), candidate);
    return face_factor_of(outcome, candidate);
}

}  // namespace velmora::failure::detail

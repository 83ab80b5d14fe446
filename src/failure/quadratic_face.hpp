#pragma once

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

// Applies one face to a quadratic criterion run: a residual failure names the
// face and returns false (the run ends there, `result.factor` keeping the
// minimum so far); a candidate strictly smaller than `result.factor` replaces
// it and names the face.
inline bool apply_face_quadratic(double a, double b, double c, const model::Triple& mechanical_stress, int ply,
                                 int face, model::CriterionResult& result) {
    using Outcome = model::CriterionResult::Outcome;
    const bool has_mechanical_stress =
        mechanical_stress[1] != 0.0f || mechanical_stress[2] != 0.0f || mechanical_stress[3] != 0.0f;
    float candidate = 0.0f;
    switch (solve_face_quadratic(a, b, c, has_mechanical_stress, candidate)) {
    case FaceOutcome::residual_failure:
        result.outcome = Outcome::residual_failure;
        result.ply = ply;
        result.face = face;
        return false;
    case FaceOutcome::no_candidate:
        break;
    case FaceOutcome::candidate:
        if (candidate < result.factor) {
            result.outcome = Outcome::ply_fails;
            result.factor = candidate;
            result.ply = ply;
            result.face = face;
        }
        break;
    }
    return true;
}

}  // namespace velmora::failure::detail

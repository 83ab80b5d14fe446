/*
 * Computes the chosen criterion's factor at every ply face without stopping at a residual failure,
 * then picks from those factors the faces that fail first. face_factors uses the same
 * FaceCriterion as evaluate_criterion, so each face's value is the one the run compares.
 */
#include "failure/face_factors.hpp"

#include "failure/face_criteria.hpp"

#include <cmath>

namespace velmora::failure {

model::FaceFactors face_factors(model::FailureCriterion criterion, const CriterionInput& input) {
    const detail::FaceCriterion face_factor(criterion, input);
    model::FaceFactors result{};
    result.ply_count = input.layup.ply_count;
    for (int ply = 1; ply <= input.layup.ply_count; ++ply) {
        // There is no apply_face here: a residual failure is kept in its face's entry and the loop
        // goes on.
        for (int face = 1; face <= 2; ++face) result.faces[ply][face] = face_factor(ply, face);
    }
    return result;
}

namespace {

void append(model::FailingFaces& list, int ply, int face, const model::FaceFactor& factor) {
    list.faces[++list.count] = {ply, face, factor.factor, factor.mode};
}

}  // namespace

model::FailingFaces failing_faces(const model::FaceFactors& factors) {
    model::FailingFaces result{};
    for (int ply = 1; ply <= factors.ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            const model::FaceFactor& f = factors.faces[ply][face];
            if (f.residual_failure) append(result, ply, face, f);
            if (f.factor < result.minimum) result.minimum = f.factor;
        }
    }
    if (result.count > 0) {
        result.residual_failure = true;
        result.minimum = model::NO_FAILURE_FACTOR;
        return result;
    }
    // Returns an empty list when no factor lies below NO_FAILURE_FACTOR, a NaN minimum included,
    // since the comparison is then false.
    if (!(result.minimum < model::NO_FAILURE_FACTOR)) return result;

    const double minimum = result.minimum;
    const double limit = model::FAILING_FACE_TOLERANCE * std::fabs(minimum);
    for (int ply = 1; ply <= factors.ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            const model::FaceFactor& f = factors.faces[ply][face];
            // A face exactly at the limit is listed because the test is <=. The minimum face
            // always passes with a difference of zero.
            if (static_cast<double>(f.factor) - minimum <= limit) append(result, ply, face, f);
        }
    }
    return result;
}

}  // namespace velmora::failure

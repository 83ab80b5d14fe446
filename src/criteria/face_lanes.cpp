/*
 * Builds the criterion's result for a run from every face's result and the FirstFaces the lanes
 * gathered. A residual failure takes precedence and reports the residual face, with the smallest
 * factor found before it.
 */
#include "criteria/face_lanes.hpp"

namespace velmora::criteria {

model::CriterionResult first_failure(const FaceResultLanes& faces, const FirstFaces& first) {
    FirstFaces found = first;
    // The gathered smallest may lie past the residual face, so the faces with smaller keys are
    // searched again, taking only faces that fail under load.
    if (first.residual != NO_FACE) {
        // The run stops at the face the residual stresses fail: only the
        // faces before it count.
        found.factor = model::NO_FAILURE_FACTOR;
        found.smallest = NO_FACE;
        for (int key = 0; key < first.residual; ++key) {
            // Key 5 is ply index 2 on side 1, reported below as ply 3, face 2.
            const auto k = static_cast<unsigned>(key / 2);
            const auto side = static_cast<unsigned>(key % 2);
            if (faces.kind[side][k] == model::FaceKind::fails &&
                replaces(faces.factor[side][k], key, found.factor, found.smallest)) {
                found.factor = faces.factor[side][k];
                found.smallest = key;
            }
        }
    }
    const bool gives_factor = found.factor < model::NO_FAILURE_FACTOR;
    const model::FailureMode mode =
        gives_factor ? faces.mode[found.smallest % 2][found.smallest / 2] : model::FailureMode::none;
    if (first.residual != NO_FACE)
        return {model::CriterionResult::Outcome::residual_failure, found.factor, first.residual / 2 + 1,
                first.residual % 2 + 1, mode};
    // No factor and no residual failure leaves the default result.
    if (!gives_factor) return {};
    return {model::CriterionResult::Outcome::ply_fails, found.factor, found.smallest / 2 + 1, found.smallest % 2 + 1,
            mode};
}

}  // namespace velmora::criteria

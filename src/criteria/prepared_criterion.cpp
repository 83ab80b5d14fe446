/*
 * Binds the criterion's table row and forms its kernel terms once, in the constructor; each judge
 * call then runs that kernel over the faces and reduces the faces' results to the run's first
 * failure.
 */
#include "criteria/prepared_criterion.hpp"

namespace velmora::criteria {

PreparedCriterion::PreparedCriterion(model::FailureCriterion criterion, const model::Layup& layup,
                                     const model::MaterialTables& materials, const model::FaceStresses& residual_12)
    : row_(&row_of(criterion)), ply_count_(layup.ply_count) {
    row_->kernel.prepare(terms_, layup, materials, residual_12);
}

model::CriterionResult PreparedCriterion::judge(const mechanics::FaceStresses12& mechanical, FaceResultLanes& faces,
                                                LaneWidth width) const {
    return first_failure(faces, row_->kernel.judge(width, terms_, mechanical, ply_count_, faces));
}

}  // namespace velmora::criteria

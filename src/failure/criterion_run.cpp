/*
 * Runs a prepared criterion over one load case's face stresses and gathers the overall result
 * together with each face's own result. judged builds a criteria::PreparedCriterion from the
 * layup, materials and residual stresses and passes it the mechanical stresses laid side by side.
 * The lanes it fills hold the per-face results, which run_criterion copies out. failing_faces then
 * picks from those results the faces that fail first.
 */
#include "failure/criterion_run.hpp"

#include "criteria/prepared_criterion.hpp"
#include "mechanics/face_stresses.hpp"

#include <cmath>

namespace velmora::failure {

namespace {

model::CriterionResult judged(model::FailureCriterion criterion, const CriterionInput& input,
                              mechanics::LaneWidth width, criteria::FaceResultLanes& lanes) {
    const criteria::PreparedCriterion prepared(criterion, input.layup, input.materials, input.residual_12);
    return prepared.judge(mechanics::side_by_side(input.mechanical_12, input.layup.ply_count), lanes, width);
}

}  // namespace

CriterionRun run_criterion(model::FailureCriterion criterion, const CriterionInput& input,
                           mechanics::LaneWidth width) {
    criteria::FaceResultLanes lanes;
    CriterionRun run{};
    run.result = judged(criterion, input, width, lanes);
    run.faces.ply_count = input.layup.ply_count;
    for (int ply = 1; ply <= input.layup.ply_count; ++ply)
        for (int face = 1; face <= 2; ++face) run.faces.faces[ply][face] = lanes.at(ply, face);
    return run;
}

model::CriterionResult evaluate_criterion(model::FailureCriterion criterion, const CriterionInput& input,
                                          mechanics::LaneWidth width) {
    criteria::FaceResultLanes lanes;
    return judged(criterion, input, width, lanes);
}

namespace {

void append(model::FailingFaces& list, int ply, int face, const model::FaceResult& result) {
    list.faces[++list.count] = {ply, face, result};
}

}  // namespace

model::FailingFaces failing_faces(const model::FaceResults& results) {
    model::FailingFaces failing{};
    for (int ply = 1; ply <= results.ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            const model::FaceResult& f = results.faces[ply][face];
            if (f.kind == model::FaceKind::residual) append(failing, ply, face, f);
            if (f.factor < failing.minimum) failing.minimum = f.factor;
        }
    }
    // Any residual failure takes precedence: the list then holds only those faces, and minimum is
    // reset to NO_FAILURE_FACTOR so that no factor is reported with it.
    if (failing.count > 0) {
        failing.residual_failure = true;
        failing.minimum = model::NO_FAILURE_FACTOR;
        return failing;
    }
    // The list stays empty when no factor lies below NO_FAILURE_FACTOR. A NaN minimum also ends up
    // here, because the comparison is false.
    if (!(failing.minimum < model::NO_FAILURE_FACTOR)) return failing;

    const double minimum = failing.minimum;
    // With a minimum of 2.0 and tolerance t, every face up to 2.0 + 2t is listed, the minimum face
    // included. fabs keeps the band non-negative for a negative minimum.
    const double limit = model::FAILING_FACE_TOLERANCE * std::fabs(minimum);
    for (int ply = 1; ply <= results.ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            const model::FaceResult& f = results.faces[ply][face];
            if (static_cast<double>(f.factor) - minimum <= limit) append(failing, ply, face, f);
        }
    }
    return failing;
}

}  // namespace velmora::failure

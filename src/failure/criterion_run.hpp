#pragma once

#include "mechanics/lanes.hpp"
#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/response.hpp"
#include "model/results.hpp"

namespace velmora::failure {

// The stresses a criterion judges in one load case: the mechanical stresses
// and the residual stresses of the temperature and moisture change, both in
// ply axes, face by face.
struct CriterionInput {
    const model::Layup& layup;
    const model::MaterialTables materials;
    const model::FaceStresses& mechanical_12;
    const model::FaceStresses& residual_12;
};

// The criterion's run over the faces (see criteria::PreparedCriterion::judge
// for the order and the ties) and what each face gives on its own. Unlike
// the run, which stops at the first face the residual stresses fail, every
// face has its result; when no face fails that way, the smallest factor,
// the first face to give it and its mode are the run's own. Every lane width
// gives the same values.
struct CriterionRun {
    model::CriterionResult result;
    model::FaceResults faces;
};
CriterionRun run_criterion(model::FailureCriterion criterion, const CriterionInput& input,
                           mechanics::LaneWidth width = mechanics::LaneWidth::wide);

// The run's result alone.
model::CriterionResult evaluate_criterion(model::FailureCriterion criterion, const CriterionInput& input,
                                          mechanics::LaneWidth width = mechanics::LaneWidth::wide);

// The faces that fail first: those the residual stresses alone fail, if any;
// otherwise those within FAILING_FACE_TOLERANCE of the smallest factor.
model::FailingFaces failing_faces(const model::FaceResults& faces);

}  // namespace velmora::failure

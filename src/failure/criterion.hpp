#pragma once

#include "model/analysis_case.hpp"
#include "model/response.hpp"
#include "model/results.hpp"

namespace velmora::failure {

// The stresses a criterion judges: the mechanical stresses of a load case and
// the residual stresses of the temperature and moisture change, both in ply axes.
struct CriterionInput {
    const model::Layup& layup;
    const model::StrengthTable& strengths;
    const model::FaceStresses& mechanical_12;
    const model::FaceStresses& residual_12;
};

// Each criterion visits the ply faces in order (ply 1 face 1, ply 1 face 2,
// ply 2 face 1, ...); only a strictly smaller factor replaces the one found
// so far, so of equal factors the first face is named. A face whose residual
// stresses alone fail the ply ends the run at once.
model::CriterionResult maximum_stress(const CriterionInput& input);
model::CriterionResult tsai_hill(const CriterionInput& input);
model::CriterionResult tsai_wu(const CriterionInput& input);

// The chosen criterion.
model::CriterionResult evaluate_criterion(model::FailureCriterion criterion, const CriterionInput& input);

}  // namespace velmora::failure

#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"
#include "model/stiffness.hpp"

namespace velmora::failure {

// Mode 1: the factor on the unit loads at which the first ply fails, on top
// of the residual stresses of the temperature and moisture change, and the
// laminate's state at the failure loads. Throws model::UnanalysableCase when
// the criterion cannot judge a material of the plies (criteria::criterion_fault:
// the Tsai-Wu coefficients cannot hold its strengths),
// when a strain, stress, factor or failure load is not finite or when no ply
// fails at any factor.
model::FirstPlyResult first_ply_failure(const model::AnalysisCase& analysis,
                                        const model::LaminateStiffness& stiffness);

}  // namespace velmora::failure

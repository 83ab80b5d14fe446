#pragma once

#include "failure/work_pool.hpp"
#include "model/analysis_case.hpp"
#include "model/stiffness.hpp"
#include "model/study.hpp"
#include "model/study_results.hpp"

#include <vector>

namespace velmora::failure {

// One laminate against many load cases: for every load case and every
// criterion, the reserve factor on the load case at first-ply failure with the
// residual stresses of the temperature and moisture change held, its margin of
// safety under the load case's ultimate factor, and the face that fails. The
// residual stresses and each criterion's terms are formed once; the load cases
// are shared out over the pool's threads, and each case's stresses and factors
// are those of first_ply_failure on the same loads taken as unit loads, to the
// bit. Nothing is allocated per load case.
//
// Returns the results load case by load case (criteria in the order given).
// Throws model::UnanalysableCase when the residual stresses are not finite, or
// naming the first load case whose stresses are not finite.
std::vector<model::LoadCaseResult> load_case_results(const model::AnalysisCase& analysis,
                                                     const model::LaminateStiffness& stiffness,
                                                     const std::vector<model::LoadCase>& load_cases,
                                                     const std::vector<model::FailureCriterion>& criteria,
                                                     WorkPool& pool);

}  // namespace velmora::failure

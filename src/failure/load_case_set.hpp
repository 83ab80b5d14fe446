#pragma once

#include "model/analysis_case.hpp"
#include "model/progressive_results.hpp"
#include "model/stiffness.hpp"
#include "model/study.hpp"
#include "model/study_results.hpp"
#include "parallel/work_pool.hpp"

#include <span>
#include <vector>

namespace velmora::failure {

// One laminate against many load cases: for every load case and every
// criterion, the reserve factor on the load case at first-ply failure with the
// residual stresses of the temperature and moisture change held, its margin of
// safety under the load case's ultimate factor, and the face that fails. The
// residual stresses and each criterion's terms are formed once; the load cases
// are shared out over the pool's threads, and each case's stresses and factors
// are those of first_ply_failure on the same loads taken as unit loads, to the
// bit. Nothing is allocated per load case. `progress`, when given, is told how
// many load cases are done.
//
// A progressive load case is also followed to the last ply
// (progressive_failure, with `settings`) under each criterion; its events are
// gathered per thread and kept in result order.
//
// Throws model::UnanalysableCase when the residual stresses are not finite, or
// naming the first load case whose stresses are not finite, or whose faces
// fail only at a factor (or with a margin of safety) beyond single precision:
// a load too small to analyse is never reported as one that no ply fails.
model::LoadCaseOutcomes load_case_outcomes(const model::AnalysisCase& analysis,
                                           const model::LaminateStiffness& stiffness,
                                           std::span<const model::LoadCase> load_cases,
                                           const std::vector<model::FailureCriterion>& criteria,
                                           const model::ProgressiveSettings& settings, parallel::WorkPool& pool,
                                           parallel::Progress* progress = nullptr);

// The first-ply and last-ply envelopes of the laminate in the plane of
// `request.resultants` by `request.criterion`: `request.directions` load
// directions evenly round the plane, each followed to the last ply, shared out
// over the pool's threads. `progress`, when given, is told how many directions
// are done.
std::vector<model::LastPlyEnvelopePoint> last_ply_envelope(const model::AnalysisCase& analysis,
                                                           const model::LastPlyEnvelopeRequest& request,
                                                           const model::ProgressiveSettings& settings,
                                                           parallel::WorkPool& pool,
                                                           parallel::Progress* progress = nullptr);

}  // namespace velmora::failure

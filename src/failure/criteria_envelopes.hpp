#pragma once

#include "model/analysis_case.hpp"
#include "model/criterion_envelope.hpp"
#include "model/stiffness.hpp"
#include "parallel/work_pool.hpp"

#include <span>
#include <vector>

namespace velmora::failure {

// The envelopes of several criteria for one case, to be set side by side.
using CriteriaEnvelopes = std::vector<model::CriterionEnvelope>;

// The chosen criterion's envelope, already found as `chosen`, first, then
// those of the other criteria of `criteria` in their order, each run with the
// same laminate, loads and environment (the dialogue's: its menu,
// model::DIALOGUE_CRITERIA). Another criterion without an envelope (residual
// failure on a half-axis, or unanalysable) is a value like any other; it
// never ends the run. Each envelope's directions are shared out over the
// threads of `pool`.
CriteriaEnvelopes envelopes_of_criteria(const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness,
                                        const model::EnvelopeResult& chosen,
                                        std::span<const model::FailureCriterion> criteria, parallel::WorkPool& pool);

// The envelopes of `criteria`, in their order, in the plane of `resultants`
// (the case's own pair is not used). Each envelope's directions are shared
// out over the threads of `pool`.
CriteriaEnvelopes envelopes_in_plane(const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness,
                                     const model::ResultantPair& resultants,
                                     std::span<const model::FailureCriterion> criteria, parallel::WorkPool& pool);

// The same on the calling thread alone.
CriteriaEnvelopes envelopes_of_criteria(const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness,
                                        const model::EnvelopeResult& chosen,
                                        std::span<const model::FailureCriterion> criteria);

}  // namespace velmora::failure

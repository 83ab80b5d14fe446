#pragma once

#include "criteria/criteria_table.hpp"
#include "model/analysis_case.hpp"
#include "model/criterion_envelope.hpp"
#include "model/stiffness.hpp"
#include "parallel/work_pool.hpp"

#include <array>

namespace velmora::failure {

// The envelopes of every criterion for one case, to be set side by side.
using CriteriaEnvelopes = std::array<model::CriterionEnvelope, criteria::CRITERION_COUNT>;

// The chosen criterion's envelope, already found as `chosen`, first, then the
// others in their numbering order, each run with the same laminate, loads and
// environment. Another criterion without an envelope (residual failure on a
// half-axis, or unanalysable) is a value like any other; it never ends the run.
// Each envelope's directions are shared out over the threads of `pool`.
CriteriaEnvelopes envelopes_of_every_criterion(const model::AnalysisCase& analysis,
                                               const model::LaminateStiffness& stiffness,
                                               const model::EnvelopeResult& chosen, parallel::WorkPool& pool);

// The same on the calling thread alone.
CriteriaEnvelopes envelopes_of_every_criterion(const model::AnalysisCase& analysis,
                                               const model::LaminateStiffness& stiffness,
                                               const model::EnvelopeResult& chosen);

}  // namespace velmora::failure

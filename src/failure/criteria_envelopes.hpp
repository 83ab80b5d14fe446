#pragma once

#include "model/analysis_case.hpp"
#include "model/criterion_envelope.hpp"
#include "model/stiffness.hpp"

#include <array>

namespace velmora::failure {

// The envelopes of all three criteria for one case, to be set side by side:
// the chosen criterion's, already found as `chosen`, first, then the other
// two in their numbering order, each run with the same laminate, loads and
// environment. Another criterion whose residual stresses alone fail a ply on
// a half-axis, or whose envelope cannot be analysed, is marked so and has no
// points; it never ends the run.
std::array<model::CriterionEnvelope, 3> envelopes_of_every_criterion(const model::AnalysisCase& analysis,
                                                                     const model::LaminateStiffness& stiffness,
                                                                     const model::EnvelopeResult& chosen);

}  // namespace velmora::failure

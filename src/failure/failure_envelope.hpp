#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"
#include "model/stiffness.hpp"

namespace velmora::failure {

// Mode 2: first-ply failure in 2001 load directions of the plane of the two
// chosen resultants, on top of the residual stresses. The four half-axes are
// run first; the directions then aim at 500 equally spaced points along each
// edge of the diamond their failure loads span (501 on the last edge, which
// closes the curve). Throws model::UnanalysableCase when the Tsai-Wu
// coefficients cannot hold the strengths (require_tsai_wu_strengths), when
// the stresses or the failure loads of a direction are not finite or no ply
// fails in it at any factor.
model::EnvelopeResult failure_envelope(const model::AnalysisCase& analysis,
                                       const model::LaminateStiffness& stiffness);

}  // namespace velmora::failure

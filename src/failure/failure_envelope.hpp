#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"
#include "model/stiffness.hpp"
#include "parallel/work_pool.hpp"

namespace velmora::failure {

// Mode 2: first-ply failure by `criterion` in 2001 load directions of the
// plane of the case's two resultants, on top of the residual stresses. The
// four half-axes are run first; the directions then aim at 500 equally spaced
// points along each edge of the diamond their failure loads span (501 on the
// last edge, which closes the curve). The result says whether the envelope
// was found, or the residual stresses alone fail a ply on a half-axis, or it
// cannot be analysed (the Tsai-Wu coefficients cannot hold the strengths, the
// stresses or the failure loads of a direction are not finite, no ply fails
// in a direction at any factor, or the walk along an edge aims nowhere) and
// why. The directions are shared out over the threads of `pool`; the points,
// and the cause of an envelope that cannot be analysed, are the same on any
// number of threads.
model::EnvelopeResult failure_envelope(const model::AnalysisCase& analysis, model::FailureCriterion criterion,
                                       const model::LaminateStiffness& stiffness, parallel::WorkPool& pool);

// The same on the calling thread alone.
model::EnvelopeResult failure_envelope(const model::AnalysisCase& analysis, model::FailureCriterion criterion,
                                       const model::LaminateStiffness& stiffness);

// The case's own criterion.
inline model::EnvelopeResult failure_envelope(const model::AnalysisCase& analysis,
                                              const model::LaminateStiffness& stiffness, parallel::WorkPool& pool) {
    return failure_envelope(analysis, analysis.criterion, stiffness, pool);
}
inline model::EnvelopeResult failure_envelope(const model::AnalysisCase& analysis,
                                              const model::LaminateStiffness& stiffness) {
    return failure_envelope(analysis, analysis.criterion, stiffness);
}

}  // namespace velmora::failure

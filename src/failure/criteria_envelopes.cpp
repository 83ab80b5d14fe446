#include "failure/criteria_envelopes.hpp"

#include "failure/failure_envelope.hpp"
#include "model/error.hpp"

namespace velmora::failure {

using model::CriterionEnvelope;
using model::FailureCriterion;

namespace {

CriterionEnvelope found_or_residual(FailureCriterion criterion, const model::EnvelopeResult& envelope) {
    CriterionEnvelope result{};
    result.criterion = criterion;
    if (envelope.residual_failure) {
        result.status = CriterionEnvelope::Status::residual_failure;
    } else {
        result.status = CriterionEnvelope::Status::found;
        result.envelope = envelope;
    }
    return result;
}

}  // namespace

std::array<CriterionEnvelope, 3> envelopes_of_every_criterion(const model::AnalysisCase& analysis,
                                                              const model::LaminateStiffness& stiffness,
                                                              const model::EnvelopeResult& chosen) {
    std::array<CriterionEnvelope, 3> envelopes{};
    std::size_t next = 0;
    envelopes[next++] = found_or_residual(analysis.criterion, chosen);
    for (const FailureCriterion criterion :
         {FailureCriterion::maximum_stress, FailureCriterion::tsai_hill, FailureCriterion::tsai_wu}) {
        if (criterion == analysis.criterion) continue;
        model::AnalysisCase other = analysis;
        other.criterion = criterion;
        CriterionEnvelope& slot = envelopes[next++];
        try {
            slot = found_or_residual(criterion, failure_envelope(other, stiffness));
        } catch (const model::UnanalysableCase&) {
            slot.criterion = criterion;
            slot.status = CriterionEnvelope::Status::unanalysable;
        }
    }
    return envelopes;
}

}  // namespace velmora::failure

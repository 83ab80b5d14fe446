#include "failure/criteria_envelopes.hpp"

#include "failure/failure_envelope.hpp"

namespace velmora::failure {

CriteriaEnvelopes envelopes_of_every_criterion(const model::AnalysisCase& analysis,
                                               const model::LaminateStiffness& stiffness,
                                               const model::EnvelopeResult& chosen, parallel::WorkPool& pool) {
    CriteriaEnvelopes envelopes{};
    std::size_t next = 0;
    envelopes[next++] = {analysis.criterion, chosen};
    for (const criteria::CriterionRow& row : criteria::CRITERIA) {
        if (row.criterion == analysis.criterion) continue;
        envelopes[next++] = {row.criterion, failure_envelope(analysis, row.criterion, stiffness, pool)};
    }
    return envelopes;
}

CriteriaEnvelopes envelopes_of_every_criterion(const model::AnalysisCase& analysis,
                                               const model::LaminateStiffness& stiffness,
                                               const model::EnvelopeResult& chosen) {
    parallel::WorkPool this_thread_alone(1);
    return envelopes_of_every_criterion(analysis, stiffness, chosen, this_thread_alone);
}

}  // namespace velmora::failure

/*
 * Builds one failure envelope per criterion for a single laminate and stiffness by calling
 * failure_envelope for each criterion in turn. envelopes_of_criteria puts the already computed
 * envelope of the case's own criterion first and skips that criterion when the list names it.
 * envelopes_in_plane runs every listed criterion on a copy of the case with a different resultant
 * pair. The pool-less overload runs on a one-thread WorkPool.
 */
#include "failure/criteria_envelopes.hpp"

#include "failure/failure_envelope.hpp"

namespace velmora::failure {

CriteriaEnvelopes envelopes_of_criteria(const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness,
                                        const model::EnvelopeResult& chosen,
                                        std::span<const model::FailureCriterion> criteria, parallel::WorkPool& pool) {
    CriteriaEnvelopes envelopes;
    envelopes.reserve(criteria.size() + 1);
    envelopes.push_back({analysis.criterion, chosen});
    for (const model::FailureCriterion criterion : criteria) {
        // Skipping here keeps the chosen criterion from being computed and listed twice. reserve
        // counts one extra slot in case the list lacks it.
        if (criterion == analysis.criterion) continue;
        envelopes.push_back({criterion, failure_envelope(analysis, criterion, stiffness, pool)});
    }
    return envelopes;
}

CriteriaEnvelopes envelopes_in_plane(const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness,
                                     const model::ResultantPair& resultants,
                                     std::span<const model::FailureCriterion> criteria, parallel::WorkPool& pool) {
    // The change goes on a copy, so the caller's case keeps its own pair.
    model::AnalysisCase in_plane = analysis;
    in_plane.envelope = resultants;
    CriteriaEnvelopes envelopes;
    envelopes.reserve(criteria.size());
    for (const model::FailureCriterion criterion : criteria)
        envelopes.push_back({criterion, failure_envelope(in_plane, criterion, stiffness, pool)});
    return envelopes;
}

CriteriaEnvelopes envelopes_of_criteria(const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness,
                                        const model::EnvelopeResult& chosen,
                                        std::span<const model::FailureCriterion> criteria) {
    parallel::WorkPool this_thread_alone(1);
    return envelopes_of_criteria(analysis, stiffness, chosen, criteria, this_thread_alone);
}

}  // namespace velmora::failure

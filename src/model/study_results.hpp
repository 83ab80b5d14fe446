#pragma once

#include "model/analysis_case.hpp"
#include "model/criterion_envelope.hpp"
#include "model/engineering_constants.hpp"
#include "model/progressive_results.hpp"
#include "model/results.hpp"
#include "model/stiffness.hpp"
#include "model/study.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace velmora::model {

// One laminate under one load case and one criterion.
struct LoadCaseResult {
    CriterionResult::Outcome outcome = CriterionResult::Outcome::no_failure;
    // The reserve factor: the factor on the load case at first-ply failure,
    // the residual stresses held; 0 when the residual stresses alone fail a
    // ply, NO_FAILURE_FACTOR when no face fails at any factor.
    float reserve_factor = NO_FAILURE_FACTOR;
    // The margin of safety, reserve factor / ultimate factor - 1.
    float margin = NO_FAILURE_FACTOR;
    int ply = 0;   // the ply that fails first (or that the residual stresses fail)
    int face = 0;  // 1 the lower face, 2 the upper face
    FailureMode mode = FailureMode::none;  // of a criterion that names modes
};

// The margin of safety of a reserve factor under an ultimate factor, rounded once.
inline float margin_of_safety(float reserve_factor, float ultimate_factor) {
    return static_cast<float>(static_cast<double>(reserve_factor) / static_cast<double>(ultimate_factor) - 1.0);
}

// The results of a criterion run as a load case's reserve factor and margin.
inline LoadCaseResult load_case_result(const CriterionResult& run, float ultimate_factor) {
    LoadCaseResult result;
    result.outcome = run.outcome;
    result.ply = run.ply;
    result.face = run.face;
    result.mode = run.mode;
    switch (run.outcome) {
    case CriterionResult::Outcome::ply_fails: result.reserve_factor = run.factor; break;
    case CriterionResult::Outcome::residual_failure: result.reserve_factor = 0.0f; break;
    case CriterionResult::Outcome::no_failure: result.reserve_factor = NO_FAILURE_FACTOR; break;
    }
    result.margin = margin_of_safety(result.reserve_factor, ultimate_factor);
    return result;
}

// A load case followed to the last ply under one criterion: the factors of
// the sequence (its first-ply factor is the result's reserve factor) and where
// its events are kept.
struct ProgressiveSummary {
    bool followed = false;  // the load case is a progressive one
    ProgressiveResult::Ending ending = ProgressiveResult::Ending::no_further_failure;
    float first_fiber_factor = NO_FAILURE_FACTOR;
    float last_ply_factor = NO_FAILURE_FACTOR;
    StrainVector initial;  // the strains at no load (see ProgressiveResult)
    std::size_t first_event = 0;  // into LoadCaseOutcomes::events
    std::size_t event_count = 0;
};

// Every load case under every criterion on one laminate, load case by load
// case (`results[case * criteria + c]`); for progressive load cases the
// sequences too.
struct LoadCaseOutcomes {
    std::vector<LoadCaseResult> results;
    std::vector<ProgressiveSummary> progressive;  // beside `results`
    // The events of every sequence, result by result; an event's
    // `first_failure` counts from 0 into `failures`.
    std::vector<ProgressiveEvent> events;
    std::vector<PlyFailure> failures;
};

// One direction of a last-ply envelope: the two resultants at first-ply and
// at last-ply failure.
struct LastPlyEnvelopePoint {
    float angle_degrees = 0.0f;
    float first_ply[2] = {0.0f, 0.0f};
    float last_ply[2] = {0.0f, 0.0f};
    int events = 0;
};

// One result of a laminate kept beside its sequence to the last ply, for the
// summary and the governing rows: `outcome` holds this result alone
// (results[0], progressive[0] and that sequence's events and failures).
struct KeptResult {
    std::size_t index = 0;  // into the laminate's results: load case * criteria + criterion
    LoadCaseOutcomes outcome;
};

// One laminate of a study: its case and stiffness, what its results under
// every load case and criterion came to, and its envelopes when they are asked
// for. The results themselves are written as they are computed; a
// laminate keeps only what the summary, the governing rows and the pictures
// need.
struct LaminateStudyResult {
    AnalysisCase analysis;
    LaminateStiffness stiffness;
    EngineeringConstants constants;
    std::size_t result_count = 0;
    std::size_t residual_failures = 0;  // results the residual stresses alone fail
    std::size_t no_failures = 0;        // results no load fails
    // Per criterion: the failing result of the lowest margin of safety, and
    // the result followed to the last ply of the lowest last-ply margin (the
    // first, in load case order, of equal ones).
    std::vector<std::optional<KeptResult>> first_ply;
    std::vector<std::optional<KeptResult>> last_ply;
    // The result with the lowest margin of safety (the first, in load case
    // and criterion order, of equal ones); none when no face fails in any.
    std::optional<KeptResult> governing;
    // The results of the load cases followed to the last ply, which are
    // pictured: load case `pictured_cases[p]` under criterion c is
    // `cases.results[p * criteria + c]`.
    LoadCaseOutcomes cases;
    std::vector<std::size_t> pictured_cases;
    std::vector<LastPlyEnvelopePoint> envelope;
    std::vector<CriterionEnvelope> first_ply_envelopes;  // by the study's criteria, in their order
};

// The index of the governing result: the lowest margin of safety, the first
// of equal ones; none when every result is no_failure.
inline std::optional<std::size_t> governing_result(const std::vector<LoadCaseResult>& results) {
    std::optional<std::size_t> governing;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].outcome == CriterionResult::Outcome::no_failure) continue;
        if (!governing || results[i].margin < results[*governing].margin) governing = i;
    }
    return governing;
}

// The last-ply margin of a result followed to the last ply; none where the
// result was not followed or no load fails the last ply.
inline std::optional<float> last_ply_margin(const LoadCaseOutcomes& outcomes, std::size_t i, float ultimate_factor) {
    const ProgressiveSummary& s = outcomes.progressive[i];
    if (!s.followed || !std::isfinite(s.last_ply_factor)) return std::nullopt;
    return margin_of_safety(s.last_ply_factor, ultimate_factor);
}

// Result `i` of `outcomes` alone, with its sequence, as result `index` of its laminate.
inline KeptResult kept_result(const LoadCaseOutcomes& outcomes, std::size_t i, std::size_t index) {
    KeptResult kept;
    kept.index = index;
    kept.outcome.results.push_back(outcomes.results[i]);
    ProgressiveSummary sequence = outcomes.progressive[i];
    const auto first = static_cast<std::ptrdiff_t>(sequence.first_event);
    const auto end = first + static_cast<std::ptrdiff_t>(sequence.event_count);
    for (auto e = outcomes.events.begin() + first; e != outcomes.events.begin() + end; ++e) {
        ProgressiveEvent event = *e;
        const auto failures = outcomes.failures.begin() + event.first_failure;
        event.first_failure = static_cast<int>(kept.outcome.failures.size());
        kept.outcome.failures.insert(kept.outcome.failures.end(), failures, failures + event.failure_count);
        kept.outcome.events.push_back(event);
    }
    sequence.first_event = 0;
    kept.outcome.progressive.push_back(sequence);
    return kept;
}

// Adds the outcomes of load cases `first_case`, `first_case + 1`, ... (one
// piece of the study's load cases, taken in order) to what `laminate` keeps
// of its results.
inline void tally_results(LaminateStudyResult& laminate, const LoadCaseOutcomes& piece, std::size_t first_case,
                          const std::vector<LoadCase>& load_cases, std::size_t criteria) {
    laminate.first_ply.resize(criteria);
    laminate.last_ply.resize(criteria);
    const std::size_t first = first_case * criteria;
    for (std::size_t i = 0; i < piece.results.size(); ++i) {
        const LoadCaseResult& r = piece.results[i];
        const std::size_t c = i % criteria;
        const float ultimate_factor = load_cases[first_case + i / criteria].ultimate_factor;
        laminate.residual_failures += r.outcome == CriterionResult::Outcome::residual_failure;
        laminate.no_failures += r.outcome == CriterionResult::Outcome::no_failure;
        if (r.outcome != CriterionResult::Outcome::no_failure) {
            std::optional<KeptResult>& kept = laminate.first_ply[c];
            if (!kept || r.margin < kept->outcome.results[0].margin) kept = kept_result(piece, i, first + i);
        }
        if (const std::optional<float> margin = last_ply_margin(piece, i, ultimate_factor)) {
            std::optional<KeptResult>& kept = laminate.last_ply[c];
            const float load_case_uf = load_cases[kept ? kept->index / criteria : 0].ultimate_factor;
            if (!kept || *margin < *last_ply_margin(kept->outcome, 0, load_case_uf))
                kept = kept_result(piece, i, first + i);
        }
    }
    laminate.result_count += piece.results.size();
    // The governing result: the lowest margin among the criteria's, the
    // first in load case and criterion order of equal ones.
    laminate.governing.reset();
    for (const std::optional<KeptResult>& kept : laminate.first_ply) {
        if (!kept) continue;
        const LoadCaseResult& r = kept->outcome.results[0];
        const LoadCaseResult* g = laminate.governing ? &laminate.governing->outcome.results[0] : nullptr;
        if (!g || r.margin < g->margin || (r.margin == g->margin && kept->index < laminate.governing->index))
            laminate.governing = kept;
    }
    // The load cases followed to the last ply are pictured.
    for (std::size_t k = 0; k < piece.results.size() / std::max<std::size_t>(criteria, 1); ++k) {
        if (!load_cases[first_case + k].progressive) continue;
        laminate.pictured_cases.push_back(first_case + k);
        for (std::size_t c = 0; c < criteria; ++c) {
            const KeptResult kept = kept_result(piece, k * criteria + c, 0);
            LoadCaseOutcomes& cases = laminate.cases;
            ProgressiveSummary sequence = kept.outcome.progressive[0];
            sequence.first_event = cases.events.size();
            for (ProgressiveEvent event : kept.outcome.events) {
                event.first_failure += static_cast<int>(cases.failures.size());
                cases.events.push_back(event);
            }
            cases.failures.insert(cases.failures.end(), kept.outcome.failures.begin(), kept.outcome.failures.end());
            cases.results.push_back(kept.outcome.results[0]);
            cases.progressive.push_back(sequence);
        }
    }
}

}  // namespace velmora::model

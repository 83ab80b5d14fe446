#pragma once

#include "model/analysis_case.hpp"
#include "model/criterion_envelope.hpp"
#include "model/engineering_constants.hpp"
#include "model/progressive.hpp"
#include "model/results.hpp"
#include "model/stiffness.hpp"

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
    float first_fibre_factor = NO_FAILURE_FACTOR;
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

// One laminate of a study: its case and stiffness, its outcomes under every
// load case and criterion, and its envelopes when they are asked for.
struct LaminateStudyResult {
    AnalysisCase analysis;
    LaminateStiffness stiffness;
    EngineeringConstants constants;
    LoadCaseOutcomes cases;
    // The result with the lowest margin of safety (the first, in load case
    // and criterion order, of equal ones); none when no face fails in any.
    std::optional<std::size_t> governing;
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

}  // namespace velmora::model

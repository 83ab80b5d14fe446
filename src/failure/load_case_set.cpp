#include "failure/load_case_set.hpp"

#include "criteria/prepared_criterion.hpp"
#include "failure/finite_state.hpp"
#include "failure/progressive.hpp"
#include "mechanics/face_stresses.hpp"
#include "mechanics/laminate_response.hpp"
#include "model/error.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace velmora::failure {

namespace {

// Load cases per share of the work: enough to keep the threads' hand-over rare.
constexpr std::size_t CASES_PER_SHARE = 256;
// The same where some load case is followed to the last ply, which costs a
// thousand times more: a share then stays short enough for the work to be
// spread evenly and its progress to be seen.
constexpr std::size_t PROGRESSIVE_CASES_PER_SHARE = 16;

// The sequences one thread follows, gathered apart from the other threads'.
struct EventStore {
    std::vector<model::ProgressiveEvent> events;
    std::vector<model::PlyFailure> failures;
};

// Appends a sequence's events and failures to `store`, the events' first
// failures counting from the store's start; the summary says where they are.
model::ProgressiveSummary kept(const model::ProgressiveResult& sequence, EventStore& store) {
    model::ProgressiveSummary summary;
    summary.followed = true;
    summary.ending = sequence.ending;
    summary.first_fiber_factor = sequence.first_fiber_factor;
    summary.last_ply_factor = sequence.last_ply_factor;
    summary.initial = sequence.initial;
    summary.first_event = store.events.size();
    summary.event_count = static_cast<std::size_t>(sequence.event_count);
    const std::size_t failures_before = store.failures.size();
    for (int f = 1; f <= sequence.failure_count; ++f) store.failures.push_back(sequence.failures[f]);
    for (int e = 1; e <= sequence.event_count; ++e) {
        model::ProgressiveEvent event = sequence.events[e];
        event.first_failure = static_cast<int>(failures_before) + event.first_failure - 1;
        store.events.push_back(event);
    }
    return summary;
}

// The power of two that brings the largest resultant of `loads` near 1 when
// it is smaller (and never takes a resultant beyond 2^127); 0 for no load.
int scale_exponent(const model::LoadVector& loads) {
    float largest = 0.0f;
    for (int j = 1; j <= 6; ++j) largest = std::max(largest, std::fabs(loads[j]));
    if (largest == 0.0f) return 0;
    const int exponent = std::ilogb(largest);
    return exponent < 0 ? -exponent : std::min(64, 126 - exponent);
}

// Whether a load case's faces fail only at a factor beyond single precision
// (its results under each criterion at `results`): a result that fails with a
// margin of safety beyond it, or no failure where the faces fail under the
// loads scaled by a power of two (which scales every factor exactly by the
// inverse). Such a load is too small to analyse; no result may claim that a
// failing laminate does not fail.
bool fails_beyond_range(const model::LoadCase& load_case, const model::LoadCaseResult* results,
                        const std::vector<std::unique_ptr<const criteria::PreparedCriterion>>& prepared,
                        const mechanics::PlyStressRecovery& recovery, const model::LaminateStiffness& stiffness) {
    using Outcome = model::CriterionResult::Outcome;
    const std::size_t criteria = prepared.size();
    bool unfailed = false;
    for (std::size_t c = 0; c < criteria; ++c) {
        if (results[c].outcome != Outcome::no_failure && !std::isfinite(results[c].margin)) return true;
        unfailed = unfailed || results[c].outcome == Outcome::no_failure;
    }
    const int exponent = scale_exponent(load_case.loads);
    if (!unfailed || exponent <= 0) return false;
    model::LoadVector scaled = load_case.loads;
    for (int j = 1; j <= 6; ++j) scaled[j] = std::ldexp(scaled[j], exponent);
    const mechanics::HygrothermalLoading& none = mechanics::NO_HYGROTHERMAL_LOADING;
    mechanics::FaceStresses12 stresses;
    if (!mechanics::face_stresses_12(
            recovery, mechanics::midplane_strains(scaled, none.thermal_resultants, none.moisture_resultants,
                                                  stiffness.abd_inverse),
            stresses))
        return false;
    criteria::FaceResultLanes faces;
    for (std::size_t c = 0; c < criteria; ++c)
        if (results[c].outcome == Outcome::no_failure &&
            prepared[c]->judge(stresses, faces).outcome == Outcome::ply_fails)
            return true;
    return false;
}

}  // namespace

model::LoadCaseOutcomes load_case_outcomes(const model::AnalysisCase& analysis,
                                           const model::LaminateStiffness& stiffness,
                                           std::span<const model::LoadCase> load_cases,
                                           const std::vector<model::FailureCriterion>& criteria,
                                           const model::ProgressiveSettings& settings, parallel::WorkPool& pool,
                                           parallel::Progress* progress) {
    const model::LaminateResponse residual = mechanics::laminate_response(
        analysis.layup, stiffness, model::LoadVector{}, mechanics::hygrothermal_loading(analysis.environment, stiffness));
    if (!detail::all_finite(residual, analysis.layup.ply_count))
        throw model::UnanalysableCase("the stresses of the temperature and moisture change are not finite");
    const mechanics::PlyStressRecovery recovery =
        mechanics::ply_stress_recovery(analysis.layup, stiffness, mechanics::NO_HYGROTHERMAL_LOADING);
    std::vector<std::unique_ptr<const criteria::PreparedCriterion>> prepared;
    prepared.reserve(criteria.size());
    for (const model::FailureCriterion criterion : criteria)
        prepared.push_back(std::make_unique<const criteria::PreparedCriterion>(
            criterion, analysis.layup, analysis.material_tables(), residual.stresses_12));

    const std::size_t per_case = criteria.size();
    model::LoadCaseOutcomes outcomes;
    outcomes.results.resize(load_cases.size() * per_case);
    outcomes.progressive.resize(outcomes.results.size());
    // Where each progressive result's events are until they are put in order.
    std::vector<unsigned> store_of(outcomes.results.size(), 0);
    std::vector<EventStore> stores(pool.threads());
    const bool any_progressive = std::any_of(load_cases.begin(), load_cases.end(),
                                             [](const model::LoadCase& load_case) { return load_case.progressive; });
    const std::size_t share = any_progressive ? PROGRESSIVE_CASES_PER_SHARE : CASES_PER_SHARE;
    // The first load case in order whose stresses are not finite is the one
    // named, whichever thread met it first.
    const auto body = [&](std::size_t begin, std::size_t end, unsigned slot) {
        mechanics::FaceStresses12 stresses;
        criteria::FaceResultLanes faces;
        const mechanics::HygrothermalLoading& none = mechanics::NO_HYGROTHERMAL_LOADING;
        for (std::size_t i = begin; i < end; ++i) {
            const model::LoadCase& load_case = load_cases[i];
            const model::StrainVector midplane = mechanics::midplane_strains(
                load_case.loads, none.thermal_resultants, none.moisture_resultants, stiffness.abd_inverse);
            if (!mechanics::face_stresses_12(recovery, midplane, stresses))
                throw model::UnanalysableCase("the ply stresses of load case \"" + load_case.name +
                                              "\" are not finite (check the size of its loads)");
            for (std::size_t c = 0; c < per_case; ++c) {
                const std::size_t at = i * per_case + c;
                outcomes.results[at] = model::load_case_result(prepared[c]->judge(stresses, faces), load_case.ultimate_factor);
                if (!load_case.progressive) continue;
                const model::ProgressiveResult sequence =
                    progressive_failure(analysis, criteria[c], load_case.loads, settings);
                outcomes.progressive[at] = kept(sequence, stores[slot]);
                store_of[at] = slot;
            }
        }
    };
    pool.for_each_range(load_cases.size(), share, body, {.progress = progress});

    for (std::size_t i = 0; i < load_cases.size(); ++i)
        if (fails_beyond_range(load_cases[i], &outcomes.results[i * per_case], prepared, recovery, stiffness))
            throw model::UnanalysableCase("load case \"" + load_cases[i].name +
                                          "\" fails only at a factor, or with a margin of safety, beyond the range "
                                          "of single precision (3.4e38) (check the size of its loads)");

    // The sequences' events in result order.
    std::size_t event_total = 0;
    std::size_t failure_total = 0;
    for (const EventStore& store : stores) {
        event_total += store.events.size();
        failure_total += store.failures.size();
    }
    outcomes.events.reserve(event_total);
    outcomes.failures.reserve(failure_total);
    for (std::size_t at = 0; at < outcomes.results.size(); ++at) {
        model::ProgressiveSummary& summary = outcomes.progressive[at];
        if (!summary.followed) continue;
        const EventStore& store = stores[store_of[at]];
        const std::size_t first = summary.first_event;
        summary.first_event = outcomes.events.size();
        for (std::size_t e = first; e < first + summary.event_count; ++e) {
            model::ProgressiveEvent event = store.events[e];
            const std::size_t failures_from = static_cast<std::size_t>(event.first_failure);
            event.first_failure = static_cast<int>(outcomes.failures.size());
            for (std::size_t f = failures_from; f < failures_from + static_cast<std::size_t>(event.failure_count); ++f)
                outcomes.failures.push_back(store.failures[f]);
            outcomes.events.push_back(event);
        }
    }
    return outcomes;
}

std::vector<model::LastPlyEnvelopePoint> last_ply_envelope(const model::AnalysisCase& analysis,
                                                           const model::LastPlyEnvelopeRequest& request,
                                                           const model::ProgressiveSettings& settings,
                                                           parallel::WorkPool& pool, parallel::Progress* progress) {
    const auto count = static_cast<std::size_t>(request.directions);
    std::vector<model::LastPlyEnvelopePoint> points(count);
    const auto body = [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t i = begin; i < end; ++i) {
            // Evenly round the plane; the last direction closes the curve.
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count - 1);
            const float along_first = i + 1 == count ? 1.0f : static_cast<float>(std::cos(angle));
            const float along_second = i + 1 == count ? 0.0f : static_cast<float>(std::sin(angle));
            model::LoadVector load{};
            load[request.resultants.first] = along_first;
            load[request.resultants.second] = along_second;
            const model::ProgressiveResult sequence = progressive_failure(analysis, request.criterion, load, settings);
            model::LastPlyEnvelopePoint& point = points[i];
            point.angle_degrees = static_cast<float>(360.0 * static_cast<double>(i) / static_cast<double>(count - 1));
            point.events = sequence.event_count;
            const auto at = [&](float factor, float component) {
                return static_cast<float>(static_cast<double>(factor) * static_cast<double>(component));
            };
            point.first_ply[0] = at(sequence.first_ply_factor, along_first);
            point.first_ply[1] = at(sequence.first_ply_factor, along_second);
            point.last_ply[0] = at(sequence.last_ply_factor, along_first);
            point.last_ply[1] = at(sequence.last_ply_factor, along_second);
        }
    };
    pool.for_each_range(count, 1, body, {.progress = progress});
    return points;
}

}  // namespace velmora::failure

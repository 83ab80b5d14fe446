// The analyses called from inside the items of another loop, as a sweep over
// candidate layups calls them, and from two threads at once: every candidate
// is finished, with the results it has on one thread, to the bit.

#include "failure/load_case_set.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "parallel/work_pool.hpp"

#include "support/case_builder.hpp"
#include "support/within_bound.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using model::FailureCriterion;
using parallel::WorkPool;

const std::vector<FailureCriterion> ALL = {FailureCriterion::maximum_stress, FailureCriterion::tsai_hill,
                                           FailureCriterion::tsai_wu};

// Candidate k: [0/a/-a/90] with its own angle a, cooled by 100 degrees.
model::AnalysisCase candidate(std::size_t k) {
    const float angle = 5.0f + static_cast<float>(k % 17) * 5.0f;
    model::AnalysisCase analysis = testing::make_case({0.0f, angle, -angle, 90.0f});
    testing::set_environment(analysis, 120.0f, 20.0f, 0.0f);
    return analysis;
}

// 600 load cases: more than one share of the load-case loop. With
// `progressive`, every hundredth is followed to the last ply as well.
std::vector<model::LoadCase> load_cases(bool progressive) {
    std::vector<model::LoadCase> cases(600);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int resultant = static_cast<int>(i % 6);
        cases[i].name = "case " + std::to_string(i);
        cases[i].loads[1 + resultant] = (i % 2 ? -1.0f : 1.0f) * (100.0f + static_cast<float>(i) * 37.0f);
        cases[i].loads[1 + (resultant + 2) % 6] = 50.0f * static_cast<float>(i % 7);
        cases[i].progressive = progressive && i % 100 == 7;
    }
    return cases;
}

// Numbers written in full, to the bit.
class Numbers {
public:
    void operator()(double value) {
        char field[32];
        std::snprintf(field, sizeof field, " %a", value);
        text_ += field;
    }
    std::string text() && { return std::move(text_); }

private:
    std::string text_;
};

std::string every_number(const model::LoadCaseOutcomes& outcomes) {
    Numbers add;
    for (const model::LoadCaseResult& r : outcomes.results) {
        add(r.reserve_factor);
        add(r.margin);
        add(r.ply);
        add(r.face);
        add(static_cast<int>(r.outcome));
    }
    for (const model::ProgressiveSummary& p : outcomes.progressive) {
        add(p.followed);
        add(p.last_ply_factor);
        add(p.first_fiber_factor);
        add(static_cast<double>(p.first_event));
        add(static_cast<double>(p.event_count));
    }
    for (const model::ProgressiveEvent& e : outcomes.events) {
        add(e.factor);
        add(e.first_failure);
        add(e.failure_count);
    }
    for (const model::PlyFailure& f : outcomes.failures) add(f.ply);
    return std::move(add).text();
}

std::string outcomes_of(std::size_t k, const std::vector<model::LoadCase>& cases, WorkPool& pool) {
    const model::AnalysisCase analysis = candidate(k);
    return every_number(
        failure::load_case_outcomes(analysis, mechanics::laminate_stiffness(analysis), cases, ALL, {}, pool));
}

// The case that once hung, or finished 1 of 64 candidates: the load-case loop,
// of several shares, called from inside each item of a loop over candidates.
TEST(NestedAnalyses, TheLoadCaseLoopInsideALoopOverCandidatesFinishesEveryCandidate) {
    constexpr std::size_t CANDIDATES = 64;
    for (const bool progressive : {false, true}) {
        const std::vector<model::LoadCase> cases = load_cases(progressive);
        WorkPool alone(1);
        std::vector<std::string> expected(CANDIDATES);
        for (std::size_t k = 0; k < CANDIDATES; ++k) expected[k] = outcomes_of(k, cases, alone);
        for (const unsigned threads : {2u, 3u}) {
            SCOPED_TRACE(std::to_string(threads) + (progressive ? " threads, progressive" : " threads"));
            WorkPool pool(threads);
            std::vector<std::string> found(CANDIDATES);
            testing::within_bound("the load-case loop inside a loop over candidates", [&] {
                pool.for_each_range(CANDIDATES, 1, [&](std::size_t begin, std::size_t end, unsigned) {
                    for (std::size_t k = begin; k < end; ++k) found[k] = outcomes_of(k, cases, pool);
                });
            });
            for (std::size_t k = 0; k < CANDIDATES; ++k) EXPECT_EQ(found[k], expected[k]) << "candidate " << k;
        }
    }
}

// The last-ply envelope's 37 directions, every number in full.
std::string envelope_of(std::size_t k, WorkPool& pool) {
    model::LastPlyEnvelopeRequest request;
    request.resultants = {1, 3};
    request.criterion = FailureCriterion::tsai_hill;
    request.directions = 37;
    Numbers add;
    for (const model::LastPlyEnvelopePoint& point : failure::last_ply_envelope(candidate(k), request, {}, pool)) {
        for (const float value : {point.first_ply[0], point.first_ply[1], point.last_ply[0], point.last_ply[1]})
            add(value);
        add(point.events);
    }
    return std::move(add).text();
}

// One thread analyses load cases while another finds a last-ply envelope,
// both on one pool, and each of them also from inside a loop over candidates.
TEST(NestedAnalyses, TwoThreadsAnalyseOnOnePoolAtOnce) {
    const std::vector<model::LoadCase> cases = load_cases(true);
    constexpr std::size_t CANDIDATES = 6;
    std::vector<std::string> outcomes(CANDIDATES);
    std::vector<std::string> envelopes(CANDIDATES);
    WorkPool alone(1);
    for (std::size_t k = 0; k < CANDIDATES; ++k) {
        outcomes[k] = outcomes_of(k, cases, alone);
        envelopes[k] = envelope_of(k, alone);
    }
    WorkPool pool(3);
    testing::within_bound("two threads analysing", [&] {
        std::vector<std::string> found_outcomes(CANDIDATES);
        std::vector<std::string> found_envelopes(CANDIDATES);
        std::thread other([&] {
            for (std::size_t k = 0; k < CANDIDATES; ++k) found_envelopes[k] = envelope_of(k, pool);
            pool.for_each_range(CANDIDATES, 1, [&](std::size_t begin, std::size_t, unsigned) {
                EXPECT_EQ(envelope_of(begin, pool), envelopes[begin]) << "candidate " << begin;
            });
        });
        for (std::size_t k = 0; k < CANDIDATES; ++k) found_outcomes[k] = outcomes_of(k, cases, pool);
        pool.for_each_range(CANDIDATES, 1, [&](std::size_t begin, std::size_t, unsigned) {
            EXPECT_EQ(outcomes_of(begin, cases, pool), outcomes[begin]) << "candidate " << begin;
        });
        other.join();
        EXPECT_EQ(found_outcomes, outcomes);
        EXPECT_EQ(found_envelopes, envelopes);
    });
}

}  // namespace
}  // namespace velmora

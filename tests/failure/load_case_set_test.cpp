// Many load cases on one laminate: each result is first-ply failure of that
// load case taken as unit loads, to the bit, whatever the threads.

#include "failure/first_ply_failure.hpp"
#include "failure/load_case_set.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

using model::AnalysisCase;
using model::CriterionResult;
using model::FailureCriterion;
using model::LoadCase;
using model::LoadCaseResult;

// The three criteria in the order the results use: each load case's results sit together, one per
// criterion in this order, so load case i under criterion c is at index i * ALL.size() + c.
const std::vector<FailureCriterion> ALL = {FailureCriterion::maximum_stress, FailureCriterion::tsai_hill,
                                           FailureCriterion::tsai_wu};

// Load cases fixed by the seed, so any run rebuilds the same set.
std::vector<LoadCase> random_load_cases(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> exponent(-2.0f, 6.0f);
    std::uniform_int_distribution<int> resultant(1, 6);
    std::uniform_int_distribution<int> sign(0, 1);
    std::vector<LoadCase> cases(count);
    for (std::size_t i = 0; i < count; ++i) {
        cases[i].name = "case " + std::to_string(i);
        // Case i draws 1, 2 or 3 loads (i % 3 + 1); a repeated resultant keeps the later draw.
        // Magnitudes run from 1e-2 to 1e6 with either sign.
        for (int n = 0; n < 1 + static_cast<int>(i % 3); ++n)
            cases[i].loads[resultant(random)] = std::pow(10.0f, exponent(random)) * (sign(random) ? 1.0f : -1.0f);
        // The ultimate factor cycles 1.0, 1.25, 1.5, 1.75; case 5, for example, gets 1.25 and
        // three load draws.
        cases[i].ultimate_factor = 1.0f + static_cast<float>(i % 4) * 0.25f;
    }
    return cases;
}

// Two materials, unsymmetric, residual stresses: the factor of each load
// case and criterion is first_ply_failure's on the same loads.
TEST(LoadCaseSet, EachResultIsFirstPlyFailureOfItsLoadCaseBitForBit) {
    AnalysisCase analysis = testing::make_case({testing::carbon_epoxy(), testing::glass_epoxy()},
                                               {testing::carbon_epoxy_strengths(), testing::glass_epoxy_strengths()},
                                               {{1, 0.0f}, {2, 45.0f}, {1, -30.0f}, {2, 90.0f}, {1, 15.0f}});
    // The temperature and moisture change leave residual stresses, so each factor also depends on
    // the residual state.
    testing::set_environment(analysis, 120.0f, 20.0f, 0.3f);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const std::vector<LoadCase> cases = random_load_cases(300, 11);
    parallel::WorkPool pool(2);
    // Two threads over 300 cases and three criteria, checked below against the single-case run.
    const std::vector<LoadCaseResult> results = failure::load_case_outcomes(analysis, stiffness, cases, ALL, {}, pool).results;
    ASSERT_EQ(results.size(), cases.size() * ALL.size());
    int failing = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (std::size_t c = 0; c < ALL.size(); ++c) {
            SCOPED_TRACE(cases[i].name + " criterion " + std::to_string(c));
            // The reference run: a copy of the case with this criterion and the load case as its
            // unit loads, on the same stiffness.
            AnalysisCase dialogue = analysis;
            dialogue.criterion = ALL[c];
            dialogue.unit_loads = cases[i].loads;
            const LoadCaseResult& r = results[i * ALL.size() + c];
            try {
                const model::FirstPlyResult expected = failure::first_ply_failure(dialogue, stiffness);
                const CriterionResult& run = expected.at_unit_loads;
                EXPECT_EQ(r.outcome, run.outcome);
                EXPECT_EQ(r.ply, run.ply);
                EXPECT_EQ(r.face, run.face);
                EXPECT_EQ(r.mode, run.mode);
                if (run.outcome == CriterionResult::Outcome::ply_fails) {
                    ++failing;
                    EXPECT_EQ(r.reserve_factor, run.factor);
                    // The margin is computed in double and rounded once to float; a factor of 3
                    // with an ultimate factor of 1.5 gives 1.0.
                    EXPECT_EQ(r.margin, static_cast<float>(static_cast<double>(run.factor) /
                                                               static_cast<double>(cases[i].ultimate_factor) -
                                                           1.0));
                } else {
                    // The only other outcome reaching here is residual failure, since a case with
                    // no failing ply throws; it reports reserve 0 and margin -1.
                    EXPECT_EQ(r.reserve_factor, 0.0f);
                    EXPECT_EQ(r.margin, -1.0f);
                }
            } catch (const model::UnanalysableCase&) {
                // The dialogue refuses a case in which no ply fails; a load case reports it.
                EXPECT_EQ(r.outcome, CriterionResult::Outcome::no_failure);
            }
        }
    }
    // Most of the 900 pairs must fail a ply, so that the bit-for-bit checks on factor and margin
    // are actually exercised.
    EXPECT_GT(failing, 500);
}

TEST(LoadCaseSet, ResultsAndTheirOrderDoNotDependOnTheThreads) {
    const AnalysisCase analysis = testing::make_case({0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f});
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const std::vector<LoadCase> cases = random_load_cases(5000, 3);
    parallel::WorkPool one(1);
    parallel::WorkPool three(3);
    // The same 5000 cases on one thread and on three must give equal results at equal indices, so
    // neither the values nor their order depend on the threads.
    const auto alone = failure::load_case_outcomes(analysis, stiffness, cases, ALL, {}, one).results;
    const auto shared = failure::load_case_outcomes(analysis, stiffness, cases, ALL, {}, three).results;
    ASSERT_EQ(alone.size(), shared.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].reserve_factor, shared[i].reserve_factor) << i;
        EXPECT_EQ(alone[i].ply, shared[i].ply) << i;
    }
}

TEST(LoadCaseSet, ResidualFailureAndNoFailureAreResultsNotErrors) {
    // Cooling by 1000 degrees cracks the 90-degree plies before any load.
    AnalysisCase cracked = testing::make_case({0.0f, 90.0f, 90.0f, 0.0f});
    // Cooling by 1000 degrees cracks the 90-degree plies before any load is applied.
    testing::set_environment(cracked, 1000.0f, 0.0f, 0.0f);
    // An unloaded case fails no ply at any factor.
    const AnalysisCase sound = testing::make_case({0.0f, 90.0f, 90.0f, 0.0f});
    // The second case has no loads at all.
    std::vector<LoadCase> cases(2);
    cases[0].name = "tension";
    cases[0].loads[1] = 1000.0f;
    cases[1].name = "nothing";
    parallel::WorkPool pool(2);

    const auto residual =
        failure::load_case_outcomes(cracked, mechanics::laminate_stiffness(cracked), cases, ALL, {}, pool).results;
    // Every load case and criterion, the unloaded one included, ends in residual failure and names
    // a failing ply.
    for (const LoadCaseResult& r : residual) {
        EXPECT_EQ(r.outcome, CriterionResult::Outcome::residual_failure);
        EXPECT_EQ(r.reserve_factor, 0.0f);
        EXPECT_EQ(r.margin, -1.0f);
        EXPECT_GT(r.ply, 0);
    }
    const auto none = failure::load_case_outcomes(sound, mechanics::laminate_stiffness(sound), cases, ALL, {}, pool).results;
    for (std::size_t c = 0; c < ALL.size(); ++c) {
        // The first ALL.size() results belong to the tension case, which fails a ply under every
        // criterion; the unloaded case's results follow.
        EXPECT_EQ(none[c].outcome, CriterionResult::Outcome::ply_fails);
        const LoadCaseResult& r = none[ALL.size() + c];
        EXPECT_EQ(r.outcome, CriterionResult::Outcome::no_failure);
        // No failure reports NO_FAILURE_FACTOR and ply 0, whereas residual failure reports 0.
        EXPECT_EQ(r.reserve_factor, model::NO_FAILURE_FACTOR);
        EXPECT_EQ(r.ply, 0);
    }
    // The index is over all six results: the unloaded case's results never govern, so index 2 is
    // tension under the third criterion.
    EXPECT_EQ(model::governing_result(none), std::optional<std::size_t>(2));  // Tsai-Wu is lowest here
}

TEST(LoadCaseSet, NamesTheFirstLoadCaseWhoseStressesAreNotFinite) {
    const AnalysisCase analysis = testing::make_case({0.0f, 90.0f});
    std::vector<LoadCase> cases = random_load_cases(2000, 5);
    // Two load cases overflow; the error must name 1500, the earlier in order, even when two
    // threads share the work.
    cases[1500].loads[4] = 3e38f;
    cases[1700].loads[4] = 3e38f;
    parallel::WorkPool pool(2);
    try {
        static_cast<void>(
            failure::load_case_outcomes(analysis, mechanics::laminate_stiffness(analysis), cases, ALL, {}, pool));
        ADD_FAILURE() << "analysed";
    } catch (const model::UnanalysableCase& error) {
        EXPECT_NE(std::string(error.what()).find("load case \"case 1500\""), std::string::npos) << error.what();
    }
}

// A load so small that the faces fail only at a factor beyond single
// precision (or with a margin beyond it) is never reported as no failure:
// the load case is named; one just within the range is analysed.
TEST(LoadCaseSet, NamesTheFirstLoadCaseThatFailsOnlyBeyondSinglePrecision) {
    const AnalysisCase analysis = testing::make_case({0.0f, 90.0f, 90.0f, 0.0f});
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    parallel::WorkPool pool(2);
    // Builds 600 random cases and replaces case 400 with a single Nxx load and the given ultimate
    // factor.
    const auto outcomes = [&](float load, float ultimate_factor) {
        std::vector<LoadCase> cases = random_load_cases(600, 3);
        cases[400].name = "small";
        cases[400].loads = {};
        cases[400].loads[1] = load;
        cases[400].ultimate_factor = ultimate_factor;
        return failure::load_case_outcomes(analysis, stiffness, cases, ALL, {}, pool);
    };
    const struct {
        const char* what;
        float load;
        float ultimate_factor;
    } beyond[] = {
        {"a factor beyond 3.4e38", 5e-34f, 1.5f},
        {"loads whose stresses are subnormal", 1e-40f, 1.5f},
        {"a margin beyond 3.4e38", 5e-32f, 1e-3f},
        {"in compression", -5e-34f, 1.5f},
    };
    // Each load in this list must throw and name the load case rather than report no failure. The
    // margin entry's factor fits in a float, but dividing it by an ultimate factor of 1e-3 takes
    // the margin past the float range.
    for (const auto& c : beyond) {
        SCOPED_TRACE(c.what);
        try {
            static_cast<void>(outcomes(c.load, c.ultimate_factor));
            ADD_FAILURE() << "analysed";
        } catch (const model::UnanalysableCase& error) {
            EXPECT_EQ(std::string(error.what()),
                      "load case \"small\" fails only at a factor, or with a margin of safety, beyond the range of "
                      "single precision (3.4e38) (check the size of its loads); the case cannot be analysed");
        }
    }
    // A load of 5e-30 keeps both the factor and the margin within single precision, so the case is
    // analysed.
    const model::LoadCaseOutcomes within = outcomes(5e-30f, 1.5f);
    for (std::size_t c = 0; c < ALL.size(); ++c) {
        const LoadCaseResult& r = within.results[400 * ALL.size() + c];
        EXPECT_EQ(r.outcome, CriterionResult::Outcome::ply_fails);
        EXPECT_GT(r.reserve_factor, 1e34f);
        EXPECT_TRUE(std::isfinite(r.margin));
    }
}

TEST(LoadCaseSet, TheGoverningResultHasTheLowestMarginTheFirstOfEqualOnes) {
    auto result = [](CriterionResult::Outcome outcome, float margin) {
        LoadCaseResult r;
        r.outcome = outcome;
        r.margin = margin;
        return r;
    };
    using O = CriterionResult::Outcome;
    // With no results, or only no-failure results, nothing governs.
    EXPECT_EQ(model::governing_result({}), std::nullopt);
    EXPECT_EQ(model::governing_result({result(O::no_failure, model::NO_FAILURE_FACTOR)}), std::nullopt);
    // The equal margins at indices 1 and 2 resolve to the first.
    EXPECT_EQ(model::governing_result({result(O::ply_fails, 0.5f), result(O::ply_fails, 0.2f),
                                       result(O::ply_fails, 0.2f), result(O::no_failure, model::NO_FAILURE_FACTOR)}),
              std::optional<std::size_t>(1));
    // A residual failure's margin of -1 is lower than -0.5, so it governs.
    EXPECT_EQ(model::governing_result({result(O::ply_fails, -0.5f), result(O::residual_failure, -1.0f)}),
              std::optional<std::size_t>(1));
    // Margin of safety is the reserve factor over the ultimate factor, minus one: 3 / 1.5 - 1 = 1.
    EXPECT_EQ(model::margin_of_safety(3.0f, 1.5f), 1.0f);
}

}  // namespace
}  // namespace velmora

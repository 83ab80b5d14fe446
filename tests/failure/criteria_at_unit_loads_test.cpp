// All three criteria on one mode 1 case: the chosen one is exactly the run
// behind the report and the summary, and a residual failure of any of them
// is reported, not thrown.

#include "failure/criteria_at_unit_loads.hpp"

#include "failure/first_ply_failure.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace velmora {
namespace {

using model::CriterionResult;
using model::FailureCriterion;

// Comparing bit patterns makes every check exact to the last bit, where a tolerance would hide a
// second run that drifts.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Takes the case by value, so each table entry gets its own copy with one unit-load component and
// the environment set on top of the builder's defaults.
model::AnalysisCase loaded(model::AnalysisCase analysis, int component, float load, float service_temperature,
                           float moisture) {
    analysis.unit_loads[component] = load;
    testing::set_environment(analysis, 20.0f, service_temperature, moisture);
    return analysis;
}

TEST(FailureCriteriaAtUnitLoads, ChosenCriterionIsTheFirstPlyFailureRunBitForBit) {
    const struct {
        const char* name;
        model::AnalysisCase analysis;
    } cases[] = {
        {"quasi-isotropic, tension, cooled and wet",
         loaded(testing::make_case({0, 45, -45, 90, 90, -45, 45, 0}), 1, 1.0f, -130.0f, 0.5f)},
        {"two materials, unsymmetric, bending",
         loaded(testing::make_case({testing::carbon_epoxy(), testing::glass_epoxy()},
                                   {testing::carbon_epoxy_strengths(), testing::glass_epoxy_strengths()},
                                   {{1, 0}, {2, 30}, {1, -60}, {2, 90}}),
                4, -1.0f, -60.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        // Each criterion is chosen in turn, so the test checks that whichever one is chosen
        // matches the first-ply run made with it.
        for (const FailureCriterion chosen : testing::every_criterion()) {
            SCOPED_TRACE(std::string(c.name) + ", criterion " + testing::criterion_name(chosen));
            // Works on a copy so that setting the criterion never leaks into the next iteration's
            // case.
            model::AnalysisCase analysis = c.analysis;
            analysis.criterion = chosen;
            const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
            const model::FirstPlyResult first_ply = failure::first_ply_failure(analysis, stiffness);
            const failure::CriteriaAtUnitLoads all = failure::criteria_at_unit_loads(analysis, first_ply);

            // Criterion numbers start at 1 while the returned array starts at 0, so criterion 2
            // sits at index 1; this relies on the entries being ordered by number.
            const model::CriterionAtUnitLoads& entry = all[static_cast<std::size_t>(chosen.number - 1)];
            EXPECT_EQ(entry.criterion, chosen);
            // Asserted, not expected, because the factor, ply, face and mode comparisons below
            // only mean something when a ply fails under load.
            ASSERT_EQ(entry.run.outcome, CriterionResult::Outcome::ply_fails);
            EXPECT_EQ(bits(entry.run.factor), bits(first_ply.at_unit_loads.factor));
            EXPECT_EQ(entry.run.ply, first_ply.at_unit_loads.ply);
            EXPECT_EQ(entry.run.face, first_ply.at_unit_loads.face);
            EXPECT_EQ(entry.run.mode, first_ply.at_unit_loads.mode);
            // Load components are one-based, 1 through 6, as in the unit-load vector.
            for (int i = 1; i <= 6; ++i)
                EXPECT_EQ(bits(entry.failure_loads[i]), bits(first_ply.failure_loads[i])) << "load " << i;
            // The listed faces' minimum must be the run's factor itself, not merely close to it.
            EXPECT_EQ(bits(entry.failing.minimum), bits(entry.run.factor));
            ASSERT_GE(entry.failing.count, 1);
            // Faces are listed in ply and face order, so the first one listed is the face the run
            // stopped at.
            EXPECT_EQ(entry.failing.faces[1].ply, entry.run.ply);
        }
    }
}

// Cooled by 600 degrees, every ply of a cross-ply cracks along its fibers
// before any load (each is stretched across them by the plies at right
// angles) under every criterion: each says so, naming all faces, and the
// analysis goes on rather than ending.
TEST(FailureCriteriaAtUnitLoads, ResidualFailureOfEveryCriterionIsReported) {
    const model::AnalysisCase analysis = loaded(testing::make_case({0, 90, 90, 0}), 1, 1.0f, -580.0f, 0.0f);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::FirstPlyResult first_ply = failure::first_ply_failure(analysis, stiffness);
    // Guards the setup: without a residual failure here, the loop below would check nothing it
    // means to.
    ASSERT_TRUE(first_ply.residual_failure());
    const failure::CriteriaAtUnitLoads all = failure::criteria_at_unit_loads(analysis, first_ply);
    for (const model::CriterionAtUnitLoads& entry : all) {
        SCOPED_TRACE(testing::criterion_name(entry.criterion));
        EXPECT_EQ(entry.run.outcome, CriterionResult::Outcome::residual_failure);
        EXPECT_TRUE(entry.failing.residual_failure);
        // On residual failure no load factor exists, so the failure loads stay the default,
        // all-zero vector.
        EXPECT_EQ(entry.failure_loads, model::LoadVector{});
        ASSERT_EQ(entry.failing.count, 8);
        for (int i = 1; i <= 8; ++i) {
            // Four plies with two faces each in order: i = 1 gives ply 1 face 1, i = 2 ply 1 face
            // 2, i = 3 ply 2 face 1, up to i = 8 giving ply 4 face 2.
            EXPECT_EQ(entry.failing.faces[i].ply, 1 + (i - 1) / 2);
            EXPECT_EQ(entry.failing.faces[i].face, 1 + (i - 1) % 2);
        }
        // The run names the first failing face, which is ply 1 face 1 here.
        EXPECT_EQ(entry.failing.faces[1].ply, entry.run.ply);
        EXPECT_EQ(entry.failing.faces[1].face, entry.run.face);
    }
}

}  // namespace
}  // namespace velmora

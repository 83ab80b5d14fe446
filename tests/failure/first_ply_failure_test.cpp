// Mode 1 on cases built in code: the failure loads, the laminate's state at
// them, and the runs that end without them.

#include "criteria/maximum_stress.hpp"
#include "failure/first_ply_failure.hpp"
#include "mechanics/laminate_response.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using model::AnalysisCase;
using model::CriterionResult;
using model::FailureCriterion;
using testing::make_case;
using testing::set_environment;

model::FirstPlyResult first_ply_failure_of(const AnalysisCase& analysis) {
    return failure::first_ply_failure(analysis, mechanics::laminate_stiffness(analysis));
}

TEST(FailureFirstPly, FailureLoadsAndStateAtFailure) {
    AnalysisCase analysis = make_case({0, 90, 90, 0});
    set_environment(analysis, 0.0f, -150.0f, 0.0f);
    analysis.unit_loads[1] = 2.0f;
    analysis.unit_loads[2] = -1.0f;
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::FirstPlyResult result = failure::first_ply_failure(analysis, stiffness);

    // Transverse tension of an inner 90-degree ply governs.
    const CriterionResult& failed = result.at_unit_loads;
    ASSERT_EQ(failed.outcome, CriterionResult::Outcome::ply_fails);
    ASSERT_TRUE(failed.ply == 2 || failed.ply == 3) << failed.ply;
    EXPECT_EQ(failed.mode, criteria::MaximumStress::MATRIX);
    EXPECT_FALSE(result.residual_failure());

    // The failure loads scale the unit loads by the full single-precision factor.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.failure_loads[i], static_cast<float>(static_cast<double>(failed.factor) *
                                                              static_cast<double>(analysis.unit_loads[i])));
    }

    // The residual state is that of the temperature change alone.
    const mechanics::HygrothermalLoading hygrothermal =
        mechanics::hygrothermal_loading(analysis.environment, stiffness);
    EXPECT_EQ(result.residual.stresses_12,
              mechanics::laminate_response(analysis.layup, stiffness, {}, hygrothermal).stresses_12);

    // The state at failure is the failure loads together with the
    // temperature change: at the failed face the transverse stress is the
    // strength itself.
    const float sig22 = result.at_failure.stresses_12[failed.ply][failed.face][2];
    EXPECT_NEAR(sig22, 40.0e6f, 40.0e6f * 1.0e-5f);
}

TEST(FailureFirstPly, ResidualFailureEndsAtTheFailingFaceWithoutFailureLoads) {
    // A cure drop of 1000 degrees leaves every ply of the cross-ply in
    // transverse tension beyond its strength: the first face met fails.
    for (const FailureCriterion criterion : testing::every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        AnalysisCase analysis = make_case({0, 90, 90, 0});
        set_environment(analysis, 500.0f, -500.0f, 0.0f);
        analysis.criterion = criterion;
        analysis.unit_loads[1] = 1.0f;
        const model::FirstPlyResult result = first_ply_failure_of(analysis);

        EXPECT_TRUE(result.residual_failure());
        EXPECT_EQ(result.at_unit_loads.outcome, CriterionResult::Outcome::residual_failure);
        EXPECT_EQ(result.at_unit_loads.ply, 1);
        EXPECT_EQ(result.at_unit_loads.face, 1);
        EXPECT_EQ(result.at_unit_loads.factor, model::NO_FAILURE_FACTOR);
        EXPECT_EQ(result.failure_loads, model::LoadVector{});
    }
}

// A case the analysis cannot carry through ends with model::UnanalysableCase
// naming the cause, instead of a result that looks valid.
TEST(FailureFirstPly, CasesThatCannotBeAnalysedEndTheRunNamingTheCause) {
    const struct {
        const char* name;
        float unit_nxx;
        float service_temperature;
        const char* message;
    } cases[] = {
        // Without mechanical stress no face gives a factor, whether or not a
        // temperature change leaves residual stresses.
        {"no unit load", 0.0f, 0.0f,
         "no ply fails under the unit loads, whatever the load factor; the case cannot be analysed"},
        {"no unit load, residual stresses within the strengths", 0.0f, -50.0f,
         "no ply fails under the unit loads, whatever the load factor; the case cannot be analysed"},
        // The stresses of so large a load overflow single precision.
        {"unit load of 3e38", 3.0e38f, 0.0f,
         "the ply stresses of the unit loads are not finite (check the size of the unit loads); "
         "the case cannot be analysed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisCase analysis = make_case({0, 45, -45, 90});
        set_environment(analysis, 0.0f, c.service_temperature, 0.0f);
        analysis.criterion = FailureCriterion::tsai_wu;
        analysis.unit_loads[1] = c.unit_nxx;
        try {
            first_ply_failure_of(analysis);
            ADD_FAILURE() << "no exception";
        } catch (const model::UnanalysableCase& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.kind(), model::ErrorKind::unanalysable);
        }
    }
}

// Unit loads so small that every factor lies far above 1e20 still get their
// true factor, ply and failure loads: the search starts from infinity.
TEST(FailureFirstPly, TinyUnitLoadsGetTheirTrueFactor) {
    for (const FailureCriterion criterion : testing::every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        AnalysisCase unit = make_case({0, 90, 90, 0});
        unit.criterion = criterion;
        unit.unit_loads[1] = 1.0f;
        AnalysisCase tiny = unit;
        tiny.unit_loads[1] = 1.0e-30f;

        const model::FirstPlyResult at_unit = first_ply_failure_of(unit);
        const model::FirstPlyResult at_tiny = first_ply_failure_of(tiny);
        ASSERT_EQ(at_tiny.at_unit_loads.outcome, CriterionResult::Outcome::ply_fails);
        EXPECT_GT(at_tiny.at_unit_loads.factor, 1.0e30f);
        EXPECT_EQ(at_tiny.at_unit_loads.ply, at_unit.at_unit_loads.ply);
        EXPECT_EQ(at_tiny.at_unit_loads.mode, at_unit.at_unit_loads.mode);
        // The same failure load, to the precision the scaled stresses keep.
        EXPECT_NEAR(at_tiny.failure_loads[1], at_unit.failure_loads[1], 1.0e-4 * static_cast<double>(at_unit.failure_loads[1]));
    }
}

}  // namespace
}  // namespace velmora

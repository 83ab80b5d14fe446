// Progressive failure to the last ply: the sequences of unidirectional and
// cross-ply laminates worked out by hand, the order in which a
// quasi-isotropic laminate fails, and the first event as first-ply failure.

#include "failure/first_ply_failure.hpp"
#include "failure/progressive.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_stiffness.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "criteria/criteria_table.hpp"
#include "support/case_builder.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace velmora {
namespace {

using model::AnalysisCase;
using model::DamageMode;
using model::FailureCriterion;
using model::LoadVector;
using model::ProgressiveResult;
using model::ProgressiveSettings;

const std::vector<FailureCriterion> ALL_CRITERIA = testing::every_criterion();

LoadVector along(int resultant, float value = 1.0f) {
    LoadVector load{};
    load[resultant] = value;
    return load;
}

std::set<int> plies_of(const ProgressiveResult& r, int event) {
    std::set<int> plies;
    const model::ProgressiveEvent& e = r.events[event];
    for (int i = e.first_failure; i < e.first_failure + e.failure_count; ++i) plies.insert(r.failures[i].ply);
    return plies;
}

// The first event at which `ply` fails.
int event_of_ply(const ProgressiveResult& r, int ply) {
    for (int event = 1; event <= r.event_count; ++event)
        if (plies_of(r, event).count(ply)) return event;
    return 0;
}

TEST(Progressive, UnidirectionalAlongTheFibersFailsWholeAtXtTimesTheThickness) {
    const AnalysisCase ud = testing::make_case({0, 0, 0, 0, 0, 0, 0, 0});
    const double h = 8 * 0.125e-3;
    for (const FailureCriterion criterion : ALL_CRITERIA) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        const ProgressiveResult r = failure::progressive_failure(ud, criterion, along(1), {});
        ASSERT_EQ(r.event_count, 1);
        EXPECT_EQ(r.ending, ProgressiveResult::Ending::every_ply_failed);
        EXPECT_EQ(r.first_ply_factor, r.last_ply_factor);
        EXPECT_EQ(r.first_fiber_factor, r.last_ply_factor);
        EXPECT_NEAR(r.last_ply_factor, 1500e6 * h, 1500e6 * h * 1e-5);
        EXPECT_EQ(plies_of(r, 1).size(), 8u);
        EXPECT_EQ(r.failures[1].mode, DamageMode::fiber);
        EXPECT_EQ(r.failures[1].faces, model::LOWER_FACE | model::UPPER_FACE);
    }
}

TEST(Progressive, UnidirectionalAcrossTheFibersCracksAtYtAndThenCarriesNothing) {
    const AnalysisCase ud = testing::make_case({0, 0, 0, 0, 0, 0, 0, 0});
    const double h = 8 * 0.125e-3;
    for (const FailureCriterion criterion : ALL_CRITERIA) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        const ProgressiveResult r = failure::progressive_failure(ud, criterion, along(2), {});
        ASSERT_EQ(r.event_count, 1);
        EXPECT_NEAR(r.first_ply_factor, 40e6 * h, 40e6 * h * 1e-5);
        EXPECT_EQ(r.failures[1].mode, DamageMode::matrix);
        EXPECT_EQ(r.ending, ProgressiveResult::Ending::compliance);
        EXPECT_EQ(r.last_ply_factor, r.first_ply_factor);
        EXPECT_EQ(r.first_fiber_factor, model::NO_FAILURE_FACTOR);
        // The strain jumps at the event as the cracked plies give up their stiffness.
        EXPECT_GT(r.events[1].after[2], 100.0f * r.events[1].before[2]);
    }
}

TEST(Progressive, CrossPlyUnderNxxCracksItsTransversePliesThenBreaksTheFibers) {
    const double t = 0.125e-3;
    const AnalysisCase cross = testing::make_case({0, 90, 90, 0});
    const ProgressiveSettings total{model::DegradationScheme::total, model::DEFAULT_DEGRADATION};
    const ProgressiveResult r = failure::progressive_failure(cross, FailureCriterion::maximum_stress, along(1), total);

    // First-ply failure by hand: the transverse stress of the 90 plies per unit Nxx.
    const model::Matrix3 q = mechanics::reduced_stiffness(testing::carbon_epoxy());
    const double q11 = q[1][1], q12 = q[1][2], q22 = q[2][2];
    const double a11 = 2 * t * (q11 + q22), a12 = 4 * t * q12;
    const double det = a11 * a11 - a12 * a12;
    const double ex = a11 / det, ey = -a12 / det;
    const double sigma2_of_90 = q22 * ex + q12 * ey;
    EXPECT_NEAR(r.first_ply_factor, 40e6 / sigma2_of_90, 40e6 / sigma2_of_90 * 1e-5);
    EXPECT_EQ(plies_of(r, 1), (std::set<int>{2, 3}));
    EXPECT_EQ(r.failures[1].mode, DamageMode::matrix);

    // Then the 0 plies alone: Xt times their thickness, to the order of d.
    EXPECT_EQ(plies_of(r, r.event_count), (std::set<int>{1, 4}));
    EXPECT_EQ(r.ending, ProgressiveResult::Ending::every_ply_failed);
    EXPECT_NEAR(r.last_ply_factor, 1500e6 * 2 * t, 1500e6 * 2 * t * 1e-4);
    EXPECT_EQ(r.first_fiber_factor, r.last_ply_factor);
}

TEST(Progressive, QuasiIsotropicFailsNinetyThenFortyFiveThenZero) {
    const AnalysisCase quasi = testing::make_case({0, 45, -45, 90, 90, -45, 45, 0});
    for (const FailureCriterion criterion : ALL_CRITERIA) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        const ProgressiveResult r = failure::progressive_failure(quasi, criterion, along(1), {});
        const int ninety = std::min(event_of_ply(r, 4), event_of_ply(r, 5));
        const int forty_five = std::min({event_of_ply(r, 2), event_of_ply(r, 3), event_of_ply(r, 6), event_of_ply(r, 7)});
        const int zero = std::min(event_of_ply(r, 1), event_of_ply(r, 8));
        EXPECT_EQ(ninety, 1);
        EXPECT_LT(ninety, forty_five);
        EXPECT_LT(forty_five, zero);
        // The applied factor never goes down; the fibers of the 0 plies end it.
        for (int event = 2; event <= r.event_count; ++event)
            EXPECT_GE(r.events[event].factor, r.events[event - 1].factor);
        EXPECT_GT(r.last_ply_factor, 1.5f * r.first_ply_factor);
        EXPECT_EQ(r.first_fiber_factor, r.last_ply_factor);
    }
}

TEST(Progressive, TheFirstEventIsFirstPlyFailureBitForBit) {
    AnalysisCase hybrid = testing::make_case({testing::carbon_epoxy(), testing::glass_epoxy()},
                                             {testing::carbon_epoxy_strengths(), testing::glass_epoxy_strengths()},
                                             {{1, 0.0f}, {2, 45.0f}, {1, -30.0f}, {2, 90.0f}, {1, 15.0f}});
    testing::set_environment(hybrid, 120.0f, 20.0f, 0.3f);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(hybrid);
    const LoadVector loads[] = {along(1, 1000.0f), along(2, -300.0f), along(4, 2.5f),
                                LoadVector{{1000.0f, -500.0f, 200.0f, 0.5f, -0.2f, 0.1f}}};
    for (const LoadVector& load : loads) {
        for (const FailureCriterion criterion : ALL_CRITERIA) {
            AnalysisCase dialogue = hybrid;
            dialogue.criterion = criterion;
            dialogue.unit_loads = load;
            const model::FirstPlyResult first = failure::first_ply_failure(dialogue, stiffness);
            const ProgressiveResult r = failure::progressive_failure(hybrid, criterion, load, {});
            EXPECT_EQ(r.first_ply_factor, first.at_unit_loads.factor);
            EXPECT_GE(r.last_ply_factor, r.first_ply_factor);
        }
    }
}

// A criterion that names modes says what fails: maximum strain fails a glass
// ply under fiber compression by its transverse tensile strain, a matrix
// failure, and the fibers break only at Xc; maximum stress breaks them at
// once.
TEST(Progressive, ACriterionsModeSaysWhetherFibersOrMatrixFail) {
    const AnalysisCase ud = testing::make_case({0, 0, 0, 0}, testing::glass_epoxy(), testing::glass_epoxy_strengths());
    const double h = 4.0 * static_cast<double>(testing::glass_epoxy().thickness);
    const FailureCriterion maximum_strain = *criteria::criterion_named("max-strain");
    const ProgressiveResult strain = failure::progressive_failure(ud, maximum_strain, along(1, -1.0f), {});
    ASSERT_EQ(strain.event_count, 2);
    EXPECT_EQ(strain.failures[1].mode, DamageMode::matrix);
    EXPECT_EQ(strain.failures[strain.events[2].first_failure].mode, DamageMode::fiber);
    EXPECT_LT(strain.first_ply_factor, 0.95f * strain.last_ply_factor);
    EXPECT_NEAR(strain.last_ply_factor, 610e6 * h, 610e6 * h * 1e-5);

    const ProgressiveResult stress =
        failure::progressive_failure(ud, FailureCriterion::maximum_stress, along(1, -1.0f), {});
    ASSERT_EQ(stress.event_count, 1);
    EXPECT_EQ(stress.failures[1].mode, DamageMode::fiber);
    // The fibers break at Xc either way; the matrix-cracked laminate's refined
    // strains may differ from the intact one's in the last bits.
    EXPECT_FLOAT_EQ(stress.last_ply_factor, strain.last_ply_factor);
}

TEST(Progressive, AResidualFailureIsAnEventAtZeroLoad) {
    // Cooled by 1000 degrees, every ply of a cross-ply cracks across its fibers.
    AnalysisCase cracked = testing::make_case({0, 90, 90, 0});
    testing::set_environment(cracked, 1000.0f, 0.0f, 0.0f);
    const ProgressiveResult r = failure::progressive_failure(cracked, FailureCriterion::tsai_wu, along(1), {});
    EXPECT_EQ(r.first_ply_factor, 0.0f);
    EXPECT_EQ(plies_of(r, 1), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.failures[1].mode, DamageMode::matrix);
    // The 0 plies' fibers still carry Nxx.
    EXPECT_GT(r.last_ply_factor, 0.0f);
    EXPECT_EQ(r.first_fiber_factor, r.last_ply_factor);
}

// A degraded laminate is singular when double precision can no longer solve
// it: the condition number of its [ABD], scaled to a unit diagonal, beyond
// SINGULAR_CONDITION. Under Nxx a [±45]s net of fibers whose matrix is a
// thousand times softer than they are cracks its plies; it then resists the
// strain exx = -eyy only by d times its matrix, so its condition number grows
// as 1/d: about 3e11 at d = 1e-9, where the compliance along Nxx ends the
// run, and 3.5e14 at d = 1e-12, where the cracked laminate is singular.
TEST(Progressive, ADegradedLaminateIsSingularWhenItsConditionIsBeyondDouble) {
    model::Material tow = testing::carbon_epoxy();
    tow.e22 = tow.e11 / 1000.0f;
    tow.g12 = tow.e11 / 1000.0f;
    const AnalysisCase net = testing::make_case({45, -45, -45, 45}, tow);
    struct Run {
        float d;
        ProgressiveResult::Ending ending;
    };
    for (const Run run : {Run{1e-9f, ProgressiveResult::Ending::compliance},
                          Run{1e-12f, ProgressiveResult::Ending::singular}}) {
        SCOPED_TRACE(run.d);
        const ProgressiveSettings settings{model::DegradationScheme::mode_aware, run.d};
        const ProgressiveResult r = failure::progressive_failure(net, FailureCriterion::tsai_wu, along(1), settings);
        EXPECT_EQ(r.ending, run.ending);
        // Every ply cracked, at one factor; no fiber broken.
        std::set<int> cracked_plies;
        for (int event = 1; event <= r.event_count; ++event) {
            EXPECT_EQ(r.events[event].factor, r.first_ply_factor);
            for (const int ply : plies_of(r, event)) cracked_plies.insert(ply);
        }
        EXPECT_EQ(cracked_plies, (std::set<int>{1, 2, 3, 4}));
        EXPECT_EQ(r.first_fiber_factor, model::NO_FAILURE_FACTOR);

        mechanics::PlyModulusFactors cracked{};
        for (int ply = 1; ply <= 4; ++ply) cracked[ply] = {1.0f, run.d, run.d};
        const auto degraded = mechanics::laminate_stiffness<double>(net, cracked);
        const double condition = mechanics::scaled_condition_number(degraded.abd, degraded.abd_inverse);
        const bool singular = run.ending == ProgressiveResult::Ending::singular;
        EXPECT_EQ(condition > model::SINGULAR_CONDITION, singular) << condition;
        // A singular laminate leaves no strains after its event.
        EXPECT_EQ(std::isnan(r.events[r.event_count].after[1]), singular);
    }
}

}  // namespace
}  // namespace velmora

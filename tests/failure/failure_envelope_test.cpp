// Mode 2 on cases built in code: the half-axis runs, the directions aimed at
// the diamond they span, the failure named for each point, and residual
// failure on the half-axes and in the points.

#include "failure/criterion_run.hpp"
#include "failure/failure_envelope.hpp"
#include "mechanics/laminate_response.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using model::AnalysisCase;
using model::CriterionResult;
using model::EnvelopePoint;
using model::EnvelopeResult;
using model::FailureCriterion;
using model::FailureMode;
using testing::carbon_epoxy;
using testing::make_case;
using testing::set_environment;

EnvelopeResult envelope_of(const AnalysisCase& analysis) {
    return failure::failure_envelope(analysis, mechanics::laminate_stiffness(analysis));
}

// The criterion in one direction of the envelope's plane, composed here from
// the residual stresses and the stresses of the two loads alone.
CriterionResult direction_run(const AnalysisCase& analysis, float first_load, float second_load) {
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::LaminateResponse residual = mechanics::laminate_response(
        analysis.layup, stiffness, {}, mechanics::hygrothermal_loading(analysis.environment, stiffness));
    model::LoadVector loads{};
    loads[analysis.envelope.first] = first_load;
    loads[analysis.envelope.second] = second_load;
    const model::LaminateResponse mechanical =
        mechanics::laminate_response(analysis.layup, stiffness, loads, mechanics::NO_HYGROTHERMAL_LOADING);
    return failure::evaluate_criterion(
        analysis.criterion,
        {analysis.layup, analysis.material_tables(), mechanical.stresses_12, residual.stresses_12});
}

bool is_unset(const EnvelopePoint& point) {
    return point.first_value == 0.0f && point.second_value == 0.0f && !point.residual_failure &&
           point.failed_ply == 0 && point.failure_mode == FailureMode::none;
}

// Every point aims at its position on the diamond's edge: point k of an edge
// (j = k minus the edge's first point) at the start vertex plus j of the 500
// steps towards the next vertex. Measured in units of the edge's two axis
// factors, the share of the way to the next vertex is j / 500; a tenth of a
// step is allowed for the rounding of the walk. (In a very slender diamond
// the single-precision angle cannot resolve the first steps away from the
// far vertex, so the check is for diamonds of moderate shape.)
void expect_points_aim_at_the_diamond(const EnvelopeResult& envelope) {
    const model::AxisFactors& axis = envelope.axis;
    const struct {
        int first_point, last_point;
        float x_span, y_span;
        bool towards_second_axis;
    } edges[] = {{1, 500, axis.first_plus, axis.second_plus, true},
                 {501, 1000, axis.first_minus, axis.second_plus, false},
                 {1001, 1500, axis.first_minus, axis.second_minus, true},
                 {1501, model::ENVELOPE_POINTS, axis.first_plus, axis.second_minus, false}};
    for (const auto& edge : edges) {
        for (int k = edge.first_point; k <= edge.last_point; ++k) {
            const EnvelopePoint& point = envelope.points[k];
            const double u = std::fabs(static_cast<double>(point.first_value) / static_cast<double>(edge.x_span));
            const double v = std::fabs(static_cast<double>(point.second_value) / static_cast<double>(edge.y_span));
            const double share = edge.towards_second_axis ? v / (u + v) : u / (u + v);
            ASSERT_NEAR(share, (k - edge.first_point) / 500.0, 0.1 / 500.0) << "point " << k;
        }
    }
}

TEST(FailureEnvelope, AxisRunsAndPointOne) {
    AnalysisCase analysis = make_case({0, 90, 90, 0});
    set_environment(analysis, 120.0f, 20.0f, 0.25f);
    analysis.criterion = FailureCriterion::maximum_stress;
    analysis.envelope = {4, 1};  // Mxx, Nxx
    const EnvelopeResult envelope = envelope_of(analysis);
    ASSERT_EQ(envelope.status, EnvelopeResult::Status::found);

    const CriterionResult first_plus = direction_run(analysis, 1.0f, 0.0f);
    EXPECT_EQ(envelope.axis.first_plus, first_plus.factor);
    EXPECT_EQ(envelope.axis.first_minus, direction_run(analysis, -1.0f, 0.0f).factor);
    EXPECT_EQ(envelope.axis.second_plus, direction_run(analysis, 0.0f, 1.0f).factor);
    EXPECT_EQ(envelope.axis.second_minus, direction_run(analysis, 0.0f, -1.0f).factor);

    // Point 1 repeats the first axis run, +1 on Mxx.
    const EnvelopePoint& point1 = envelope.points[1];
    EXPECT_EQ(point1.first_value, first_plus.factor);
    EXPECT_EQ(point1.second_value, 0.0f);
    EXPECT_EQ(point1.failed_ply, first_plus.ply);
    EXPECT_EQ(point1.failure_mode, first_plus.mode);
    EXPECT_FALSE(point1.residual_failure);

    // Under the maximum stress criterion every direction names a ply and
    // its failure type.
    for (int k = 1; k <= model::ENVELOPE_POINTS; ++k) {
        const EnvelopePoint& point = envelope.points[k];
        ASSERT_TRUE(point.failed_ply >= 1 && point.failed_ply <= 4) << "point " << k << ": " << point.failed_ply;
        ASSERT_NE(point.failure_mode, FailureMode::none) << "point " << k;
        ASSERT_FALSE(point.residual_failure) << "point " << k;
    }
}

TEST(FailureEnvelope, EqualAxisFactorsTraceTheDiamondCorners) {
    // A cross-ply with equal strengths in tension and compression under Nxx
    // and Nyy fails at the same load F along all four half-axes.
    AnalysisCase analysis =
        make_case({0, 90, 90, 0}, carbon_epoxy(), {1500.0e6f, 1500.0e6f, 40.0e6f, 40.0e6f, 68.0e6f});
    analysis.criterion = FailureCriterion::tsai_wu;
    analysis.envelope = {1, 2};
    const EnvelopeResult envelope = envelope_of(analysis);
    ASSERT_EQ(envelope.status, EnvelopeResult::Status::found);

    const float f = envelope.points[1].first_value;
    ASSERT_GT(f, 1.0e4f);
    EXPECT_EQ(envelope.axis.first_plus, f);
    EXPECT_EQ(envelope.axis.first_minus, f);
    EXPECT_EQ(envelope.axis.second_plus, f);
    EXPECT_EQ(envelope.axis.second_minus, f);
    const struct {
        int point;
        float first, second;
    } corners[] = {{1, f, 0}, {501, 0, f}, {1001, -f, 0}, {1501, 0, -f}, {2001, f, 0}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.point);
        const EnvelopePoint& point = envelope.points[corner.point];
        EXPECT_NEAR(point.first_value, corner.first, 2.0e-3f * f);
        EXPECT_NEAR(point.second_value, corner.second, 2.0e-3f * f);
    }
    // Every point lies in the quadrant of its edge.
    for (int k = 2; k <= 2000; ++k) {
        if (k == 501 || k == 1001 || k == 1501) continue;
        const EnvelopePoint& point = envelope.points[k];
        const bool first_positive = k < 501 || k > 1501;
        const bool second_positive = k < 1001;
        EXPECT_EQ(point.first_value >= 0, first_positive) << k;
        EXPECT_EQ(point.second_value >= 0, second_positive) << k;
    }
    expect_points_aim_at_the_diamond(envelope);
}

TEST(FailureEnvelope, EachEdgeAimsWithItsOwnAxisFactors) {
    // An unbalanced [0/45]s under Nxx and Nxy, with unequal tensile and
    // compressive strengths: the four half-axis factors all differ, so each
    // edge must use its own steps and carry over the right one from the edge
    // before. After 250 steps of an edge the walk stands at the middle of that
    // edge, and point 251 of the edge points there.
    AnalysisCase analysis =
        make_case({0, 45, 45, 0}, carbon_epoxy(), {1500.0e6f, 1200.0e6f, 40.0e6f, 246.0e6f, 68.0e6f});
    set_environment(analysis, 0.0f, -80.0f, 0.0f);
    analysis.criterion = FailureCriterion::maximum_stress;
    analysis.envelope = {1, 3};
    const float first_plus = direction_run(analysis, 1.0f, 0.0f).factor;
    const float first_minus = direction_run(analysis, -1.0f, 0.0f).factor;
    const float second_plus = direction_run(analysis, 0.0f, 1.0f).factor;
    const float second_minus = direction_run(analysis, 0.0f, -1.0f).factor;
    ASSERT_GT(std::fabs(first_plus / first_minus - 1.0f), 0.05f);
    ASSERT_GT(std::fabs(second_plus / second_minus - 1.0f), 0.05f);

    const EnvelopeResult envelope = envelope_of(analysis);
    ASSERT_EQ(envelope.status, EnvelopeResult::Status::found);
    EXPECT_EQ(envelope.axis.first_plus, first_plus);
    EXPECT_EQ(envelope.axis.first_minus, first_minus);
    EXPECT_EQ(envelope.axis.second_plus, second_plus);
    EXPECT_EQ(envelope.axis.second_minus, second_minus);
    const struct {
        int point;
        float towards_first, towards_second;
    } middles[] = {{251, first_plus, second_plus},
                   {751, -first_minus, second_plus},
                   {1251, -first_minus, -second_minus},
                   {1751, first_plus, -second_minus}};
    for (const auto& middle : middles) {
        SCOPED_TRACE(middle.point);
        const EnvelopePoint& point = envelope.points[middle.point];
        const float first = point.first_value, second = point.second_value;
        EXPECT_GT(first * middle.towards_first, 0.0f);
        EXPECT_NEAR(second / first, middle.towards_second / middle.towards_first,
                    1.0e-4f * std::fabs(middle.towards_second / middle.towards_first));
    }
    expect_points_aim_at_the_diamond(envelope);
}

TEST(FailureEnvelope, FactorsBeyondAnyBoundAreTakenAsTheyAre) {
    // A cross-ply whose strengths in compression and shear are so high that
    // under biaxial compression of Nxx and Nyy the factors reach 1e26: they
    // are true factors, and each such direction names its own failing ply.
    AnalysisCase analysis =
        make_case({0, 90, 90, 0}, carbon_epoxy(), {1500.0e6f, 1.0e30f, 40.0e6f, 1.0e30f, 1.0e30f});
    analysis.criterion = FailureCriterion::maximum_stress;
    analysis.envelope = {1, 2};
    const EnvelopeResult envelope = envelope_of(analysis);
    ASSERT_EQ(envelope.status, EnvelopeResult::Status::found);

    int beyond_1e20 = 0;
    for (int k = 1; k <= model::ENVELOPE_POINTS; ++k) {
        const EnvelopePoint& point = envelope.points[k];
        ASSERT_TRUE(std::isfinite(point.first_value) && std::isfinite(point.second_value)) << "point " << k;
        ASSERT_NE(point.failed_ply, 0) << "point " << k;
        ASSERT_NE(point.failure_mode, model::FailureMode::none) << "point " << k;
        if (std::fabs(point.first_value) < 1.0e20f && std::fabs(point.second_value) < 1.0e20f) continue;
        ++beyond_1e20;
        EXPECT_TRUE(point.first_value < 0.0f && point.second_value < 0.0f) << "point " << k;
    }
    // The premise: a run of directions in the third quadrant fails only far out.
    EXPECT_GT(beyond_1e20, 100);
}

TEST(FailureEnvelope, DirectionInWhichNoPlyFailsLeavesNoEnvelope) {
    // Compressive and shear strengths at the top of single precision on a
    // laminate 40 m thick: under biaxial compression every factor overflows,
    // so in the third quadrant no face fails at any factor.
    model::Material material = carbon_epoxy();
    material.thickness = 10.0f;
    AnalysisCase analysis = make_case({0, 90, 90, 0}, material, {1500.0e6f, 3.0e38f, 40.0e6f, 3.0e38f, 3.0e38f});
    analysis.criterion = FailureCriterion::maximum_stress;
    analysis.envelope = {1, 2};
    const EnvelopeResult envelope = envelope_of(analysis);
    EXPECT_EQ(envelope.status, EnvelopeResult::Status::unanalysable);
    const std::string& cause = envelope.unanalysable_cause;
    EXPECT_EQ(cause.rfind("no ply fails in load direction 10", 0), 0u) << cause;
    const std::string ending = " of the failure envelope, whatever the load factor";
    ASSERT_GE(cause.size(), ending.size());
    EXPECT_EQ(cause.substr(cause.size() - ending.size()), ending) << cause;
}

// Strengths of zero and no temperature change: every half-axis fails at zero
// load, so the walk along the first edge stays at the origin and aims
// nowhere. That is said in words, not as stresses that are not finite.
TEST(FailureEnvelope, WalkThatStaysAtTheOriginLeavesNoEnvelope) {
    AnalysisCase analysis = make_case({0, 90, 90, 0}, carbon_epoxy(), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    set_environment(analysis, 20.0f, 20.0f, 0.0f);
    analysis.criterion = FailureCriterion::maximum_stress;
    analysis.envelope = {1, 4};
    const EnvelopeResult envelope = envelope_of(analysis);
    EXPECT_EQ(envelope.status, EnvelopeResult::Status::unanalysable);
    EXPECT_EQ(envelope.unanalysable_cause,
              "the load directions between +Nxx and +Mxx cannot be formed: the failure loads on both half-axes "
              "are zero");
}

TEST(FailureEnvelope, ResidualFailureInAPointRunIsRecorded) {
    // One ply of unit thickness with fibers weak against the transverse
    // strength (Y > 2X): Tsai-Hill has no real root for stress ratios
    // s22 / s11 between about 1 and 99, which only diagonal directions of
    // Nxx and Nyy reach; the axis runs give the factors 10 and 100.
    model::Material material = carbon_epoxy();
    material.thickness = 1.0f;
    AnalysisCase analysis = make_case({0}, material, {10.0f, 10.0f, 100.0f, 100.0f, 1000.0f});
    analysis.criterion = FailureCriterion::tsai_hill;
    analysis.envelope = {1, 2};
    const EnvelopeResult envelope = envelope_of(analysis);
    ASSERT_EQ(envelope.status, EnvelopeResult::Status::found);

    EXPECT_FLOAT_EQ(envelope.points[1].first_value, 10.0f);
    EXPECT_EQ(envelope.points[1].failed_ply, 1);
    EXPECT_FALSE(envelope.points[1].residual_failure);
    int residual_failures = 0;
    for (const EnvelopePoint& point : envelope.points) {
        if (!point.residual_failure) continue;
        ++residual_failures;
        EXPECT_EQ(point.failed_ply, 1);
        // The failing face is the first one met: no factor was found before
        // it, so the direction fails at zero load.
        EXPECT_EQ(point.first_value, 0.0f);
        EXPECT_EQ(point.second_value, 0.0f);
    }
    EXPECT_GT(residual_failures, 0);
    EXPECT_TRUE(envelope.points[251].residual_failure);
}

TEST(FailureEnvelope, ResidualFailureOnAHalfAxisLeavesNoPoints) {
    struct Case {
        const char* name;
        AnalysisCase analysis;
        int failing_run;  // 1 to 4: +first, -first, +second, -second
    };
    std::vector<Case> cases;
    // A cure drop of 1000 degrees cracks the cross-ply before any load,
    // under every criterion.
    for (const FailureCriterion criterion : testing::every_criterion()) {
        AnalysisCase analysis = make_case({0, 90, 90, 0});
        set_environment(analysis, 500.0f, -500.0f, 0.0f);
        analysis.criterion = criterion;
        analysis.envelope = {1, 6};
        cases.push_back({"cure drop", analysis, 1});
    }
    // One ply of weak fibers (Y > 2X on the side of the load) under
    // Tsai-Hill: no real root where s22 / s11 lies between about 1 and 99,
    // which a 60-degree ply reaches under Nxx and a 30-degree ply under Nyy.
    // X+ above Y / 2 confines it to compression: the residual failure then
    // comes on exactly one of the four half-axis runs.
    const struct {
        const char* name;
        float degrees;
        model::Strengths strengths;
        int failing_run;
    } single_plies[] = {
        {"60 degrees, weak fibers: +Nxx", 60.0f, {10.0f, 10.0f, 100.0f, 100.0f, 1000.0f}, 1},
        {"60 degrees, weak in compression: -Nxx", 60.0f, {100.0f, 10.0f, 100.0f, 100.0f, 1000.0f}, 2},
        {"30 degrees, weak fibers: +Nyy", 30.0f, {10.0f, 10.0f, 100.0f, 100.0f, 1000.0f}, 3},
        {"30 degrees, weak in compression: -Nyy", 30.0f, {100.0f, 10.0f, 100.0f, 100.0f, 1000.0f}, 4},
    };
    for (const auto& ply : single_plies) {
        model::Material material = carbon_epoxy();
        material.thickness = 1.0f;
        AnalysisCase analysis = make_case({ply.degrees}, material, ply.strengths);
        analysis.criterion = FailureCriterion::tsai_hill;
        analysis.envelope = {1, 2};
        cases.push_back({ply.name, analysis, ply.failing_run});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", criterion " + testing::criterion_name(c.analysis.criterion));
        // The premise: the half-axis runs before the failing one fail a ply
        // under load.
        const float runs[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
        for (int run = 1; run <= c.failing_run; ++run) {
            const auto& loads = runs[run - 1];
            EXPECT_EQ(direction_run(c.analysis, loads[0], loads[1]).outcome,
                      run == c.failing_run ? CriterionResult::Outcome::residual_failure
                                           : CriterionResult::Outcome::ply_fails)
                << "half-axis run " << run;
        }
        const EnvelopeResult envelope = envelope_of(c.analysis);
        EXPECT_EQ(envelope.status, EnvelopeResult::Status::residual_failure);
        for (int k = 1; k <= model::ENVELOPE_POINTS; ++k) ASSERT_TRUE(is_unset(envelope.points[k])) << "point " << k;
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The bits of a point, so that -0 and 0, or two NaNs, are told apart.
std::vector<std::uint32_t> point_bits(const model::EnvelopeResult& envelope) {
    std::vector<std::uint32_t> bits;
    for (const model::EnvelopePoint& point : envelope.points) {
        bits.push_back(std::bit_cast<std::uint32_t>(point.first_value));
        bits.push_back(std::bit_cast<std::uint32_t>(point.second_value));
        bits.push_back(static_cast<std::uint32_t>(point.failed_ply));
        bits.push_back(static_cast<std::uint32_t>(point.failure_mode.number));
        bits.push_back(point.residual_failure ? 1u : 0u);
    }
    return bits;
}

// The directions shared out over several threads give the envelope of one
// thread bit for bit: every point in its place, and for an envelope that
// cannot be analysed the same cause, naming the first direction in point
// order that cannot be, whichever thread met it first.
TEST(FailureEnvelope, ThreadsChangeNoPointAndNoCause) {
    std::vector<std::pair<std::string, model::AnalysisCase>> cases;
    for (const model::FailureCriterion criterion : testing::every_criterion()) {
        model::AnalysisCase analysis = testing::make_case({0, 45, -45, 90, 90, -45, 45, 0});
        testing::set_environment(analysis, 177.0f, 21.0f, 0.5f);
        analysis.criterion = criterion;
        analysis.envelope = {1, 4};
        cases.emplace_back("quasi-isotropic", analysis);
    }
    {
        // Directions of residual failure among the others (Tsai-Hill without a real root).
        model::Material material = testing::carbon_epoxy();
        material.thickness = 1.0f;
        model::AnalysisCase analysis = testing::make_case({0}, material, {10.0f, 10.0f, 100.0f, 100.0f, 1000.0f});
        analysis.criterion = model::FailureCriterion::tsai_hill;
        analysis.envelope = {1, 2};
        cases.emplace_back("residual points", analysis);
    }
    {
        // No ply fails in a run of directions of the third quadrant.
        model::Material material = testing::carbon_epoxy();
        material.thickness = 10.0f;
        model::AnalysisCase analysis =
            testing::make_case({0, 90, 90, 0}, material, {1500.0e6f, 3.0e38f, 40.0e6f, 3.0e38f, 3.0e38f});
        analysis.criterion = model::FailureCriterion::maximum_stress;
        analysis.envelope = {1, 2};
        cases.emplace_back("no ply fails", analysis);
    }
    {
        // The walk stays at the origin.
        model::AnalysisCase analysis =
            testing::make_case({0, 90, 90, 0}, testing::carbon_epoxy(), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        testing::set_environment(analysis, 20.0f, 20.0f, 0.0f);
        analysis.criterion = model::FailureCriterion::maximum_stress;
        analysis.envelope = {1, 4};
        cases.emplace_back("walk at the origin", analysis);
    }
    parallel::WorkPool two(2);
    parallel::WorkPool three(3);
    for (const auto& [name, analysis] : cases) {
        SCOPED_TRACE(name);
        const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
        const model::EnvelopeResult alone = failure::failure_envelope(analysis, stiffness);
        for (parallel::WorkPool* pool : {&two, &three}) {
            SCOPED_TRACE(pool->threads());
            for (int repeat = 0; repeat < 3; ++repeat) {
                const model::EnvelopeResult shared = failure::failure_envelope(analysis, stiffness, *pool);
                ASSERT_EQ(shared.status, alone.status);
                EXPECT_EQ(shared.unanalysable_cause, alone.unanalysable_cause);
                using Bits = std::array<std::uint32_t, 4>;
                EXPECT_EQ(std::bit_cast<Bits>(shared.axis), std::bit_cast<Bits>(alone.axis));
                EXPECT_EQ(point_bits(shared), point_bits(alone));
            }
        }
    }
}

}  // namespace
}  // namespace velmora

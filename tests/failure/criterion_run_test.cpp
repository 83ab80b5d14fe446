// The factor of every ply face under each criterion, and the faces that fail
// first: on laminates built in code, checked against the criterion runs, and
// on face factors and stresses filled in by hand.

#include "criteria/maximum_stress.hpp"
#include "failure/criterion_run.hpp"
#include "mechanics/laminate_response.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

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
using model::FailureCriterion;
using model::FailureMode;
using model::NO_FAILURE_FACTOR;
using testing::make_case;
using testing::set_environment;

using model::FaceKind;
using model::FaceResult;
using testing::every_criterion;

// The stresses of a case's unit loads and of its temperature and moisture
// change, as the first-ply failure run judges them.
struct LaminateStresses {
    AnalysisCase analysis;
    model::LaminateResponse unit{};
    model::LaminateResponse residual{};

    explicit LaminateStresses(AnalysisCase a) : analysis(std::move(a)) {
        const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
        unit = mechanics::laminate_response(analysis.layup, stiffness, analysis.unit_loads,
                                            mechanics::NO_HYGROTHERMAL_LOADING);
        residual = mechanics::laminate_response(analysis.layup, stiffness, model::LoadVector{},
                                                mechanics::hygrothermal_loading(analysis.environment, stiffness));
    }
    failure::CriterionInput input() const {
        return {analysis.layup, analysis.material_tables(), unit.stresses_12, residual.stresses_12};
    }
};

AnalysisCase loaded(AnalysisCase analysis, std::vector<std::pair<int, float>> loads, float service_temperature,
                    float moisture = 0.0f) {
    for (const auto& [i, value] : loads) analysis.unit_loads[i] = value;
    set_environment(analysis, 20.0f, service_temperature, moisture);
    return analysis;
}

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Each criterion's smallest face factor is its run's factor to the bit, and
// the first face to give it (in ply and face order) is the run's face.
TEST(FailureFaceFactors, SmallestFaceFactorIsTheCriterionsFactor) {
    using testing::carbon_epoxy;
    using testing::carbon_epoxy_strengths;
    using testing::glass_epoxy;
    using testing::glass_epoxy_strengths;
    const struct {
        std::string name;
        AnalysisCase analysis;
    } cases[] = {
        {"cross-ply, tension, cooled", loaded(make_case({0, 90, 90, 0}), {{1, 1.0e5f}}, -130.0f)},
        {"quasi-isotropic, shear and bending, cooled and wet",
         loaded(make_case({0, 45, -45, 90, 90, -45, 45, 0}), {{3, 2.0e4f}, {4, 5.0f}}, -100.0f, 0.5f)},
        {"unsymmetric angle-ply, compression", loaded(make_case({30, -30, 60, 10}), {{1, -1.0e5f}, {2, -3.0e4f}}, -60.0f)},
        {"two materials, twisting", loaded(make_case({carbon_epoxy(), glass_epoxy()},
                                                      {carbon_epoxy_strengths(), glass_epoxy_strengths()},
                                                      {{1, 0}, {2, 45}, {2, -45}, {1, 90}}),
                                            {{6, 3.0f}, {2, 1.0e4f}}, -80.0f)},
    };
    for (const auto& c : cases) {
        const LaminateStresses stresses(c.analysis);
        for (const FailureCriterion criterion : every_criterion()) {
            SCOPED_TRACE(c.name + ", criterion " + testing::criterion_name(criterion));
            const CriterionResult run = failure::evaluate_criterion(criterion, stresses.input());
            ASSERT_EQ(run.outcome, CriterionResult::Outcome::ply_fails);
            const model::FaceResults factors = failure::run_criterion(criterion, stresses.input()).faces;
            ASSERT_EQ(factors.ply_count, c.analysis.layup.ply_count);

            FaceResult smallest{};
            int ply = 0;
            int face = 0;
            for (int p = 1; p <= factors.ply_count; ++p) {
                for (int f = 1; f <= 2; ++f) {
                    EXPECT_NE(factors.faces[p][f].kind, FaceKind::residual);
                    if (factors.faces[p][f].factor < smallest.factor) {
                        smallest = factors.faces[p][f];
                        ply = p;
                        face = f;
                    }
                }
            }
            EXPECT_EQ(bits(smallest.factor), bits(run.factor));
            EXPECT_EQ(ply, run.ply);
            EXPECT_EQ(face, run.face);
            EXPECT_EQ(smallest.mode, run.mode);

            const model::FailingFaces failing = failure::failing_faces(factors);
            EXPECT_FALSE(failing.residual_failure);
            EXPECT_EQ(bits(failing.minimum), bits(run.factor));
            ASSERT_GE(failing.count, 1);
            EXPECT_EQ(failing.faces[1].ply, run.ply);
            EXPECT_EQ(failing.faces[1].face, run.face);
            EXPECT_EQ(bits(failing.faces[1].result.factor), bits(run.factor));
            EXPECT_EQ(failing.faces[1].result.mode, run.mode);
        }
    }
}

// The two identical middle plies of a symmetric cross-ply fail together,
// however the last bits of their factors fall.
TEST(FailureFaceFactors, IdenticalMiddlePliesOfASymmetricLaminateBothFail) {
    const LaminateStresses stresses(loaded(make_case({0, 90, 90, 0}), {{1, 1.0e5f}, {2, 2.0e3f}}, -130.0f));
    for (const FailureCriterion criterion : every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        const model::FailingFaces failing =
            failure::failing_faces(failure::run_criterion(criterion, stresses.input()).faces);
        bool ply_fails[5] = {};
        for (int i = 1; i <= failing.count; ++i) ply_fails[failing.faces[i].ply] = true;
        EXPECT_FALSE(ply_fails[1]);
        EXPECT_TRUE(ply_fails[2]);
        EXPECT_TRUE(ply_fails[3]);
        EXPECT_FALSE(ply_fails[4]);
        if (criterion == FailureCriterion::maximum_stress) {
            for (int i = 1; i <= failing.count; ++i)
                EXPECT_EQ(failing.faces[i].result.mode, criteria::MaximumStress::MATRIX);
        }
    }
}

// Factors filled in by hand around a minimum of 2: the faces listed are
// those no more than 2e-5 above it, in ply and face order, each with its own
// factor and mode.
TEST(FailureFaceFactors, FailingFacesAreThoseWithinTheToleranceOfTheMinimum) {
    const double limit = 2.0 * (1.0 + model::FAILING_FACE_TOLERANCE);
    float inside = static_cast<float>(limit);
    if (static_cast<double>(inside) > limit) inside = std::nextafter(inside, 0.0f);
    const float outside = std::nextafter(inside, 3.0f);
    ASSERT_GT(static_cast<double>(outside), limit);

    constexpr FailureMode fiber = criteria::MaximumStress::FIBER;
    constexpr FailureMode matrix = criteria::MaximumStress::MATRIX;
    constexpr FailureMode shear = criteria::MaximumStress::SHEAR;
    model::FaceResults factors{};
    factors.ply_count = 4;
    factors.faces[1][1] = {FaceKind::fails, outside, fiber};
    factors.faces[1][2] = {FaceKind::none, NO_FAILURE_FACTOR, FailureMode::none};
    factors.faces[2][1] = {FaceKind::fails, inside, shear};
    factors.faces[2][2] = {FaceKind::fails, 2.0f, matrix};
    factors.faces[3][1] = {FaceKind::fails, std::nextafter(2.0f, 3.0f), matrix};
    factors.faces[3][2] = {FaceKind::fails, 2.5f, matrix};
    factors.faces[4][1] = {FaceKind::fails, 2.0f, fiber};
    factors.faces[4][2] = {FaceKind::none, std::nanf(""), FailureMode::none};
    factors.faces[5][1] = {FaceKind::fails, 1.0f, fiber};  // beyond the ply count

    const model::FailingFaces failing = failure::failing_faces(factors);
    EXPECT_FALSE(failing.residual_failure);
    EXPECT_EQ(failing.minimum, 2.0f);
    const model::FailingFace expected[] = {{2, 1, factors.faces[2][1]},
                                           {2, 2, factors.faces[2][2]},
                                           {3, 1, factors.faces[3][1]},
                                           {4, 1, factors.faces[4][1]}};
    ASSERT_EQ(failing.count, 4);
    for (int i = 1; i <= failing.count; ++i) {
        SCOPED_TRACE(i);
        const model::FailingFace& want = expected[i - 1];
        EXPECT_EQ(failing.faces[i].ply, want.ply);
        EXPECT_EQ(failing.faces[i].face, want.face);
        EXPECT_EQ(failing.faces[i].result, want.result);
    }

    // A minimum of zero lists only the faces at zero; no factor at all lists none.
    model::FaceResults at_zero{};
    at_zero.ply_count = 2;
    at_zero.faces[1][1] = {FaceKind::fails, 1.0e-30f, FailureMode::none};
    at_zero.faces[2][2] = {FaceKind::fails, 0.0f, FailureMode::none};
    const model::FailingFaces zero = failure::failing_faces(at_zero);
    ASSERT_EQ(zero.count, 1);
    EXPECT_EQ(zero.faces[1].ply, 2);
    EXPECT_EQ(zero.faces[1].face, 2);

    model::FaceResults none{};
    none.ply_count = 3;
    const model::FailingFaces nothing = failure::failing_faces(none);
    EXPECT_EQ(nothing.count, 0);
    EXPECT_FALSE(nothing.residual_failure);
    EXPECT_EQ(nothing.minimum, NO_FAILURE_FACTOR);
}

// Residual stresses filled in by hand (strengths X+ 1000, X- 800, Y+ 50,
// Y- 200, S 70) fail ply 1 face 2 and ply 3 face 1: the criterion run stops
// at the first, the face factors flag both and still give ply 2 its factor,
// and the failing faces are exactly the two.
TEST(FailureFaceFactors, ResidualFailureFlagsEveryFaceItFails) {
    model::Layup layup{};
    layup.ply_count = 3;
    for (model::Ply& ply : layup.plies) ply.material = 1;
    model::MaterialTable elastic{};
    elastic[1] = testing::carbon_epoxy();
    model::StrengthTable strengths{};
    strengths[1] = {1000.0f, 800.0f, 50.0f, 200.0f, 70.0f};
    const model::ParameterTable parameters{};
    model::FaceStresses mechanical{};
    model::FaceStresses residual{};
    for (int ply = 1; ply <= 3; ++ply)
        for (int face = 1; face <= 2; ++face) mechanical[ply][face] = model::Triple{{0.0f, 10.0f, 0.0f}};
    residual[1][2] = model::Triple{{0.0f, 60.0f, 0.0f}};
    residual[3][1] = model::Triple{{0.0f, 0.0f, -80.0f}};
    const failure::CriterionInput input{layup, {elastic, strengths, parameters}, mechanical, residual};

    for (const FailureCriterion criterion : every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        const CriterionResult run = failure::evaluate_criterion(criterion, input);
        ASSERT_EQ(run.outcome, CriterionResult::Outcome::residual_failure);
        EXPECT_EQ(run.ply, 1);
        EXPECT_EQ(run.face, 2);

        const model::FaceResults factors = failure::run_criterion(criterion, input).faces;
        for (int ply = 1; ply <= 3; ++ply) {
            for (int face = 1; face <= 2; ++face) {
                SCOPED_TRACE(std::to_string(ply) + "/" + std::to_string(face));
                const bool fails = (ply == 1 && face == 2) || (ply == 3 && face == 1);
                EXPECT_EQ(factors.faces[ply][face].kind == FaceKind::residual, fails);
                if (fails) {
                    EXPECT_EQ(factors.faces[ply][face].factor, NO_FAILURE_FACTOR);
                } else {
                    EXPECT_NEAR(factors.faces[ply][face].factor, 5.0f, 1.0e-5f);  // Y+ 50 / 10
                }
            }
        }

        const model::FailingFaces failing = failure::failing_faces(factors);
        EXPECT_TRUE(failing.residual_failure);
        EXPECT_EQ(failing.minimum, NO_FAILURE_FACTOR);
        ASSERT_EQ(failing.count, 2);
        EXPECT_EQ(failing.faces[1].ply, 1);
        EXPECT_EQ(failing.faces[1].face, 2);
        EXPECT_EQ(failing.faces[2].ply, 3);
        EXPECT_EQ(failing.faces[2].face, 1);
    }
}

// A cure drop of 1000 degrees fails every face of the cross-ply: all eight
// are listed, the first being the face the run names.
TEST(FailureFaceFactors, ResidualFailureOfTheWholeLaminateListsEveryFace) {
    AnalysisCase analysis = make_case({0, 90, 90, 0});
    analysis.unit_loads[1] = 1.0f;
    set_environment(analysis, 500.0f, -500.0f, 0.0f);
    const LaminateStresses stresses(analysis);
    for (const FailureCriterion criterion : every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        const CriterionResult run = failure::evaluate_criterion(criterion, stresses.input());
        const model::FailingFaces failing =
            failure::failing_faces(failure::run_criterion(criterion, stresses.input()).faces);
        EXPECT_TRUE(failing.residual_failure);
        ASSERT_EQ(failing.count, 8);
        EXPECT_EQ(failing.faces[1].ply, run.ply);
        EXPECT_EQ(failing.faces[1].face, run.face);
    }
}

}  // namespace
}  // namespace velmora

// The criteria on real laminates, through the first-ply failure run,
// checked against classical lamination theory and the criteria worked out
// independently in double precision.

#include "criteria/maximum_stress.hpp"
#include "failure/criterion_run.hpp"
#include "failure/first_ply_failure.hpp"
#include "mechanics/laminate_response.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace velmora {
namespace {

using model::AnalysisCase;
using model::CriterionResult;
using model::FailureCriterion;
using model::FailureMode;
using testing::carbon_epoxy;
using testing::carbon_epoxy_strengths;
using testing::glass_epoxy;
using testing::glass_epoxy_strengths;
using testing::make_case;
using testing::set_environment;


// First-ply failure of the case under a unit load on one resultant.
model::FirstPlyResult under_unit_load(AnalysisCase analysis, FailureCriterion criterion, int resultant,
                                      float load = 1.0f) {
    analysis.criterion = criterion;
    analysis.unit_loads = {};
    analysis.unit_loads[resultant] = load;
    return failure::first_ply_failure(analysis, mechanics::laminate_stiffness(analysis));
}

// ---- cross-ply by hand ----------------------------------------------------

// [0/90]s under Nxx: the in-plane stiffness of a cross-ply, done by hand in
// double. Returns the transverse stress of a 90-degree ply per unit Nxx and,
// for a temperature change dt, its residual transverse stress.
struct CrossPlyHand {
    double sig22_per_nxx;
    double residual_sig22;
};

CrossPlyHand cross_ply_by_hand(const model::Material& m, double dt) {
    const double e1 = m.e11, e2 = m.e22, v12 = m.nu12, t = m.thickness;
    const double den = 1.0 - v12 * v12 * e2 / e1;
    const double q11 = e1 / den, q22 = e2 / den, q12 = v12 * e2 / den;
    // Two 0-degree and two 90-degree plies: A11 = A22, A12 from Q12.
    const double a11 = 2.0 * t * (q11 + q22), a12 = 4.0 * t * q12;
    const double det = a11 * a11 - a12 * a12;
    const double ex = a11 / det, ey = -a12 / det;
    // 90-degree ply: x is its transverse direction.
    const double sig22_per_nxx = q22 * ex + q12 * ey;
    // Thermal resultants: the two ply kinds have (alpha1, alpha2) and
    // (alpha2, alpha1) along (x, y); with A11 = A22 the laminate strain is
    // equal in x and y.
    const double a1 = m.alpha11, a2 = m.alpha22;
    const double nt = 2.0 * t * dt * ((q11 * a1 + q12 * a2) + (q22 * a2 + q12 * a1));
    const double e0 = nt / (a11 + a12);
    const double residual = q22 * (e0 - a2 * dt) + q12 * (e0 - a1 * dt);
    return {sig22_per_nxx, residual};
}

TEST(FailureLaminate, CrossPlyUnderNxxFailsInTransverseTensionOfA90DegreePly) {
    const double yt = carbon_epoxy_strengths().sig22_plus;
    for (const float service : {0.0f, -150.0f}) {
        SCOPED_TRACE(service);
        AnalysisCase analysis = make_case({0, 90, 90, 0});
        set_environment(analysis, 0.0f, service, 0.0f);
        const model::FirstPlyResult result = under_unit_load(analysis, FailureCriterion::maximum_stress, 1);

        const CrossPlyHand hand = cross_ply_by_hand(carbon_epoxy(), static_cast<double>(service));
        const double expected = (yt - hand.residual_sig22) / hand.sig22_per_nxx;
        EXPECT_EQ(result.at_unit_loads.outcome, CriterionResult::Outcome::ply_fails);
        EXPECT_TRUE(result.at_unit_loads.ply == 2 || result.at_unit_loads.ply == 3) << result.at_unit_loads.ply;
        EXPECT_EQ(result.at_unit_loads.mode, criteria::MaximumStress::MATRIX);
        EXPECT_NEAR(result.at_unit_loads.factor, expected, 2.0e-5 * expected);
    }
    // The cure temperature drop leaves transverse tension in the 90-degree
    // plies and so lowers the failure load.
    EXPECT_GT(cross_ply_by_hand(carbon_epoxy(), -150.0).residual_sig22, 10.0e6);
}

TEST(FailureLaminate, CureDropLowersTheFirstPlyFailureLoad) {
    for (const FailureCriterion criterion : testing::every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        float factors[2] = {};
        int i = 0;
        for (const float service : {0.0f, -150.0f}) {
            AnalysisCase analysis = make_case({0, 90, 90, 0});
            set_environment(analysis, 0.0f, service, 0.0f);
            const CriterionResult result = under_unit_load(analysis, criterion, 1).at_unit_loads;
            EXPECT_TRUE(result.ply == 2 || result.ply == 3) << result.ply;
            factors[i++] = result.factor;
        }
        EXPECT_LT(factors[1], 0.8f * factors[0]);
    }
}

// Unit Mxx on a carbon/epoxy [0/90/0/90]s of 0.1 mm plies in SI units. The
// faces next to the mid-plane carry almost no stress, because z there is not
// exactly zero; their own factor is far above one million. A criterion that
// took such a factor (or one above a fixed limit) for failure before loading
// would call this sound laminate failed; every criterion must instead find
// the outer plies at a factor of a few hundred.
TEST(FailureLaminate, NearlyUnstressedMidPlaneFacesAreNoFalseAlarm) {
    model::Material material = carbon_epoxy();
    material.thickness = 0.1e-3f;
    const AnalysisCase analysis = make_case({0, 90, 0, 90, 90, 0, 90, 0}, material);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    ASSERT_NE(stiffness.z[5], 0.0f) << "the premise: the mid-plane interface is off zero";

    for (const FailureCriterion criterion : testing::every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        const model::FirstPlyResult result = under_unit_load(analysis, criterion, 4);
        const CriterionResult& failed = result.at_unit_loads;
        EXPECT_EQ(failed.outcome, CriterionResult::Outcome::ply_fails);
        EXPECT_TRUE(failed.ply == 1 || failed.ply == 8 || failed.ply == 2 || failed.ply == 7) << failed.ply;
        EXPECT_GT(failed.factor, 10.0f);
        EXPECT_LT(failed.factor, 1000.0f);
    }

    // The mid-plane face on its own: an ordinary, huge factor.
    model::LoadVector unit_mxx{};
    unit_mxx[4] = 1.0f;
    const model::LaminateResponse unit =
        mechanics::laminate_response(analysis.layup, stiffness, unit_mxx, mechanics::NO_HYGROTHERMAL_LOADING);
    model::FaceStresses only_mid_plane{};
    only_mid_plane[4][2] = unit.stresses_12[4][2];
    const model::FaceStresses no_residual{};
    const CriterionResult mid_plane =
        failure::evaluate_criterion(FailureCriterion::tsai_hill, {analysis.layup, analysis.material_tables(), only_mid_plane, no_residual});
    EXPECT_EQ(mid_plane.outcome, CriterionResult::Outcome::ply_fails);
    EXPECT_GT(mid_plane.factor, 1.0e6f);
    EXPECT_EQ(mid_plane.ply, 4);
    EXPECT_EQ(mid_plane.face, 2);
}

// ---- two materials --------------------------------------------------------

constexpr double NONE = std::numeric_limits<double>::infinity();

// The factor at which residual + factor x mechanical stress reaches the
// criterion at one face, worked out in double from the stresses.
struct FaceByHand {
    double factor = NONE;
    FailureMode mode = FailureMode::none;
};

// Maximum stress, one component: the stress reaches the strength on the side
// the mechanical stress pushes towards, r + R s = T or r + R s = -C.
double component_by_hand(double s, double r, double tensile, double compressive) {
    if (s > 0.0) return (tensile - r) / s;
    if (s < 0.0) return (-compressive - r) / s;
    return NONE;
}

// The quadratic criteria as the value of their failure function at a stress
// state; failure where the value reaches one.
double tsai_hill_value(const model::Strengths& strength, const model::Triple& mechanical, double sig1,
                       double sig2, double tau12) {
    // The strengths on the side of the mechanical stress.
    const double x = mechanical[1] < 0.0f ? strength.sig11_minus : strength.sig11_plus;
    const double y = mechanical[2] < 0.0f ? strength.sig22_minus : strength.sig22_plus;
    const double s = strength.sig12;
    return (sig1 / x) * (sig1 / x) - sig1 * sig2 / (x * x) + (sig2 / y) * (sig2 / y) + (tau12 / s) * (tau12 / s);
}

double tsai_wu_value(const model::Strengths& strength, double sig1, double sig2, double tau12) {
    const double xt = strength.sig11_plus, xc = strength.sig11_minus;
    const double yt = strength.sig22_plus, yc = strength.sig22_minus;
    const double s = strength.sig12;
    const double f11 = 1.0 / (xt * xc), f22 = 1.0 / (yt * yc);
    const double f12 = -0.5 * std::sqrt(f11 * f22);
    return (1.0 / xt - 1.0 / xc) * sig1 + (1.0 / yt - 1.0 / yc) * sig2 + f11 * sig1 * sig1 + f22 * sig2 * sig2 +
           tau12 * tau12 / (s * s) + 2.0 * f12 * sig1 * sig2;
}

FaceByHand face_by_hand(FailureCriterion criterion, const model::Strengths& strength, const model::Triple& mechanical,
                        const model::Triple& residual) {
    const double s1 = mechanical[1], s2 = mechanical[2], s12 = mechanical[3];
    const double r1 = residual[1], r2 = residual[2], r12 = residual[3];
    FaceByHand face;
    if (criterion == FailureCriterion::maximum_stress) {
        const double factors[3] = {component_by_hand(s1, r1, strength.sig11_plus, strength.sig11_minus),
                                   component_by_hand(s2, r2, strength.sig22_plus, strength.sig22_minus),
                                   component_by_hand(s12, r12, strength.sig12, strength.sig12)};
        const FailureMode modes[3] = {criteria::MaximumStress::FIBER, criteria::MaximumStress::MATRIX, criteria::MaximumStress::SHEAR};
        for (int i = 0; i < 3; ++i) {
            if (factors[i] < face.factor) face = {factors[i], modes[i]};
        }
        return face;
    }
    // The failure function along the load path is quadratic in the factor R:
    // its coefficients follow from its values at R = -1, 0 and 1.
    const auto value = [&](double factor) {
        const double sig1 = r1 + factor * s1, sig2 = r2 + factor * s2, tau12 = r12 + factor * s12;
        return criterion == FailureCriterion::tsai_hill ? tsai_hill_value(strength, mechanical, sig1, sig2, tau12)
                                                        : tsai_wu_value(strength, sig1, sig2, tau12);
    };
    const double at_zero = value(0.0), at_plus = value(1.0), at_minus = value(-1.0);
    const double a = (at_plus + at_minus) / 2.0 - at_zero;
    const double b = (at_plus - at_minus) / 2.0;
    const double c = at_zero - 1.0;
    // The premise of every case below: each face starts inside the failure
    // surface and leaves it under the load, so one root is positive.
    EXPECT_GT(a, 0.0);
    EXPECT_LT(c, 0.0);
    face.factor = (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
    return face;
}

// The first face to fail over the laminate (of equal factors the first met),
// and the smallest factor of every other face.
struct LaminateByHand {
    double factor = NONE;
    int ply = 0;
    int face = 0;
    FailureMode mode = FailureMode::none;
    double next_factor = NONE;
};

LaminateByHand laminate_by_hand(FailureCriterion criterion, const model::Layup& layup,
                                const std::function<const model::Strengths&(int ply)>& strength_of,
                                const model::FaceStresses& mechanical, const model::FaceStresses& residual) {
    LaminateByHand first;
    for (int ply = 1; ply <= layup.ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            const FaceByHand f = face_by_hand(criterion, strength_of(ply), mechanical[ply][face], residual[ply][face]);
            if (f.factor < first.factor) {
                first.next_factor = first.factor;
                first = {f.factor, ply, face, f.mode, first.next_factor};
            } else if (f.factor < first.next_factor) {
                first.next_factor = f.factor;
            }
        }
    }
    return first;
}

// Carbon and glass plies, unsymmetric, cured 100 degrees above service and
// with some moisture. Each criterion's factor and failed face must follow
// from the strengths of each ply's own material: in every case the other
// material's strengths on all plies would give another factor.
TEST(FailureLaminate, EachPlyIsJudgedByTheStrengthsOfItsOwnMaterial) {
    AnalysisCase analysis =
        make_case({carbon_epoxy(), glass_epoxy()}, {carbon_epoxy_strengths(), glass_epoxy_strengths()},
                  {{1, 0.0f}, {2, 90.0f}, {1, 45.0f}, {2, -45.0f}, {1, 0.0f}});
    set_environment(analysis, 120.0f, 20.0f, 0.3f);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::FaceStresses residual =
        mechanics::laminate_response(analysis.layup, stiffness, {},
                                     mechanics::hygrothermal_loading(analysis.environment, stiffness))
            .stresses_12;

    const auto own_material = [&](int ply) -> const model::Strengths& {
        return analysis.strengths[analysis.layup.plies[ply].material];
    };
    // Under Nxx the 90-degree glass ply fails first (its transverse strength
    // is the lower); under -Nyy a carbon ply does.
    const struct {
        FailureCriterion criterion;
        int resultant;
        float load;
        int failing_material;
    } cases[] = {
        {FailureCriterion::maximum_stress, 1, 1.0f, 2}, {FailureCriterion::maximum_stress, 2, -1.0f, 1},
        {FailureCriterion::tsai_hill, 1, 1.0f, 2},      {FailureCriterion::tsai_hill, 2, -1.0f, 1},
        {FailureCriterion::tsai_wu, 1, 1.0f, 2},        {FailureCriterion::tsai_wu, 2, -1.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("criterion " + testing::criterion_name(c.criterion) + ", resultant " +
                     std::to_string(c.resultant) + " at " + std::to_string(c.load));
        model::LoadVector loads{};
        loads[c.resultant] = c.load;
        const model::FaceStresses mechanical =
            mechanics::laminate_response(analysis.layup, stiffness, loads, mechanics::NO_HYGROTHERMAL_LOADING)
                .stresses_12;
        const LaminateByHand expected =
            laminate_by_hand(c.criterion, analysis.layup, own_material, mechanical, residual);

        // The premises: the failing face is clear of every other face, it is
        // of the material the case names, and the other material's strengths
        // on every ply would move the factor.
        ASSERT_GT(expected.next_factor, 1.01 * expected.factor);
        ASSERT_EQ(analysis.layup.plies[expected.ply].material, c.failing_material);
        const model::Strengths& other = analysis.strengths[3 - c.failing_material];
        const LaminateByHand with_other = laminate_by_hand(
            c.criterion, analysis.layup, [&](int) -> const model::Strengths& { return other; }, mechanical, residual);
        ASSERT_GT(std::fabs(with_other.factor / expected.factor - 1.0), 0.01);

        const CriterionResult result = under_unit_load(analysis, c.criterion, c.resultant, c.load).at_unit_loads;
        EXPECT_EQ(result.outcome, CriterionResult::Outcome::ply_fails);
        EXPECT_NEAR(result.factor, expected.factor, 1.0e-5 * expected.factor);
        EXPECT_EQ(result.ply, expected.ply);
        EXPECT_EQ(result.face, expected.face);
        EXPECT_EQ(result.mode, expected.mode);
    }
}

}  // namespace
}  // namespace velmora

// The criteria beyond the dialogue's three, on one ply face whose stresses
// are filled in directly: every criterion reproduces the uniaxial strengths,
// with and without residual stresses; Hashin's matrix compression with
// St = Yc/2 is the quadratic of s22/Yc and s12/S; Puck's inter-fiber modes
// meet continuously and go through fracture points found by another route,
// and residual stresses fail a face just beyond those points, not before;
// maximum strain lets the Poisson strain decide; modes are those of the
// failure state, residual stresses included; Hashin's fiber index jumping
// past 1 fails the face where s11 crosses zero. Every result in every lane
// width.

#include "criteria/criteria_table.hpp"
#include "criteria/prepared_criterion.hpp"
#include "mechanics/face_stresses.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using model::CriterionResult;
using model::FailureCriterion;
using Outcome = CriterionResult::Outcome;

const FailureCriterion MAXIMUM_STRAIN = *criteria::criterion_named("maximum_strain");
const FailureCriterion HOFFMAN = *criteria::criterion_named("hoffman");
const FailureCriterion HASHIN = *criteria::criterion_named("hashin");
const FailureCriterion PUCK = *criteria::criterion_named("puck");

// Carbon/epoxy in MPa.
constexpr model::Material CARBON{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f};
constexpr model::Strengths CARBON_STRENGTHS{1500.0f, 1200.0f, 40.0f, 246.0f, 68.0f};
// Glass/epoxy in MPa.
constexpr model::Material GLASS{38600.0f, 8270.0f, 0.26f, 4140.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f};
constexpr model::Strengths GLASS_STRENGTHS{1062.0f, 610.0f, 31.0f, 118.0f, 72.0f};

// One ply of one material; the face judged is the lower face of ply 1.
struct Ply {
    model::MaterialTable elastic{};
    model::StrengthTable strengths{};
    model::ParameterTable parameters{};

    Ply(const model::Material& material, const model::Strengths& strength,
        std::vector<std::pair<std::string_view, float>> given = {}) {
        elastic[1] = material;
        strengths[1] = strength;
        for (const auto& [key, value] : given) parameters[1].set(key, value);
    }
};

// The criterion on the face under the mechanical stresses `s` on top of the
// residual stresses `r`: the same in every lane width, which it returns.
CriterionResult judged(FailureCriterion criterion, const Ply& ply, model::Triple s, model::Triple r = {}) {
    model::Layup layup{};
    layup.ply_count = 1;
    layup.plies[1].material = 1;
    model::FaceStresses mechanical{};
    model::FaceStresses residual{};
    mechanical[1][1] = s;
    residual[1][1] = r;
    const criteria::PreparedCriterion prepared(criterion, layup, {ply.elastic, ply.strengths, ply.parameters},
                                               residual);
    std::optional<CriterionResult> first;
    for (const mechanics::LaneWidth width : mechanics::LANE_WIDTHS) {
        criteria::FaceResultLanes faces;
        const CriterionResult result = prepared.judge(mechanics::side_by_side(mechanical, 1), faces, width);
        if (!first) {
            first = result;
            continue;
        }
        EXPECT_EQ(result.outcome, first->outcome) << mechanics::block_lanes(width) << " lanes";
        EXPECT_EQ(result.factor, first->factor) << mechanics::block_lanes(width) << " lanes";
        EXPECT_EQ(result.mode, first->mode) << mechanics::block_lanes(width) << " lanes";
    }
    return *first;
}

std::string mode_key(FailureCriterion criterion, const CriterionResult& result) {
    const criteria::ModeRow* mode = criteria::mode_row(criteria::row_of(criterion), result.mode);
    return mode != nullptr ? std::string(mode->key) : std::string();
}

void expect_factor(const CriterionResult& result, double expected, double relative = 1e-6) {
    ASSERT_EQ(result.outcome, Outcome::ply_fails);
    EXPECT_NEAR(result.factor, expected, relative * std::fabs(expected));
}

// ---- the uniaxial strengths ---------------------------------------------------

TEST(ModeCriteria, EveryCriterionReproducesTheUniaxialStrengths) {
    const Ply ply(CARBON, CARBON_STRENGTHS);
    const model::Strengths& x = CARBON_STRENGTHS;
    struct Load {
        const char* name;
        int component;    // 1, 2 or 3
        float direction;  // +1 or -1
        float strength;
        float other;  // the strength on the other side
        // The mode each criterion that names modes gives, by key.
        const char* max_stress;
        const char* max_strain;
        const char* hashin;
        const char* puck;
    };
    const Load loads[] = {
        {"Xt", 1, 1.0f, x.sig11_plus, x.sig11_minus, "fiber", "fiber_tension", "fiber_tension", "fiber_tension"},
        {"Xc", 1, -1.0f, x.sig11_minus, x.sig11_plus, "fiber", "fiber_compression", "fiber_compression", "fiber_compression"},
        {"Yt", 2, 1.0f, x.sig22_plus, x.sig22_minus, "matrix", "matrix_tension", "matrix_tension", "inter_fiber_a"},
        {"Yc", 2, -1.0f, x.sig22_minus, x.sig22_plus, "matrix", "matrix_compression", "matrix_compression", "inter_fiber_c"},
        // Under shear alone Hashin's fiber and matrix tension tie; the
        // matrix mode is named.
        {"S", 3, 1.0f, x.sig12, x.sig12, "shear", "shear", "matrix_tension", "inter_fiber_a"},
    };
    // Residual stresses in the loaded component: none, and a fifth of the
    // smaller strength with and against the load.
    for (const float residual_share : {0.0f, 0.2f, -0.2f}) {
        for (const Load& load : loads) {
            for (const FailureCriterion criterion : testing::every_criterion()) {
                SCOPED_TRACE(std::string(load.name) + ", residual " + std::to_string(residual_share) + ", " +
                             testing::criterion_name(criterion));
                model::Triple s{};
                model::Triple r{};
                s[load.component] = load.direction;
                r[load.component] = residual_share * std::min(load.strength, load.other);
                const CriterionResult result = judged(criterion, ply, s, r);
                // r + factor x direction reaches the strength on the load's side.
                const double expected = static_cast<double>(load.strength) -
                                        static_cast<double>(load.direction) * static_cast<double>(r[load.component]);
                expect_factor(result, expected);
                const std::string expected_mode = criterion == FailureCriterion::maximum_stress ? load.max_stress
                                                  : criterion == MAXIMUM_STRAIN                 ? load.max_strain
                                                  : criterion == HASHIN                         ? load.hashin
                                                  : criterion == PUCK                           ? load.puck
                                                                                                : "";
                EXPECT_EQ(mode_key(criterion, result), expected_mode);
            }
        }
    }
}

// ---- Hashin ---------------------------------------------------------------------

// With St = Yc/2 the matrix compression mode is (s22/Yc)^2 + (s12/S)^2 = 1.
TEST(ModeCriteria, HashinMatrixCompressionWithHalfYcIsTheQuadraticOfYcAndS) {
    const double yc = CARBON_STRENGTHS.sig22_minus;
    const double s = CARBON_STRENGTHS.sig12;
    const Ply ply(CARBON, CARBON_STRENGTHS, {{"St", static_cast<float>(yc / 2.0)}});
    for (const auto& [s22, s12] : std::vector<std::pair<float, float>>{
             {-1.0f, 0.0f}, {-1.0f, 0.1f}, {-1.0f, 0.3f}, {-1.0f, -0.5f}, {-0.2f, 1.0f}, {-3.0f, 0.01f}}) {
        SCOPED_TRACE(std::to_string(s22) + ", " + std::to_string(s12));
        const CriterionResult result = judged(HASHIN, ply, model::Triple{{0.0f, s22, s12}});
        const double index = (static_cast<double>(s22) / yc) * (static_cast<double>(s22) / yc) +
                             (static_cast<double>(s12) / s) * (static_cast<double>(s12) / s);
        expect_factor(result, 1.0 / std::sqrt(index));
        EXPECT_EQ(mode_key(HASHIN, result), "matrix_compression");
    }
    // With the default St (0.378 Yc) moderate transverse compression raises
    // the shear the ply bears above that quadratic, yet Yc stays as it is.
    const Ply by_default(CARBON, CARBON_STRENGTHS);
    EXPECT_GT(judged(HASHIN, by_default, model::Triple{{0.0f, -1.0f, 0.3f}}).factor,
              judged(HASHIN, ply, model::Triple{{0.0f, -1.0f, 0.3f}}).factor);
    expect_factor(judged(HASHIN, by_default, model::Triple{{0.0f, -1.0f, 0.0f}}), yc);
}

// Residual stresses s11 = -100 with s12 = 60 and s22 = -53 (where matrix
// compression is weakest); the load s11 = 1, s12 = 0.1 brings s11 to zero at
// a factor of 100, where |s12| = 70 > S: the fiber tension index is already
// past 1, and matrix compression fails only later (at |s12| near 70.7). The
// face fails at the crossing, in fiber tension. With s12 = 50 the crossing
// passes (|s12| = 60) and fiber tension fails later at its root.
TEST(ModeCriteria, HashinFailsWhereTheFiberIndexJumpsPastOne) {
    const Ply ply(CARBON, CARBON_STRENGTHS);
    const CriterionResult jump =
        judged(HASHIN, ply, model::Triple{{1.0f, 0.0f, 0.1f}}, model::Triple{{-100.0f, -53.0f, 60.0f}});
    expect_factor(jump, 100.0, 0.0);
    EXPECT_EQ(mode_key(HASHIN, jump), "fiber_tension");

    const CriterionResult root =
        judged(HASHIN, ply, model::Triple{{1.0f, 0.0f, 0.1f}}, model::Triple{{-100.0f, -53.0f, 50.0f}});
    ASSERT_EQ(root.outcome, Outcome::ply_fails);
    EXPECT_GT(root.factor, 100.0f);
    EXPECT_EQ(mode_key(HASHIN, root), "fiber_tension");
    const double s11 = -100.0 + static_cast<double>(root.factor);
    const double s12 = 50.0 + 0.1 * static_cast<double>(root.factor);
    EXPECT_NEAR((s11 / 1500.0) * (s11 / 1500.0) + (s12 / 68.0) * (s12 / 68.0), 1.0, 1e-6);
}

// Hashin settles most faces with one root per mode and leaves the others to
// the full pass, which then judges every face of the layup: a face gives the
// same whichever pass settles it. Each drawn face is judged alone and beside
// the face whose fiber index jumps, which needs the full pass.
TEST(ModeCriteria, HashinFacesGiveTheSameInEitherPass) {
    // St = Yc/2 as well, which leaves matrix compression without its
    // linear term.
    const Ply plies[] = {Ply(CARBON, CARBON_STRENGTHS), Ply(CARBON, CARBON_STRENGTHS, {{"St", 123.0f}})};
    std::mt19937 random(2718);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> zero(0, 4);
    const auto component = [&](float scale) { return zero(random) == 0 ? 0.0f : scale * unit(random); };
    int common = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const Ply& ply = plies[trial % 2];
        const model::Triple s{{component(1.0f), component(1.0f), component(1.0f)}};
        const model::Triple r{{component(1000.0f), component(60.0f), component(60.0f)}};
        model::Layup layup{};
        layup.plies[1].material = 1;
        layup.plies[2].material = 1;
        model::FaceStresses mechanical{};
        model::FaceStresses residual{};
        mechanical[1][1] = s;
        residual[1][1] = r;
        mechanical[2][1] = model::Triple{{1.0f, 0.0f, 0.1f}};
        residual[2][1] = model::Triple{{-100.0f, -53.0f, 60.0f}};
        const model::MaterialTables tables{ply.elastic, ply.strengths, ply.parameters};
        criteria::FaceResultLanes alone;
        criteria::FaceResultLanes beside;
        layup.ply_count = 1;
        const criteria::PreparedCriterion one(HASHIN, layup, tables, residual);
        one.judge(mechanics::side_by_side(mechanical, 1), alone);
        layup.ply_count = 2;
        const criteria::PreparedCriterion two(HASHIN, layup, tables, residual);
        two.judge(mechanics::side_by_side(mechanical, 2), beside);
        ASSERT_EQ(alone.at(1, 1), beside.at(1, 1)) << "trial " << trial;
        common += alone.at(1, 1).kind == model::FaceKind::fails;
    }
    EXPECT_GT(common, 1000);
}

// ---- Puck -------------------------------------------------------------------------

// The inter-fiber constants of carbon with the default inclinations.
struct PuckConstants {
    double s = CARBON_STRENGTHS.sig12;
    double yt = CARBON_STRENGTHS.sig22_plus;
    double yc = CARBON_STRENGTHS.sig22_minus;
    double p_tp = 0.35;
    double p_cp = 0.30;
    double r_a = s / (2.0 * p_cp) * (std::sqrt(1.0 + 2.0 * p_cp * yc / s) - 1.0);
    double p_pp = p_cp * r_a / s;
    double t21c = s * std::sqrt(1.0 + 2.0 * p_pp);
};

// Modes B and C meet at |s22/s12| = R_A/t21c, at (-R_A, t21c) itself: both
// give the factor 1 there, and the factor moves on continuously as the
// direction turns from one mode to the other.
TEST(ModeCriteria, PuckModesBAndCMeetContinuously) {
    const PuckConstants k;
    const Ply ply(CARBON, CARBON_STRENGTHS);
    const CriterionResult corner =
        judged(PUCK, ply, model::Triple{{0.0f, static_cast<float>(-k.r_a), static_cast<float>(k.t21c)}});
    expect_factor(corner, 1.0, 1e-6);
    for (const double turn : {1e-3, 1e-5}) {
        SCOPED_TRACE(turn);
        const CriterionResult b = judged(
            PUCK, ply, model::Triple{{0.0f, static_cast<float>(-k.r_a * (1.0 - turn)), static_cast<float>(k.t21c)}});
        const CriterionResult c = judged(
            PUCK, ply, model::Triple{{0.0f, static_cast<float>(-k.r_a * (1.0 + turn)), static_cast<float>(k.t21c)}});
        EXPECT_EQ(mode_key(PUCK, b), "inter_fiber_b");
        EXPECT_EQ(mode_key(PUCK, c), "inter_fiber_c");
        EXPECT_NEAR(b.factor, 1.0, 2.0 * turn);
        EXPECT_NEAR(c.factor, 1.0, 2.0 * turn);
    }
}

// Fracture points (s22, s12) of each inter-fiber mode, found by solving the
// mode's equation for s12 at a given s22, lie on the criterion's surface:
// the direction through each point fails at the factor 1, in that mode.
// The shear at which a mode reaches the surface at a given s22, each mode's
// equation solved for s12 (on the carbon ply with the default p values).
double surface_shear(const PuckConstants& k, double s22, const std::string& mode) {
    if (mode == "inter_fiber_a") {  // sqrt((s12/S)^2 + (1 - p Yt/S)^2 (s22/Yt)^2) = 1 - p s22/S
        const double slope = 1.0 - k.p_tp * k.yt / k.s;
        const double right = 1.0 - k.p_tp * s22 / k.s;
        return k.s * std::sqrt(right * right - slope * slope * (s22 / k.yt) * (s22 / k.yt));
    }
    if (mode == "inter_fiber_b")  // sqrt(s12^2 + (p s22)^2) = S - p s22
        return std::sqrt((k.s - k.p_cp * s22) * (k.s - k.p_cp * s22) - (k.p_cp * s22) * (k.p_cp * s22));
    // (s12/(2 (1 + p_pp) S))^2 = -s22/Yc - (s22/Yc)^2
    return 2.0 * (1.0 + k.p_pp) * k.s * std::sqrt(-s22 / k.yc - (s22 / k.yc) * (s22 / k.yc));
}

// Points of s22 across the three inter-fiber modes, with the mode of each.
struct SurfacePoint {
    double s22;
    const char* mode;
};
std::vector<SurfacePoint> surface_points(const PuckConstants& k) {
    return {
        {0.9 * k.yt, "inter_fiber_a"},    {0.5 * k.yt, "inter_fiber_a"},    {0.1 * k.yt, "inter_fiber_a"},
        {0.0, "inter_fiber_a"},           {-0.1 * k.r_a, "inter_fiber_b"},  {-0.5 * k.r_a, "inter_fiber_b"},
        {-0.95 * k.r_a, "inter_fiber_b"}, {-1.05 * k.r_a, "inter_fiber_c"}, {-0.6 * k.yc, "inter_fiber_c"},
        {-0.9 * k.yc, "inter_fiber_c"},   {-0.99 * k.yc, "inter_fiber_c"},
    };
}

TEST(ModeCriteria, PuckFracturePointsSolvedForShearAreOnTheSurface) {
    const PuckConstants k;
    const Ply ply(CARBON, CARBON_STRENGTHS);
    for (const SurfacePoint& point : surface_points(k)) {
        const std::string mode = point.mode;
        const double s12 = surface_shear(k, point.s22, mode);
        SCOPED_TRACE(std::to_string(point.s22) + ", " + std::to_string(s12));
        for (const double sign : {1.0, -1.0}) {
            const CriterionResult result =
                judged(PUCK, ply, model::Triple{{0.0f, static_cast<float>(point.s22), static_cast<float>(sign * s12)}});
            // The direction is rounded to single precision: a few units in
            // its last place.
            expect_factor(result, 1.0, 1e-6);
            EXPECT_EQ(mode_key(PUCK, result), mode);
        }
    }
}

// Every inter-fiber index grows in proportion along a ray from the origin, so
// residual stresses at a fraction f of a fracture point lie inside the
// surface for f < 1 and outside for f > 1: near the surface, far inside and
// just beyond it, in every mode.
TEST(ModeCriteria, PuckResidualStressesFailTheFaceExactlyBeyondTheSurface) {
    const PuckConstants k;
    const Ply ply(CARBON, CARBON_STRENGTHS);
    for (const SurfacePoint& point : surface_points(k)) {
        const double s12 = surface_shear(k, point.s22, point.mode);
        for (const double f : {0.2, 0.99, 0.9999, 1.0001, 1.01, 3.0}) {
            SCOPED_TRACE(std::to_string(point.s22) + ", " + std::to_string(s12) + " times " + std::to_string(f));
            const model::Triple residual{{0.0f, static_cast<float>(f * point.s22), static_cast<float>(f * s12)}};
            EXPECT_EQ(judged(PUCK, ply, model::Triple{{1.0f, 1.0f, 1.0f}}, residual).outcome,
                      f < 1.0 ? Outcome::ply_fails : Outcome::residual_failure);
        }
    }
}

// ---- maximum strain ---------------------------------------------------------------

// A glass ply under fiber compression stretches across the fibers by its
// Poisson ratio: the transverse tensile strain Yt/E2 is reached at
// s11 = -Yt E1 / (E2 nu12), about 556 MPa, before Xc = 610 MPa. Without the
// Poisson ratio maximum strain is maximum stress.
TEST(ModeCriteria, MaximumStrainLetsThePoissonStrainDecide) {
    const Ply glass(GLASS, GLASS_STRENGTHS);
    const CriterionResult poisson = judged(MAXIMUM_STRAIN, glass, model::Triple{{-1.0f, 0.0f, 0.0f}});
    const double eps2t = static_cast<float>(31.0 / 8270.0);
    expect_factor(poisson, eps2t / (0.26 / 38600.0), 1e-6);
    EXPECT_NEAR(poisson.factor, 556.5f, 0.5f);
    EXPECT_EQ(mode_key(MAXIMUM_STRAIN, poisson), "matrix_tension");

    model::Material no_poisson = GLASS;
    no_poisson.nu12 = 0.0f;
    const Ply without(no_poisson, GLASS_STRENGTHS);
    for (const model::Triple s : {model::Triple{{-1.0f, 0.0f, 0.0f}}, model::Triple{{1.0f, 0.0f, 0.0f}},
                                  model::Triple{{0.0f, -1.0f, 0.0f}}, model::Triple{{0.0f, 1.0f, 0.0f}}}) {
        const CriterionResult strain = judged(MAXIMUM_STRAIN, without, s);
        const CriterionResult stress = judged(FailureCriterion::maximum_stress, without, s);
        expect_factor(strain, stress.factor, 1e-6);
    }
    // Allowables the material gives replace the quotients.
    const Ply given(GLASS, GLASS_STRENGTHS, {{"eps2t", 0.01f}});
    expect_factor(judged(MAXIMUM_STRAIN, given, model::Triple{{-1.0f, 0.0f, 0.0f}}), 610.0, 1e-6);
}

// ---- modes of the failure state ---------------------------------------------------

// The mechanical stress pushes one way, the residual stresses hold the
// failure state on the other side: the mode is the failure state's.
TEST(ModeCriteria, ModesAreThoseOfTheFailureStateResidualStressesIncluded) {
    const Ply ply(CARBON, CARBON_STRENGTHS);
    struct Case {
        const char* name;
        FailureCriterion criterion;
        model::Triple s;
        model::Triple r;
        const char* mode;
    };
    const Case cases[] = {
        // s22 = 30 - 0.1 lambda stays tensile up to the failure near
        // lambda = 45, under shear.
        {"compressive load, tensile state", HASHIN, {{0.0f, -0.1f, 1.0f}}, {{0.0f, 30.0f, 0.0f}}, "matrix_tension"},
        {"compressive load, tensile state", PUCK, {{0.0f, -0.1f, 1.0f}}, {{0.0f, 30.0f, 0.0f}}, "inter_fiber_a"},
        // s22 = -100 + 0.1 lambda (-30 + 0.1 lambda) stays compressive;
        // slightly compressed fibers keep Hashin's fiber tension, which holds
        // shear alone at s11 = 0, out of the way.
        {"tensile load, compressive state", HASHIN, {{0.0f, 0.1f, 1.0f}}, {{-10.0f, -100.0f, 0.0f}},
         "matrix_compression"},
        {"tensile load, compressive state", PUCK, {{0.0f, 0.1f, 1.0f}}, {{0.0f, -30.0f, 0.0f}}, "inter_fiber_b"},
        {"tensile load, compressive state", PUCK, {{0.0f, 0.1f, 1.0f}}, {{0.0f, -100.0f, 0.0f}}, "inter_fiber_c"},
        // s11 = 100 - lambda is still tensile when the shear fails it.
        {"compressive fibers, tensile state", HASHIN, {{-1.0f, 0.0f, 1.0f}}, {{100.0f, 0.0f, 0.0f}},
         "fiber_tension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + testing::criterion_name(c.criterion));
        const CriterionResult result = judged(c.criterion, ply, c.s, c.r);
        ASSERT_EQ(result.outcome, Outcome::ply_fails);
        EXPECT_EQ(mode_key(c.criterion, result), c.mode);
    }
}

// Residual stresses beyond the surface fail the face before any load, in
// every criterion; just inside it they do not.
TEST(ModeCriteria, ResidualStressesBeyondTheSurfaceFailTheFaceUnloaded) {
    const Ply ply(CARBON, CARBON_STRENGTHS);
    for (const FailureCriterion criterion : testing::every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(criterion));
        for (const model::Triple beyond : {model::Triple{{1501.0f, 0.0f, 0.0f}}, model::Triple{{0.0f, -247.0f, 0.0f}},
                                           model::Triple{{0.0f, 41.0f, 0.0f}}, model::Triple{{0.0f, 0.0f, -69.0f}}})
            EXPECT_EQ(judged(criterion, ply, model::Triple{{1.0f, 1.0f, 1.0f}}, beyond).outcome,
                      Outcome::residual_failure);
        EXPECT_EQ(judged(criterion, ply, model::Triple{{1.0f, 0.0f, 0.0f}}, model::Triple{{0.0f, 39.0f, 0.0f}}).outcome,
                  Outcome::ply_fails);
    }
}

// Hoffman is Tsai-Wu's quadratic with the interaction term -F11 s11 s22.
TEST(ModeCriteria, HoffmanUsesItsOwnInteractionTerm) {
    const Ply ply(CARBON, CARBON_STRENGTHS);
    const double xt = 1500.0, xc = 1200.0, yt = 40.0, yc = 246.0;
    const double f1 = static_cast<float>(1.0 / xt - 1.0 / xc);
    const double f2 = static_cast<float>(1.0 / yt - 1.0 / yc), f22 = static_cast<float>(1.0 / (yt * yc));
    // Along s11 = s22 = lambda: (F11 + F22 - F11) lambda^2 + (F1 + F2) lambda = 1.
    const double a = f22;
    const double b = f1 + f2;
    expect_factor(judged(HOFFMAN, ply, model::Triple{{1.0f, 1.0f, 0.0f}}),
                  (-b + std::sqrt(b * b + 4.0 * a)) / (2.0 * a), 1e-6);
}

}  // namespace
}  // namespace velmora

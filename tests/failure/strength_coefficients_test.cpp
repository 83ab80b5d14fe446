#include "criteria/criteria_table.hpp"
#include "criteria/strength_coefficients.hpp"

#include "criteria/tsai_wu.hpp"
#include "failure/first_ply_failure.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/error.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

using criteria::CoefficientFault;
using model::AnalysisCase;
using model::FailureCriterion;
using model::Strengths;
using Coefficient = CoefficientFault::Coefficient;
using Problem = CoefficientFault::Problem;

std::optional<CoefficientFault> tsai_wu_fault(const Strengths& strengths) {
    return criteria::coefficient_fault(criteria::TsaiWu::coefficients(strengths));
}

// A cross-ply under Nxx with every strength the same and no temperature or
// moisture change, so that Tsai-Wu (F1 = F2 = 0, F12 = -F11/2) is Tsai-Hill.
AnalysisCase equal_strengths_case(float strength, FailureCriterion criterion) {
    AnalysisCase analysis =
        testing::make_case({0, 90, 90, 0}, testing::carbon_epoxy(), {strength, strength, strength, strength, strength});
    analysis.criterion = criterion;
    analysis.unit_loads[1] = 1.0f;
    return analysis;
}

float factor_of(const AnalysisCase& analysis) {
    return failure::first_ply_failure(analysis, mechanics::laminate_stiffness(analysis)).at_unit_loads.factor;
}

// Within the range of the single-precision coefficients Tsai-Wu agrees with
// Tsai-Hill to the precision of the stored coefficients, from the smallest
// strengths to the largest; beyond it (F11 overflowing below 5.4e-20, F12
// underflowing above 6.5e18) the case cannot be analysed, where the
// coefficients would have given a factor 11 % off (3e22) or none at all.
TEST(TsaiWuStrengths, EqualStrengthsGiveTheTsaiHillFactorOrNoAnalysisAtAll) {
    for (const float strength : {6e-20f, 1e-10f, 1.0f, 1500e6f, 1e12f, 1e18f, 6e18f}) {
        SCOPED_TRACE(strength);
        const float tsai_wu = factor_of(equal_strengths_case(strength, FailureCriterion::tsai_wu));
        const float tsai_hill = factor_of(equal_strengths_case(strength, FailureCriterion::tsai_hill));
        EXPECT_NEAR(tsai_wu, tsai_hill, 1e-6 * static_cast<double>(tsai_hill));
    }
    const struct {
        float strength;
        const char* cause;
    } beyond[] = {
        {5e-20f, "F11 overflows"}, {1e-20f, "F11 overflows"}, {1e-30f, "F11 overflows"},
        {7e18f, "F12 underflows"}, {1e22f, "F11 underflows"}, {3e22f, "F11 underflows"},
        {1e23f, "F11 underflows"}, {1e30f, "F11 underflows"},
    };
    for (const auto& c : beyond) {
        SCOPED_TRACE(c.strength);
        try {
            factor_of(equal_strengths_case(c.strength, FailureCriterion::tsai_wu));
            ADD_FAILURE() << "analysed";
        } catch (const model::UnanalysableCase& e) {
            EXPECT_EQ(std::string(e.what()), std::string("the strengths of material 1 are outside the range "
                                                         "the Tsai-Wu coefficients can hold (") +
                                                 c.cause + " single precision); the case cannot be analysed");
        }
        // The other criteria take such strengths as they are.
        EXPECT_GT(factor_of(equal_strengths_case(c.strength, FailureCriterion::tsai_hill)), 0.0f);
        EXPECT_GT(factor_of(equal_strengths_case(c.strength, FailureCriterion::maximum_stress)), 0.0f);
    }
}

// Each coefficient on its own, in the order F1, F11, F2, F22, F66, F12.
TEST(TsaiWuStrengths, NamesTheFirstCoefficientSinglePrecisionCannotHold) {
    struct Case {
        const char* name;
        Strengths strengths;
        std::optional<CoefficientFault> fault;
    };
    const auto fault = [](Coefficient coefficient, Problem problem) { return CoefficientFault{coefficient, problem}; };
    const Case cases[] = {
        {"carbon/epoxy in Pa", testing::carbon_epoxy_strengths(), std::nullopt},
        {"equal strengths: F1 and F2 are zero", {5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, std::nullopt},
        {"tensile strength far below the compressive", {1e-39f, 10.0f, 1.0f, 1.0f, 1.0f},
         fault(Coefficient::f1, Problem::overflow)},
        {"fiber strengths too large", {1e20f, 1e20f, 1.0f, 1.0f, 1.0f}, fault(Coefficient::f11, Problem::underflow)},
        {"fiber strengths too small", {1e-20f, 1e-20f, 1.0f, 1.0f, 1.0f}, fault(Coefficient::f11, Problem::overflow)},
        {"transverse tensile strength far below the compressive", {1.0f, 1.0f, 1e-39f, 10.0f, 1.0f},
         fault(Coefficient::f2, Problem::overflow)},
        {"transverse strengths too large", {1.0f, 1.0f, 1e25f, 1e25f, 1.0f},
         fault(Coefficient::f22, Problem::underflow)},
        {"shear strength too large", {1.0f, 1.0f, 1.0f, 1.0f, 1e23f}, fault(Coefficient::f66, Problem::underflow)},
        {"shear strength too small", {1.0f, 1.0f, 1.0f, 1.0f, 1e-20f}, fault(Coefficient::f66, Problem::overflow)},
        // F11 and F22 each within range, their geometric mean halved not.
        {"interaction term below range", {7e18f, 7e18f, 7e18f, 7e18f, 1.0f},
         fault(Coefficient::f12, Problem::underflow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tsai_wu_fault(c.strengths), c.fault);
    }
    EXPECT_EQ(criteria::describe(fault(Coefficient::f66, Problem::overflow), "material 2", "Tsai-Wu"),
              "the strengths of material 2 are outside the range the Tsai-Wu coefficients can hold "
              "(F66 overflows single precision)");
}

// The kernel's factor of one face without residual stresses under the
// mechanical stresses (s11, s22, s12), and the same root of the stored
// coefficients' quadratic formed in extended precision in the form that
// does not cancel, 2c / (-b - sqrt(b^2 - 4ac)): their distance in units of
// the last place of single precision.
double units_off(const Strengths& strengths, double s11, double s22, double s12) {
    const criteria::TsaiWu::MaterialTerms k = criteria::TsaiWu::coefficients(strengths);
    const auto terms = std::make_unique<criteria::TsaiWu::Terms>();
    criteria::TsaiWu::prepare(*terms, 0, 0, k, model::Triple{});
    const float factor = criteria::TsaiWu::face<criteria::Pass::every>(*terms, 0, 0, s11, s22, s12).result.factor;
    using Long = long double;
    const Long a = Long(k.f11) * s11 * s11 + Long(k.f22) * s22 * s22 + Long(k.f66) * s12 * s12 +
                   2.0L * Long(k.f12) * s11 * s22;
    const Long b = Long(k.f1) * s11 + Long(k.f2) * s22;
    const Long root = b > 0 ? 2.0L / (b + std::sqrt(b * b + 4.0L * a)) : (-b + std::sqrt(b * b + 4.0L * a)) / (2.0L * a);
    const auto exact = static_cast<float>(root);
    const float unit = std::nextafter(exact, std::numeric_limits<float>::infinity()) - exact;
    return std::fabs(static_cast<double>(factor) - static_cast<double>(exact)) / static_cast<double>(unit);
}

// The largest distance over stress directions in the plane of s11 and s22.
double worst_units_off(const Strengths& strengths) {
    double worst = 0.0;
    for (int i = 0; i < 720; ++i) {
        const double angle = 2.0 * 3.14159265358979 * i / 720.0;
        // The transverse strengths are far below the fiber's: weigh the
        // directions alike.
        const double s11 = std::cos(angle) / static_cast<double>(strengths.sig11_plus);
        const double s22 = std::sin(angle) / static_cast<double>(strengths.sig22_plus);
        worst = std::max(worst, units_off(strengths, s11, s22, 0.0));
    }
    return worst;
}

// A tensile strength far below the compressive one (or the other way) makes
// the linear terms outweigh the quadratic ones, and the root cancels. Up to
// the bound, 3G = u^2 + uv + v^2 <= 2^29, the factor is within a unit of the
// last place of single precision of the root of the stored coefficients, as
// for any sound material; beyond it, it loses one more digit per tenfold
// ratio, and the material is refused, fiber and transverse strengths alike.
TEST(TsaiWuStrengths, RatiosTheFactorsCannotResolveAreRefusedFromTheBound) {
    constexpr double BOUND = criteria::MAX_LINEAR_WEIGHT;  // 2^29
    const auto fiber = [](double ratio) {
        return Strengths{static_cast<float>(1500e6 / ratio), 1500e6f, 40e6f, 40e6f, 68e6f};
    };
    const auto transverse = [](double ratio) {
        return Strengths{1500e6f, 1500e6f, 246e6f, static_cast<float>(246e6 * ratio), 68e6f};
    };
    // 3G = u^2 is the ratio less 2, very nearly.
    for (const double ratio : {1.0, 1e3, 1e6, 1e8, 0.99 * BOUND}) {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(tsai_wu_fault(fiber(ratio)), std::nullopt);
        EXPECT_EQ(tsai_wu_fault(transverse(ratio)), std::nullopt);
        EXPECT_LE(worst_units_off(fiber(ratio)), 1.0);
        EXPECT_LE(worst_units_off(transverse(ratio)), 1.0);
    }
    for (const double ratio : {1.01 * BOUND, 1e10, 1e12, 1.5e17}) {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(tsai_wu_fault(fiber(ratio)), (CoefficientFault{Coefficient::f1, Problem::unresolved}));
        EXPECT_EQ(tsai_wu_fault(transverse(ratio)),
                  (CoefficientFault{Coefficient::f2, Problem::unresolved}));
    }
    // What the bound keeps out: many units off at 1e10; the third digit
    // wrong at Xt = 1e-5; nothing left at Xt = 1e-8, a factor of 0.
    EXPECT_GE(worst_units_off(fiber(1e10)), 8.0);
    const Strengths one_percent{1e-5f, 1.5e9f, 40e6f, 246e6f, 68e6f};
    const criteria::TsaiWu::MaterialTerms k = criteria::TsaiWu::coefficients(one_percent);
    const auto terms = std::make_unique<criteria::TsaiWu::Terms>();
    criteria::TsaiWu::prepare(*terms, 0, 0, k, model::Triple{});
    const float factor = criteria::TsaiWu::face<criteria::Pass::every>(*terms, 0, 0, 1.0, 0.0, 0.0).result.factor;
    EXPECT_GT(std::fabs(factor / 1e-5f - 1.0f), 1e-3f);
    criteria::TsaiWu::prepare(*terms, 0, 0, criteria::TsaiWu::coefficients({1e-8f, 1.5e9f, 40e6f, 246e6f, 68e6f}),
                              model::Triple{});
    EXPECT_EQ(criteria::TsaiWu::face<criteria::Pass::every>(*terms, 0, 0, 1.0, 0.0, 0.0).result.factor, 0.0f);
    EXPECT_EQ(tsai_wu_fault(one_percent), (CoefficientFault{Coefficient::f1, Problem::unresolved}));
    // Linear terms of opposite signs weigh less together: u = -v gives 3G = u^2.
    EXPECT_EQ(tsai_wu_fault({1.0f, 4e8f, 4e8f, 1.0f, 1.0f}), std::nullopt);
    EXPECT_EQ(criteria::describe(CoefficientFault{Coefficient::f1, Problem::unresolved}, "material \"brittle\"", "Tsai-Wu"),
              "the strengths of material \"brittle\" are too unequal for the Tsai-Wu criterion to resolve its factors "
              "(F1 outweighs the quadratic terms: a compressive and a tensile strength about 5e8 times apart or more)");
}

// Only the materials the plies use are checked, each named as the caller
// names it, and only criteria that declare a check refuse a material.
TEST(TsaiWuStrengths, OnlyThePliesMaterialsOfACheckedCriterionAreChecked) {
    const Strengths beyond{1e30f, 1e30f, 1e30f, 1e30f, 1e30f};
    AnalysisCase analysis = testing::make_case({testing::carbon_epoxy(), testing::carbon_epoxy()},
                                               {testing::carbon_epoxy_strengths(), beyond}, {{1, 0.0f}, {1, 90.0f}});
    const auto fault = [&](FailureCriterion criterion, std::span<const std::string> names = {}) {
        return criteria::criterion_fault(criterion, analysis.layup, analysis.material_tables(), names);
    };
    EXPECT_EQ(fault(FailureCriterion::tsai_wu), std::nullopt);
    analysis.layup.plies[2].material = 2;
    EXPECT_EQ(fault(FailureCriterion::tsai_wu), "the strengths of material 2 are outside the range the Tsai-Wu "
                                                "coefficients can hold (F11 underflows single precision)");
    const std::vector<std::string> names = {"carbon", "dream"};
    EXPECT_EQ(fault(FailureCriterion::tsai_wu, names),
              "the strengths of material \"dream\" are outside the range the Tsai-Wu coefficients can hold (F11 "
              "underflows single precision)");
    // Too few names for the materials the plies use is a fault of the caller.
    const std::vector<std::string> one_name = {"carbon"};
    EXPECT_THROW(fault(FailureCriterion::tsai_wu, one_name), std::out_of_range);
    EXPECT_EQ(fault(FailureCriterion::tsai_hill), std::nullopt);
    EXPECT_EQ(fault(FailureCriterion::maximum_stress), std::nullopt);
}

}  // namespace
}  // namespace velmora

#include "criteria/criteria_table.hpp"
#include "criteria/strength_coefficients.hpp"

#include "failure/first_ply_failure.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/error.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
        {"fibre strengths too large", {1e20f, 1e20f, 1.0f, 1.0f, 1.0f}, fault(Coefficient::f11, Problem::underflow)},
        {"fibre strengths too small", {1e-20f, 1e-20f, 1.0f, 1.0f, 1.0f}, fault(Coefficient::f11, Problem::overflow)},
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

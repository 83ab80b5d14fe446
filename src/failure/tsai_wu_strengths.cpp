/*
 * Checks, before a Tsai-Wu analysis, that the coefficients each material's strengths give can be
 * held in single precision and resolved by the criterion, and puts any fault into words.
 * tsai_wu_strength_fault checks one material, first_tsai_wu_strength_fault walks the layup's
 * materials, and tsai_wu_strength_cause and require_tsai_wu_strengths turn the first fault into
 * words or into a model::UnanalysableCase.
 */
#include "failure/tsai_wu_strengths.hpp"

#include "criteria/tsai_wu.hpp"
#include "model/error.hpp"
#include "model/one_based.hpp"

#include <cmath>

namespace velmora::failure {

namespace {

using Coefficient = TsaiWuStrengthFault::Coefficient;
using Problem = TsaiWuStrengthFault::Problem;

// A coefficient of the quadratic terms: a normal number.
std::optional<Problem> quadratic_problem(double coefficient) {
    // The coefficient is rounded to float first, because single precision is what the criterion
    // keeps; the sign does not matter, so a negative normal number passes too.
    switch (std::fpclassify(static_cast<float>(coefficient))) {
    case FP_NORMAL: return std::nullopt;
    case FP_INFINITE: return Problem::overflow;
    default: return Problem::underflow;  // zero, subnormal (NaN cannot come from positive strengths)
    }
}

// A coefficient of the linear terms: zero or a normal number.
std::optional<Problem> linear_problem(double coefficient) {
    // Compared in double before rounding, so only an exact zero passes here; a tiny nonzero value
    // that rounds to zero in float is reported as an underflow.
    if (coefficient == 0.0) return std::nullopt;
    return quadratic_problem(coefficient);
}

}  // namespace

std::optional<TsaiWuStrengthFault> tsai_wu_strength_fault(const model::Strengths& strengths, int number) {
    const criteria::TsaiWu::Strength k = criteria::TsaiWu::strength_terms(strengths);
    const struct {
        Coefficient coefficient;
        std::optional<Problem> problem;
    } checks[] = {
        {Coefficient::f1, linear_problem(k.f1)},     {Coefficient::f11, quadratic_problem(k.f11)},
        {Coefficient::f2, linear_problem(k.f2)},     {Coefficient::f22, quadratic_problem(k.f22)},
        {Coefficient::f66, quadratic_problem(k.f66)}, {Coefficient::f12, quadratic_problem(k.f12)},
    };
    // The table's order decides which fault is named when several coefficients fail; checking
    // stops at the first.
    for (const auto& check : checks)
        if (check.problem) return TsaiWuStrengthFault{number, check.coefficient, *check.problem};
    // 3G, from u = F1 / sqrt(F11) and v = F2 / sqrt(F22).
    const double u = k.f1 / std::sqrt(k.f11);
    const double v = k.f2 / std::sqrt(k.f22);
    // Reached only when every coefficient is normal, so the square roots and divisions are finite.
    // Example: Xt = 1, Xc = 4 with Yt = Yc give F1 = 0.75, F11 = 0.25, u = 1.5, v = 0 and 3G =
    // 2.25, far inside the bound. A tie names F1.
    if (u * u + u * v + v * v > TSAI_WU_MAX_LINEAR_WEIGHT)
        return TsaiWuStrengthFault{number, std::fabs(u) >= std::fabs(v) ? Coefficient::f1 : Coefficient::f2,
                                   Problem::unresolved};
    return std::nullopt;
}

std::optional<TsaiWuStrengthFault> first_tsai_wu_strength_fault(const model::Layup& layup,
                                                                const model::StrengthTable& strengths) {
    // Each material once, however many plies it has.
    model::OneBased<bool, model::MATERIAL_CAPACITY> checked{};
    for (int ply = 1; ply <= layup.ply_count; ++ply) {
        const int material = layup.plies[ply].material;
        // A material used by several plies is checked only at its first ply; the flags are indexed
        // by material number.
        if (checked[material]) continue;
        checked[material] = true;
        if (const auto fault = tsai_wu_strength_fault(strengths[material], material)) return fault;
    }
    return std::nullopt;
}

std::string describe(const TsaiWuStrengthFault& fault) {
    return describe(fault, "material " + std::to_string(fault.material));
}

std::string describe(const TsaiWuStrengthFault& fault, const std::string& material) {
    const char* name = "";
    switch (fault.coefficient) {
    case Coefficient::f1: name = "F1"; break;
    case Coefficient::f11: name = "F11"; break;
    case Coefficient::f2: name = "F2"; break;
    case Coefficient::f22: name = "F22"; break;
    case Coefficient::f66: name = "F66"; break;
    case Coefficient::f12: name = "F12"; break;
    }
    // The unresolved fault gets its own wording, since no coefficient under- or overflows.
    if (fault.problem == Problem::unresolved)
        return "the strengths of " + material + " are too unequal for the Tsai-Wu criterion to resolve its factors (" +
               name + " outweighs the quadratic terms: a compressive and a tensile strength about 5e8 times apart or "
               "more)";
    const char* what = fault.problem == Problem::underflow ? "underflows" : "overflows";
    return "the strengths of " + material + " are outside the range the Tsai-Wu coefficients can hold (" + name +
           " " + what + " single precision)";
}

std::optional<std::string> tsai_wu_strength_cause(const model::AnalysisCase& analysis,
                                                  model::FailureCriterion criterion) {
    if (criterion != model::FailureCriterion::tsai_wu) return std::nullopt;
    if (const auto fault = first_tsai_wu_strength_fault(analysis.layup, analysis.strengths)) return describe(*fault);
    return std::nullopt;
}

void require_tsai_wu_strengths(const model::AnalysisCase& analysis) {
    // The case's own criterion is passed, so only a Tsai-Wu analysis can throw.
    if (const auto cause = tsai_wu_strength_cause(analysis, analysis.criterion))
        throw model::UnanalysableCase(*cause);
}

}  // namespace velmora::failure

/*
 * Forms a quadratic strength criterion's shared coefficients in single precision, checks them for
 * a range fault in a fixed order and then for linear terms too heavy to resolve, and words the
 * first fault found with the material's and criterion's names.
 */
#include "criteria/strength_coefficients.hpp"

#include <cmath>

namespace velmora::criteria {

namespace {

using Coefficient = CoefficientFault::Coefficient;
using Problem = CoefficientFault::Problem;

// A coefficient of the quadratic terms: a normal number.
std::optional<Problem> quadratic_problem(double coefficient) {
    // Classified after rounding to single precision, where the coefficient is held: 1e-40 is
    // normal as a double but subnormal as a float, so it reports underflow.
    switch (std::fpclassify(static_cast<float>(coefficient))) {
    case FP_NORMAL: return std::nullopt;
    case FP_INFINITE: return Problem::overflow;
    default: return Problem::underflow;  // zero, subnormal (NaN cannot come from positive strengths)
    }
}

// A coefficient of the linear terms: zero or a normal number.
std::optional<Problem> linear_problem(double coefficient) {
    // An exact zero is accepted, since F1 = 1/Xt - 1/Xc cancels to 0 when Xt = Xc.
    if (coefficient == 0.0) return std::nullopt;
    return quadratic_problem(coefficient);
}

}  // namespace

StrengthCoefficients shared_coefficients(const model::Strengths& strength) {
    const double xt = strength.sig11_plus;
    const double xc = strength.sig11_minus;
    const double yt = strength.sig22_plus;
    const double yc = strength.sig22_minus;
    const double s = strength.sig12;
    // Each term is formed in double and rounded once: with Xt = Xc = 1e20 the product 1e40 fits in
    // double, and 1e-40 then rounds to a float subnormal, which the check reports as F11
    // underflowing.
    return {static_cast<float>(1.0 / xt - 1.0 / xc), static_cast<float>(1.0 / (xt * xc)),
            static_cast<float>(1.0 / yt - 1.0 / yc), static_cast<float>(1.0 / (yt * yc)),
            static_cast<float>((1.0 / s) * (1.0 / s)), 0.0};
}

std::optional<CoefficientFault> coefficient_fault(const StrengthCoefficients& k) {
    const struct {
        Coefficient coefficient;
        std::optional<Problem> problem;
    } checks[] = {
        {Coefficient::f1, linear_problem(k.f1)},     {Coefficient::f11, quadratic_problem(k.f11)},
        {Coefficient::f2, linear_problem(k.f2)},     {Coefficient::f22, quadratic_problem(k.f22)},
        {Coefficient::f66, quadratic_problem(k.f66)}, {Coefficient::f12, quadratic_problem(k.f12)},
    };
    // Range faults come before the weight test, which divides by sqrt(F11) and sqrt(F22) and so
    // needs them normal.
    for (const auto& check : checks)
        if (check.problem) return CoefficientFault{check.coefficient, *check.problem};
    const double u = k.f1 / std::sqrt(k.f11);
    const double v = k.f2 / std::sqrt(k.f22);
    // With Xt = 1, Xc = 4 and Yt = Yc: u = (1 - 0.25)/sqrt(0.25) = 1.5, v = 0, and the weight 2.25
    // is far under 2^29.
    if (u * u + u * v + v * v > MAX_LINEAR_WEIGHT)
        return CoefficientFault{std::fabs(u) >= std::fabs(v) ? Coefficient::f1 : Coefficient::f2, Problem::unresolved};
    return std::nullopt;
}

std::string describe(const CoefficientFault& fault, std::string_view material, std::string_view criterion) {
    const char* name = "";
    switch (fault.coefficient) {
    case Coefficient::f1: name = "F1"; break;
    case Coefficient::f11: name = "F11"; break;
    case Coefficient::f2: name = "F2"; break;
    case Coefficient::f22: name = "F22"; break;
    case Coefficient::f66: name = "F66"; break;
    case Coefficient::f12: name = "F12"; break;
    }
    // No coefficient has left the single-precision range here, so this fault gets its own wording.
    if (fault.problem == Problem::unresolved)
        return std::string("the strengths of ")
            .append(material)
            .append(" are too unequal for the ")
            .append(criterion)
            .append(" criterion to resolve its factors (")
            .append(name)
            .append(" outweighs the quadratic terms: a compressive and a tensile strength about 5e8 times apart or "
                    "more)");
    // Only underflow or overflow reach this line, since unresolved returned above.
    const char* what = fault.problem == Problem::underflow ? "underflows" : "overflows";
    return std::string("the strengths of ")
        .append(material)
        .append(" are outside the range the ")
        .append(criterion)
        .append(" coefficients can hold (")
        .append(name)
        .append(" ")
        .append(what)
        .append(" single precision)");
}

std::optional<std::string> coefficient_check(const StrengthCoefficients& coefficients, std::string_view material,
                                             std::string_view criterion) {
    if (const std::optional<CoefficientFault> fault = coefficient_fault(coefficients))
        return describe(*fault, material, criterion);
    return std::nullopt;
}

}  // namespace velmora::criteria

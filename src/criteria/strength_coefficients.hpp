#pragma once

#include "model/analysis_case.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::criteria {

// The coefficients of a quadratic criterion of the strengths (Tsai-Wu,
// Hoffman), each held in single precision:
//   F1 s11 + F2 s22 + F11 s11^2 + F22 s22^2 + F66 s12^2 + 2 F12 s11 s22 = 1
struct StrengthCoefficients {
    double f1, f11, f2, f22, f66, f12;
};

// The coefficients every such criterion shares, each rounded to single
// precision: F1 = 1/Xt - 1/Xc, F11 = 1/(Xt Xc), F2 = 1/Yt - 1/Yc,
// F22 = 1/(Yt Yc), F66 = 1/S^2; F12, each criterion's own, left 0.
StrengthCoefficients shared_coefficients(const model::Strengths& strengths);

// A face's factor is the root (-b + sqrt(b^2 - 4ac)) / (2a) of the criterion's
// quadratic, formed in double precision. Where the linear terms far outweigh
// the quadratic ones (b^2 >> 4a|c|) the two terms of the numerator nearly
// cancel, and the root keeps a relative error of about 3 x 2^-53 b^2 / (4a|c|).
// Without residual stresses (c = -1), over every direction of stress in the
// ply, b^2 / (4a) is largest at
//   G = (F1^2 / F11 + F1 F2 / sqrt(F11 F22) + F2^2 / F22) / 3
// (the linear terms measured by the quadratic form F11, F22, F66, F12 =
// -sqrt(F11 F22) / 2). With u = F1 / sqrt(F11) = sqrt(Xc/Xt) - sqrt(Xt/Xc), and
// v the same of Yt and Yc, 3G = u^2 + uv + v^2, about the larger of Xc/Xt and
// Xt/Xc (and of Yc/Yt and Yt/Yc): the ratio of a material's compressive to its
// tensile strength. The factor keeps the digits of single precision while 3G
// stays within 2^29 (a relative error of 2^-53 x 2^29 = 2^-24, the rounding of
// single precision); beyond, it loses one more digit per tenfold ratio:
// Xt = 1e-5 with Xc = 1.5e9 gives factors 1 % low, Xt = 1e-8 gives 0.
inline constexpr double MAX_LINEAR_WEIGHT = 536870912.0;  // 2^29, the bound of 3G

// A coefficient single precision cannot hold, or linear terms the factors
// cannot resolve. For strengths far from each other or from 1 (products
// beyond about 1e38, or below about 1e-38) a coefficient rounds to zero or a
// subnormal number, losing its digits, or to infinity, and the criterion
// would give a wrong factor or none at all.
struct CoefficientFault {
    enum class Coefficient { f1, f11, f2, f22, f66, f12 };
    enum class Problem {
        underflow,   // zero or subnormal in single precision
        overflow,    // infinite in single precision
        unresolved,  // the linear terms outweigh the quadratic ones beyond MAX_LINEAR_WEIGHT
    };
    Coefficient coefficient = Coefficient::f11;
    Problem problem = Problem::underflow;

    friend bool operator==(const CoefficientFault&, const CoefficientFault&) = default;
};

// The first fault of the coefficients, in the order F1, F11, F2, F22, F66,
// F12: F11, F22, F66 and F12 must be normal single-precision numbers; F1 and
// F2 must be finite and either zero (equal tensile and compressive strengths)
// or normal. Then 3G (above) must not exceed MAX_LINEAR_WEIGHT; the fault
// names F1 or F2, whichever weighs more.
std::optional<CoefficientFault> coefficient_fault(const StrengthCoefficients& coefficients);

// The fault in words, of the material called `material` and the criterion
// called `criterion`: "the strengths of material 1 are outside the range the
// Tsai-Wu coefficients can hold (F11 underflows single precision)", or "the
// strengths of material 1 are too unequal for the Tsai-Wu criterion to
// resolve its factors (F1 outweighs the quadratic terms: a compressive and a
// tensile strength about 5e8 times apart or more)".
std::string describe(const CoefficientFault& fault, std::string_view material, std::string_view criterion);

// The words of the coefficients' first fault, if any.
std::optional<std::string> coefficient_check(const StrengthCoefficients& coefficients, std::string_view material,
                                             std::string_view criterion);

}  // namespace velmora::criteria

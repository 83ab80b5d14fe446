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

// A coefficient single precision cannot hold. For strengths far from each
// other or from 1 (products beyond about 1e38, or below about 1e-38) a
// coefficient rounds to zero or a subnormal number, losing its digits, or to
// infinity, and the criterion would give a wrong factor or none at all.
struct CoefficientFault {
    enum class Coefficient { f1, f11, f2, f22, f66, f12 };
    enum class Problem {
        underflow,  // zero or subnormal in single precision
        overflow,   // infinite in single precision
    };
    Coefficient coefficient = Coefficient::f11;
    Problem problem = Problem::underflow;

    friend bool operator==(const CoefficientFault&, const CoefficientFault&) = default;
};

// The first fault of the coefficients, in the order F1, F11, F2, F22, F66,
// F12: F11, F22, F66 and F12 must be normal single-precision numbers; F1 and
// F2 must be finite and either zero (equal tensile and compressive strengths)
// or normal.
std::optional<CoefficientFault> coefficient_fault(const StrengthCoefficients& coefficients);

// The fault in words, of the material called `material` and the criterion
// called `criterion`: "the strengths of material 1 are outside the range the
// Tsai-Wu coefficients can hold (F11 underflows single precision)".
std::string describe(const CoefficientFault& fault, std::string_view material, std::string_view criterion);

// The words of the coefficients' first fault, if any.
std::optional<std::string> coefficient_check(const StrengthCoefficients& coefficients, std::string_view material,
                                             std::string_view criterion);

}  // namespace velmora::criteria

#pragma once

#include "model/analysis_case.hpp"

#include <optional>
#include <string>

namespace velmora::failure {

// Strengths whose Tsai-Wu coefficients single precision cannot hold, or
// whose factors the criterion cannot resolve.
//
// Every coefficient is stored in single precision; for strengths far from
// each other or from 1 (products beyond about 1e38, or below about 1e-38) a
// coefficient rounds to zero or a subnormal number, losing its digits, or to
// infinity, and the criterion would give a wrong factor or none at all.
//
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
inline constexpr double TSAI_WU_MAX_LINEAR_WEIGHT = 536870912.0;  // 2^29, the bound of 3G

struct TsaiWuStrengthFault {
    enum class Coefficient { f1, f11, f2, f22, f66, f12 };
    enum class Problem {
        underflow,   // zero or subnormal in single precision
        overflow,    // infinite in single precision
        unresolved,  // the linear terms outweigh the quadratic ones beyond TSAI_WU_MAX_LINEAR_WEIGHT
    };
    int material = 0;
    Coefficient coefficient = Coefficient::f11;
    Problem problem = Problem::underflow;

    friend bool operator==(const TsaiWuStrengthFault&, const TsaiWuStrengthFault&) = default;
};

// The first fault of the coefficients of material `number`, in the order F1,
// F11, F2, F22, F66, F12: F11, F22, F66 and F12 must be normal single-precision
// numbers; F1 and F2 must be finite and either zero (equal tensile and
// compressive strengths) or normal. Then 3G (above) of the stored
// coefficients must not exceed TSAI_WU_MAX_LINEAR_WEIGHT; the fault names F1
// or F2, whichever weighs more. The coefficients of sound strengths are left
// exactly as the criterion stores them.
std::optional<TsaiWuStrengthFault> tsai_wu_strength_fault(const model::Strengths& strengths, int number);

// The first fault among the materials the plies of `layup` use, in ply order.
std::optional<TsaiWuStrengthFault> first_tsai_wu_strength_fault(const model::Layup& layup,
                                                                const model::StrengthTable& strengths);

// The fault in words: "the strengths of material 1 are outside the range the
// Tsai-Wu coefficients can hold (F11 underflows single precision)", or "the
// strengths of material 1 are too unequal for the Tsai-Wu criterion to resolve
// its factors (F1 outweighs the quadratic terms: a compressive and a tensile
// strength about 5e8 times apart or more)".
std::string describe(const TsaiWuStrengthFault& fault);
// The same with the material in other words: "material \"carbon\"".
std::string describe(const TsaiWuStrengthFault& fault, const std::string& material);

// For an analysis by `criterion`: the words of describe() when it is Tsai-Wu
// and a material a ply uses has strengths the coefficients cannot hold.
std::optional<std::string> tsai_wu_strength_cause(const model::AnalysisCase& analysis,
                                                  model::FailureCriterion criterion);

// For an analysis by the Tsai-Wu criterion: throws model::UnanalysableCase,
// with the words of describe(), when a material a ply uses has strengths the
// coefficients cannot hold. Any other criterion passes.
void require_tsai_wu_strengths(const model::AnalysisCase& analysis);

}  // namespace velmora::failure

#pragma once

#include "model/analysis_case.hpp"

#include <optional>
#include <string>

namespace velmora::failure {

// Strengths whose Tsai-Wu coefficients single precision cannot hold. Every
// coefficient is stored in single precision; for strengths far from each
// other or from 1 (products beyond about 1e38, or below about 1e-38) a
// coefficient rounds to zero or a subnormal number, losing its digits, or to
// infinity, and the criterion would give a wrong factor or none at all.
struct TsaiWuStrengthFault {
    enum class Coefficient { f1, f11, f2, f22, f66, f12 };
    enum class Problem {
        underflow,  // zero or subnormal in single precision
        overflow,   // infinite in single precision
    };
    int material = 0;
    Coefficient coefficient = Coefficient::f11;
    Problem problem = Problem::underflow;

    friend bool operator==(const TsaiWuStrengthFault&, const TsaiWuStrengthFault&) = default;
};

// The first fault of the coefficients of material `number`, in the order F1,
// F11, F2, F22, F66, F12: F11, F22, F66 and F12 must be normal single-precision
// numbers; F1 and F2 must be finite and either zero (equal tensile and
// compressive strengths) or normal. The coefficients of sound strengths are
// left exactly as the criterion stores them.
std::optional<TsaiWuStrengthFault> tsai_wu_strength_fault(const model::Strengths& strengths, int number);

// The first fault among the materials the plies of `layup` use, in ply order.
std::optional<TsaiWuStrengthFault> first_tsai_wu_strength_fault(const model::Layup& layup,
                                                                const model::StrengthTable& strengths);

// The fault in words: "the strengths of material 1 are outside the range the
// Tsai-Wu coefficients can hold (F11 underflows single precision)".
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

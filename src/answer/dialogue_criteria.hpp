#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"
#include "text/layout.hpp"

#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::report {

// The dialogue's fixed texts of the criteria of its menu: the heading of
// "Envelop.txt", the console's first lines when the residual stresses alone
// fail the laminate, and, for a criterion that names modes, the failure type
// column of "Envelop.txt" (six characters, left-aligned) by mode number.
struct DialogueCriterionTexts {
    model::FailureCriterion criterion;
    text::CheckedLayout<> envelope_heading;
    text::CheckedLayout<> residual_heading;
    std::span<const std::string_view> record_words;
};

inline constexpr std::string_view MAXIMUM_STRESS_RECORD_WORDS[] = {"FIBER ", "MATRIX", "SHEAR "};

// In the order of the dialogue's menu.
inline constexpr DialogueCriterionTexts DIALOGUE_CRITERION_TEXTS[] = {
    {model::FailureCriterion::maximum_stress,
     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
     "'     MAXIMUM STRESS FAILURE CRITERION',/,/)",
     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE MAXIMUM STRESS FAILURE CRITERION,')",
     MAXIMUM_STRESS_RECORD_WORDS},
    {model::FailureCriterion::tsai_hill,
     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
     "'      TSAI-HILL FAILURE CRITERION',/,/)",
     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE TSAI-HILL FAILURE CRITERION,')",
     {}},
    {model::FailureCriterion::tsai_wu,
     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
     "'         TSAI-WU FAILURE CRITERION',/,/)",
     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE TSAI-WU FAILURE CRITERION,')",
     {}},
};

constexpr bool texts_follow_the_menu() {
    if (std::size(DIALOGUE_CRITERION_TEXTS) != std::size(model::DIALOGUE_CRITERIA)) return false;
    for (std::size_t i = 0; i < std::size(model::DIALOGUE_CRITERIA); ++i)
        if (DIALOGUE_CRITERION_TEXTS[i].criterion != model::DIALOGUE_CRITERIA[i]) return false;
    return true;
}
static_assert(texts_follow_the_menu(), "one set of texts per criterion of the dialogue's menu, in its order");

// The texts of a criterion of the dialogue's menu; throws std::out_of_range
// for any other, which the dialogue never offers.
inline const DialogueCriterionTexts& dialogue_texts(model::FailureCriterion criterion) {
    for (const DialogueCriterionTexts& texts : DIALOGUE_CRITERION_TEXTS)
        if (texts.criterion == criterion) return texts;
    throw std::out_of_range("criterion " + std::to_string(criterion.number) + " is not one of the dialogue's");
}

}  // namespace velmora::report

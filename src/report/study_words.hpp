/*
 * Turns the enumerated values of study results into the fixed words every report writes: criterion
 * keys and titles taken from the criteria table, outcomes, failure modes, faces, damage kinds,
 * progressive endings and degradation schemes, along with the key names of the six loads and the
 * six midplane strains.
 */
#pragma once

#include "criteria/criteria_table.hpp"
#include "model/analysis_case.hpp"
#include "model/progressive_results.hpp"
#include "model/results.hpp"
#include "model/study_results.hpp"

#include <string_view>

namespace velmora::report::study {

// The words the results of a study are written with, in every file alike.

inline std::string_view criterion_key(model::FailureCriterion criterion) { return criteria::row_of(criterion).key; }

inline std::string_view criterion_title(model::FailureCriterion criterion) {
    return criteria::row_of(criterion).title;
}

// Each of the three named outcomes has its own word; the final empty return is reached only by a
// value outside them.
inline std::string_view status_word(model::CriterionResult::Outcome outcome) {
    switch (outcome) {
    case model::CriterionResult::Outcome::ply_fails: return "fails";
    case model::CriterionResult::Outcome::residual_failure: return "residual";
    case model::CriterionResult::Outcome::no_failure: return "no_failure";
    }
    return "";
}

// The key of a mode of the criterion; empty for none.
inline std::string_view mode_word(model::FailureCriterion criterion, model::FailureMode mode) {
    // mode_row yields null when the criterion's row lists no such mode, and that becomes the empty
    // key.
    const criteria::ModeRow* row = criteria::mode_row(criteria::row_of(criterion), mode);
    return row != nullptr ? row->key : std::string_view();
}

// Faces are numbered 1 for lower and 2 for upper; any other number gives an empty word.
inline std::string_view face_word(int face) { return face == 1 ? "lower" : face == 2 ? "upper" : ""; }

inline std::string_view faces_word(std::uint8_t faces) {
    // Only the exact combination of both bits reads "both", and only LOWER_FACE alone reads
    // "lower"; every other value reads "upper".
    return faces == (model::LOWER_FACE | model::UPPER_FACE) ? "both" : faces == model::LOWER_FACE ? "lower" : "upper";
}

inline std::string_view damage_word(model::DamageMode mode) {
    return mode == model::DamageMode::fiber ? "fiber" : "matrix";
}

inline std::string_view ending_word(model::ProgressiveResult::Ending ending) {
    switch (ending) {
    case model::ProgressiveResult::Ending::every_ply_failed: return "every_ply_failed";
    case model::ProgressiveResult::Ending::singular: return "singular_stiffness";
    case model::ProgressiveResult::Ending::compliance: return "compliance_limit";
    case model::ProgressiveResult::Ending::no_further_failure: return "no_further_failure";
    }
    return "";
}

inline std::string_view scheme_word(model::DegradationScheme scheme) {
    return scheme == model::DegradationScheme::total ? "total" : "mode-aware";
}

// A load case counts as failing under residual_failure as well as under ply_fails.
inline bool fails(const model::LoadCaseResult& result) {
    return result.outcome != model::CriterionResult::Outcome::no_failure;
}

inline constexpr std::string_view LOAD_KEYS[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
inline constexpr std::string_view MIDPLANE_KEYS[] = {"eps_xx",   "eps_yy",   "gamma_xy",
                                                      "kappa_xx", "kappa_yy", "kappa_xy"};

}  // namespace velmora::report::study

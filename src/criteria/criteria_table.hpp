#pragma once

#include "criteria/kernel.hpp"
#include "criteria/maximum_stress.hpp"
#include "criteria/tsai_hill.hpp"
#include "criteria/tsai_wu.hpp"
#include "model/analysis_case.hpp"
#include "model/results.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::criteria {

// The names of a failure mode that a criterion reports.
struct ModeName {
    model::FailureMode mode;
    std::string_view key;          // in Answer.json: "fiber"
    std::string_view word;         // in Envelop.csv: "FIBER"
    std::string_view record_word;  // in Envelop.txt's six columns, left-aligned: "FIBER "
};

// One failure criterion: everything that names it, and its kernel.
struct CriterionRow {
    model::FailureCriterion criterion;  // its number, the dialogue's choice: the row's place from 1
    std::string_view key;               // Answer.json: "maximum_stress"
    std::string_view column_key;        // Envelop.csv, the start of its columns' names: "max_stress"
    std::string_view option;            // velmora-plot --criterion: "max-stress"
    std::string_view title;             // pictures and legends: "Maximum stress"
    std::span<const ModeName> modes;    // the failure modes it names; none for most
    // Its curve in pictures of several criteria: an SVG colour and a dash
    // pattern ("" for a solid line), apart from the others' for colour-blind
    // readers and in black and white.
    std::string_view colour;
    std::string_view dashes;
    // Fixed layouts: the heading of Envelop.txt, and the console's first
    // lines when the residual stresses alone fail the laminate.
    std::string_view envelope_heading;
    std::string_view residual_heading;
    KernelEntry kernel;
};

inline constexpr ModeName MAXIMUM_STRESS_MODES[] = {
    {model::FailureMode::fiber, "fiber", "FIBER", "FIBER "},
    {model::FailureMode::matrix, "matrix", "MATRIX", "MATRIX"},
    {model::FailureMode::shear, "shear", "SHEAR", "SHEAR "},
};

// The criteria, in the order of their numbers. A new criterion is a kernel
// (see kernel.hpp) and a row here.
inline constexpr CriterionRow CRITERIA[] = {
    {model::FailureCriterion{1}, "maximum_stress", "max_stress", "max-stress", "Maximum stress",
     MAXIMUM_STRESS_MODES, "#0072b2", "9 5",
     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
     "'     MAXIMUM STRESS FAILURE CRITERION',/,/)",
     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE MAXIMUM STRESS FAILURE CRITERION,')",
     kernel_entry<MaximumStress>()},
    {model::FailureCriterion{2}, "tsai_hill", "tsai_hill", "tsai-hill", "Tsai-Hill", {}, "#009e73", "2 4",
     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
     "'      TSAI-HILL FAILURE CRITERION',/,/)",
     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE TSAI-HILL FAILURE CRITERION,')",
     kernel_entry<TsaiHill>()},
    {model::FailureCriterion{3}, "tsai_wu", "tsai_wu", "tsai-wu", "Tsai-Wu", {}, "#d55e00", "",
     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
     "'         TSAI-WU FAILURE CRITERION',/,/)",
     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE TSAI-WU FAILURE CRITERION,')",
     kernel_entry<TsaiWu>()},
};

inline constexpr int CRITERION_COUNT = static_cast<int>(std::size(CRITERIA));

constexpr bool numbered_in_order() {
    for (int i = 0; i < CRITERION_COUNT; ++i)
        if (CRITERIA[i].criterion.number != i + 1) return false;
    return true;
}
static_assert(numbered_in_order(), "each row's number is its place in CRITERIA, from 1");

// Whether `number` names a criterion.
constexpr bool is_criterion(int number) { return number >= 1 && number <= CRITERION_COUNT; }

// The row of a criterion (its number must be one of the table's).
constexpr const CriterionRow& row_of(model::FailureCriterion criterion) {
    return CRITERIA[static_cast<std::size_t>(criterion.number - 1)];
}

// The names of `mode` in the criterion's row; none when it names no modes.
constexpr const ModeName* mode_name(const CriterionRow& row, model::FailureMode mode) {
    for (const ModeName& name : row.modes)
        if (name.mode == mode) return &name;
    return nullptr;
}

// The criterion whose option or key (with - for _, in any case) is `name`.
std::optional<model::FailureCriterion> criterion_named(std::string_view name);

// The options of every criterion in words: "max-stress, tsai-hill or tsai-wu".
std::string criterion_options();

// The largest prepared terms of any criterion, and the strictest alignment.
constexpr std::size_t largest_terms() {
    std::size_t size = 0;
    for (const CriterionRow& row : CRITERIA) size = row.kernel.terms_size > size ? row.kernel.terms_size : size;
    return size;
}
constexpr std::size_t strictest_alignment() {
    std::size_t alignment = 1;
    for (const CriterionRow& row : CRITERIA)
        alignment = row.kernel.terms_alignment > alignment ? row.kernel.terms_alignment : alignment;
    return alignment;
}

}  // namespace velmora::criteria

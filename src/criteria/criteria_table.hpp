#pragma once

#include "criteria/hashin.hpp"
#include "criteria/hoffman.hpp"
#include "criteria/kernel.hpp"
#include "criteria/maximum_strain.hpp"
#include "criteria/maximum_stress.hpp"
#include "criteria/puck.hpp"
#include "criteria/tsai_hill.hpp"
#include "criteria/tsai_wu.hpp"
#include "model/analysis_case.hpp"
#include "model/results.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::criteria {

// One failure criterion: everything that names it, and its kernel with the
// modes it names, the parameters it takes from a material and the check of a
// material it cannot judge. Which criteria a file or a menu shows is not the
// table's business.
struct CriterionRow {
    model::FailureCriterion criterion;  // its number: the row's place from 1
    std::string_view key;               // JSON, CSV, case files: "maximum_stress"
    std::string_view column_key;        // envelope tables, the start of its columns' names: "max_stress"
    std::string_view option;            // the command lines and case files: "max-stress"
    std::string_view title;             // pictures, legends and the console: "Maximum stress"
    // Its curve in pictures of several criteria: an SVG colour and a dash
    // pattern ("" for a solid line), apart from the others' for colour-blind
    // readers and in black and white.
    std::string_view colour;
    std::string_view dashes;
    KernelEntry kernel;

    constexpr std::span<const ModeRow> modes() const { return kernel.modes; }
    constexpr std::span<const Parameter> parameters() const { return kernel.parameters; }
};

// The criteria, in the order of their numbers. A new criterion is a kernel
// file (see kernel.hpp) and a row here.
inline constexpr CriterionRow CRITERIA[] = {
    {model::FailureCriterion{1}, "maximum_stress", "max_stress", "max-stress", "Maximum stress", "#0072b2", "9 5",
     kernel_entry<MaximumStress>()},
    {model::FailureCriterion{2}, "tsai_hill", "tsai_hill", "tsai-hill", "Tsai-Hill", "#009e73", "2 4",
     kernel_entry<TsaiHill>()},
    {model::FailureCriterion{3}, "tsai_wu", "tsai_wu", "tsai-wu", "Tsai-Wu", "#d55e00", "", kernel_entry<TsaiWu>()},
    {model::FailureCriterion{4}, "maximum_strain", "max_strain", "max-strain", "Maximum strain", "#cc79a7", "9 4 2 4",
     kernel_entry<MaximumStrain>()},
    {model::FailureCriterion{5}, "hoffman", "hoffman", "hoffman", "Hoffman", "#e69f00", "5 3 1 3",
     kernel_entry<Hoffman>()},
    {model::FailureCriterion{6}, "hashin", "hashin", "hashin", "Hashin", "#882255", "12 3 3 3",
     kernel_entry<Hashin>()},
    {model::FailureCriterion{7}, "puck", "puck", "puck", "Puck", "#000000", "4 2", kernel_entry<Puck>()},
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

// The row of a criterion; throws std::out_of_range for a number that names none.
const CriterionRow& row_of(model::FailureCriterion criterion);

// The row of a mode of the criterion's row; nullptr for none, or for a
// number the row does not list.
constexpr const ModeRow* mode_row(const CriterionRow& row, model::FailureMode mode) {
    if (mode.number < 1 || static_cast<std::size_t>(mode.number) > row.modes().size()) return nullptr;
    return &row.modes()[static_cast<std::size_t>(mode.number - 1)];
}

// The mode of the criterion's row whose key is `key`; none when it names no such mode.
constexpr model::FailureMode mode_keyed(const CriterionRow& row, std::string_view key) {
    for (std::size_t m = 0; m < row.modes().size(); ++m)
        if (row.modes()[m].key == key) return model::FailureMode{static_cast<std::int32_t>(m + 1)};
    return model::FailureMode::none;
}

// The criterion whose option or key (with - for _, in any case) is `name`.
std::optional<model::FailureCriterion> criterion_named(std::string_view name);

// The options of every criterion in words: "max-stress, tsai-hill or tsai-wu".
std::string criterion_options();

// Why `criterion` cannot judge the plies of `layup`, in the words of its
// row's check, for the first material in ply order it refuses; nothing when
// it can judge them all. A material is named by `names[m - 1]` when names are
// given (every material the plies use needs one: fewer throw
// std::out_of_range), else as "material m".
std::optional<std::string> criterion_fault(model::FailureCriterion criterion, const model::Layup& layup,
                                           const model::MaterialTables& materials,
                                           std::span<const std::string> names = {});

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

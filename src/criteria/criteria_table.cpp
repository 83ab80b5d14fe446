/*
 * Looks up criteria in the CRITERIA table, by number or by option or key name, and lists their
 * options as words for messages. It also asks a criterion's check, when its row has one, whether
 * it can judge each material a layup's plies use. The check is given that material's elastic
 * constants, strengths and the parameter values the row asks for.
 */
#include "criteria/criteria_table.hpp"

#include <stdexcept>
#include <string>

namespace velmora::criteria {

namespace {

// Lower case, with - for _.
std::string normalised(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c == '_') c = '-';
        // Only ASCII letters are lowered and other bytes pass unchanged, so "Max_Stress" becomes
        // "max-stress".
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

}  // namespace

const CriterionRow& row_of(model::FailureCriterion criterion) {
    if (!is_criterion(criterion.number))
        throw std::out_of_range("no criterion has the number " + std::to_string(criterion.number));
    // The header's static_assert holds each row's number to its place from 1, so number n sits at
    // index n - 1.
    return CRITERIA[static_cast<std::size_t>(criterion.number - 1)];
}

std::optional<model::FailureCriterion> criterion_named(std::string_view name) {
    const std::string wanted = normalised(name);
    for (const CriterionRow& row : CRITERIA)
        if (wanted == normalised(row.option) || wanted == normalised(row.key)) return row.criterion;
    return std::nullopt;
}

std::string criterion_options() {
    std::string words;
    for (int i = 0; i < CRITERION_COUNT; ++i) {
        // The last pair takes " or " and earlier pairs ", ": with three rows, i = 1 adds ", " and
        // i = 2 adds " or ".
        if (i > 0) words += i + 1 == CRITERION_COUNT ? " or " : ", ";
        words += CRITERIA[i].option;
    }
    return words;
}

std::optional<std::string> criterion_fault(model::FailureCriterion criterion, const model::Layup& layup,
                                           const model::MaterialTables& materials,
                                           std::span<const std::string> names) {
    const CriterionRow& row = row_of(criterion);
    // A row without a check never refuses a material.
    if (row.kernel.check == nullptr) return std::nullopt;
    // Each material once, however many plies it has.
    model::OneBased<bool, model::MATERIAL_CAPACITY> checked{};
    for (int ply = 1; ply <= layup.ply_count; ++ply) {
        const int m = layup.plies[ply].material;
        if (checked[m]) continue;
        checked[m] = true;
        // Names are indexed m - 1, so material 3 needs at least three names.
        if (!names.empty() && static_cast<std::size_t>(m) > names.size())
            throw std::out_of_range("material " + std::to_string(m) + " has no name");
        const std::string name = names.empty() ? "material " + std::to_string(m)
                                               : "material \"" + names[static_cast<std::size_t>(m - 1)] + "\"";
        const ParameterValues values =
            parameter_values(row.parameters(), materials.elastic[m], materials.strengths[m], materials.parameters[m]);
        if (std::optional<std::string> fault =
                row.kernel.check(PlyMaterial{materials.elastic[m], materials.strengths[m], values.span()}, name))
            return fault;
    }
    return std::nullopt;
}

}  // namespace velmora::criteria

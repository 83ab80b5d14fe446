#include "criteria/criteria_table.hpp"

#include <string>

namespace velmora::criteria {

namespace {

// Lower case, with - for _.
std::string normalised(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c == '_') c = '-';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

}  // namespace

std::optional<model::FailureCriterion> criterion_named(std::string_view name) {
    const std::string wanted = normalised(name);
    for (const CriterionRow& row : CRITERIA)
        if (wanted == normalised(row.option) || wanted == normalised(row.key)) return row.criterion;
    return std::nullopt;
}

std::string criterion_options() {
    std::string words;
    for (int i = 0; i < CRITERION_COUNT; ++i) {
        if (i > 0) words += i + 1 == CRITERION_COUNT ? " or " : ", ";
        words += CRITERIA[i].option;
    }
    return words;
}

}  // namespace velmora::criteria

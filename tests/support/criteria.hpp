#pragma once

#include "criteria/criteria_table.hpp"
#include "model/analysis_case.hpp"

#include <string>
#include <vector>

namespace velmora::testing {

// Every criterion of the table of criteria, in the order of their numbers.
inline std::vector<model::FailureCriterion> every_criterion() {
    std::vector<model::FailureCriterion> all;
    for (const criteria::CriterionRow& row : criteria::CRITERIA) all.push_back(row.criterion);
    return all;
}

// A criterion's key, for the names of parameterised tests and traces.
inline std::string criterion_name(model::FailureCriterion criterion) {
    return std::string(criteria::row_of(criterion).key);
}

}  // namespace velmora::testing

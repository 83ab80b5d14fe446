#pragma once

#include "criteria/criteria_table.hpp"
#include "model/analysis_case.hpp"
#include "model/criteria_results.hpp"
#include "model/results.hpp"

#include <array>

namespace velmora::failure {

// factor x unit loads, each product worked in double and rounded once.
model::LoadVector scaled_loads(float factor, const model::LoadVector& unit_loads);

// Every criterion on the same unit loads and residual stresses, in the order
// of their numbers.
using CriteriaAtUnitLoads = std::array<model::CriterionAtUnitLoads, criteria::CRITERION_COUNT>;

// Every criterion on the stresses of the case's unit loads on top of the
// residual stresses, both as `first_ply` holds them. The chosen criterion's
// run is first_ply's own, value for value; a criterion under which no face
// fails, or under which the residual stresses alone fail a face, is reported
// as such.
CriteriaAtUnitLoads criteria_at_unit_loads(const model::AnalysisCase& analysis,
                                           const model::FirstPlyResult& first_ply);

}  // namespace velmora::failure

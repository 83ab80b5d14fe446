#pragma once

#include "model/analysis_case.hpp"
#include "model/criteria_results.hpp"
#include "model/response.hpp"
#include "model/stiffness.hpp"

namespace velmora::failure {

// factor x unit loads, each product worked in double and rounded once.
model::LoadVector scaled_loads(float factor, const model::LoadVector& unit_loads);

// Every criterion on the case's unit loads on top of `residual`, the
// response to its temperature and moisture change alone. The chosen
// criterion's run is the one first_ply_failure makes, value for value; a
// criterion under which no face fails, or under which the residual stresses
// alone fail a face, is reported as such rather than thrown. Throws
// model::UnanalysableCase when the stresses of the unit loads are not finite.
model::CriteriaAtUnitLoads criteria_at_unit_loads(const model::AnalysisCase& analysis,
                                                  const model::LaminateStiffness& stiffness,
                                                  const model::LaminateResponse& residual);

}  // namespace velmora::failure

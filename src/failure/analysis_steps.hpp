#pragma once

#include "app/analysis_case.hpp"

#include <ostream>

namespace velmora {

// One response run of the laminate: midplane strains, interface strains and
// the ply stresses in laminate and ply axes for the given mechanical loads,
// hygrothermal resultants and changes of temperature and moisture. A
// mechanical run passes zero vectors and zero changes here, so the case's own
// delta_temperature, delta_moisture, thermal_resultants and
// moisture_resultants are never touched.
void run_laminate_response(AnalysisCase& analysis, const LoadVector& mechanical_loads,
                           const LoadVector& thermal_resultants, const LoadVector& moisture_resultants,
                           const float& temperature_change, const float& moisture_change);

// Mechanical run: the given loads alone, without temperature or moisture change.
void run_mechanical_response(AnalysisCase& analysis, const LoadVector& mechanical_loads);

// Residual run (no mechanical load, the actual temperature and moisture
// change) and its 1-2 ply stresses kept as residual_stresses_12.
void compute_residual_stresses(AnalysisCase& analysis);

// The chosen criterion on the latest mechanical run: 1 maximum stress,
// 2 Tsai-Hill, any other value Tsai-Wu.
void evaluate_criterion(AnalysisCase& analysis);

// Message that the temperature and moisture change alone already fail the
// laminate: the criterion's heading and the common paragraph.
void report_residual_failure(std::ostream& out, const FailureCriterion& criterion);

}  // namespace velmora

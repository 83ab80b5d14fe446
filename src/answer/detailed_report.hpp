#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"
#include "model/stiffness.hpp"

#include <ostream>

namespace velmora::report {

// Name of the report of a first-ply failure run.
inline constexpr const char* REPORT_FILE_NAME = "Answer.txt";

// The records of "Answer.txt": the materials, the laminate and its loading as
// entered, every stiffness matrix, the hygrothermal resultants, the first-ply
// failure prediction, and the midplane strains and ply stresses at the
// failure loads.
void write_detailed_report(std::ostream& out, const model::AnalysisCase& analysis,
                           const model::LaminateStiffness& stiffness, const model::FirstPlyResult& result);

}  // namespace velmora::report

#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"

#include <ostream>

namespace velmora::report {

inline constexpr const char* ENVELOPE_FILE_NAME = "Envelop.txt";

// The ply number written for a direction in which the residual stresses alone
// fail a ply; too wide for its two columns, it shows as "**".
inline constexpr int RESIDUAL_FAILURE_PLY_CODE = 1111;

// The records of "Envelop.txt": a 13-record heading (criterion, temperatures,
// column titles), then one record per envelope point with the two resultants
// at first-ply failure, the failed ply and, for the maximum stress criterion,
// the failure type.
void write_envelope_file(std::ostream& out, const model::AnalysisCase& analysis,
                         const model::EnvelopeResult& envelope);

}  // namespace velmora::report

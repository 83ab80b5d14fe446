#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"

#include <ostream>

namespace velmora::report {

// Mode 1's summary: the failed ply, the load factor and the failure loads,
// and where the detailed report went.
void write_first_ply_summary(std::ostream& out, const model::FirstPlyResult& result);

// The temperature and moisture change alone already fail the laminate: the
// criterion's heading and the common paragraph.
void write_residual_failure(std::ostream& out, model::FailureCriterion criterion);

// Mode 2's closing lines, once "Envelop.txt" is written.
void write_envelope_done(std::ostream& out);

}  // namespace velmora::report

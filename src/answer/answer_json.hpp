#pragma once

#include "model/analysis_case.hpp"
#include "model/criteria_results.hpp"
#include "model/engineering_constants.hpp"
#include "model/response.hpp"
#include "model/results.hpp"
#include "model/stiffness.hpp"

#include <ostream>
#include <span>

namespace velmora::report {

// Name of the structured results of a first-ply failure run, beside "Answer.txt".
inline constexpr const char* ANSWER_JSON_FILE_NAME = "Answer.json";

// Everything "Answer.json" reports on a mode 1 run.
struct AnswerContents {
    const model::AnalysisCase& analysis;
    const model::LaminateStiffness& stiffness;
    const model::EngineeringConstants& constants;
    const model::FirstPlyResult& first_ply;       // the chosen criterion's run
    std::span<const model::CriterionAtUnitLoads> criteria;  // every criterion, in the order of their numbers
    const model::PlyStrains& strains_at_failure;  // unused after a residual failure
};

// Writes the results as JSON, straight to `out`: what was analysed, the
// laminate, the residual stresses, each criterion's factors, and the state at
// the chosen criterion's failure loads (null when the residual stresses alone
// fail the laminate). The key names are documented in README.md and kept
// stable. A container of scalars is written on one line, any other one member
// a line; nothing is allocated per value.
void write_answer_json(std::ostream& out, const AnswerContents& contents);

}  // namespace velmora::report

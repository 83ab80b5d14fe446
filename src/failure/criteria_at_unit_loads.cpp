/*
 * Runs every criterion of criteria::CRITERIA on the same unit-load and residual stresses. For each
 * one it records the run, every face's result and the failing faces, plus the failure loads when a
 * ply fails.
 */
#include "failure/criteria_at_unit_loads.hpp"

#include "failure/criterion_run.hpp"

namespace velmora::failure {

model::LoadVector scaled_loads(float factor, const model::LoadVector& unit_loads) {
    model::LoadVector loads{};
    for (int i = 1; i <= 6; ++i)
        loads[i] = static_cast<float>(static_cast<double>(factor) * static_cast<double>(unit_loads[i]));
    return loads;
}

CriteriaAtUnitLoads criteria_at_unit_loads(const model::AnalysisCase& analysis,
                                           const model::FirstPlyResult& first_ply) {
    const CriterionInput input{analysis.layup, analysis.material_tables(), first_ply.unit.stresses_12,
                               first_ply.residual.stresses_12};
    CriteriaAtUnitLoads result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        model::CriterionAtUnitLoads& entry = result[i];
        entry.criterion = criteria::CRITERIA[i].criterion;
        const CriterionRun run = run_criterion(entry.criterion, input);
        entry.run = run.result;
        // Only a ply failure has a factor to scale; otherwise failure_loads keeps the zero vector
        // from result{}.
        if (entry.run.outcome == model::CriterionResult::Outcome::ply_fails)
            entry.failure_loads = scaled_loads(entry.run.factor, analysis.unit_loads);
        entry.faces = run.faces;
        entry.failing = failing_faces(entry.faces);
    }
    return result;
}

}  // namespace velmora::failure

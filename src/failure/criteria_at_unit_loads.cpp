#include "failure/criteria_at_unit_loads.hpp"

#include "failure/criterion.hpp"
#include "failure/face_factors.hpp"

namespace velmora::failure {

model::LoadVector scaled_loads(float factor, const model::LoadVector& unit_loads) {
    model::LoadVector loads{};
    for (int i = 1; i <= 6; ++i)
        loads[i] = static_cast<float>(static_cast<double>(factor) * static_cast<double>(unit_loads[i]));
    return loads;
}

model::CriteriaAtUnitLoads criteria_at_unit_loads(const model::AnalysisCase& analysis,
                                                  const model::FirstPlyResult& first_ply) {
    const CriterionInput input{analysis.layup, analysis.strengths, first_ply.unit.stresses_12,
                               first_ply.residual.stresses_12};
    model::CriteriaAtUnitLoads result{};
    for (const model::FailureCriterion criterion : model::ALL_CRITERIA) {
        model::CriterionAtUnitLoads& entry = result.by_number[static_cast<int>(criterion)];
        entry.criterion = criterion;
        entry.run = evaluate_criterion(criterion, input);
        if (entry.run.outcome == model::CriterionResult::Outcome::ply_fails)
            entry.failure_loads = scaled_loads(entry.run.factor, analysis.unit_loads);
        entry.face_factors = face_factors(criterion, input);
        entry.failing = failing_faces(entry.face_factors);
    }
    return result;
}

}  // namespace velmora::failure

/*
 * Finds the load factor at which the first ply fails. It checks that the criterion can judge the
 * materials, then gets the residual state of the temperature and moisture change, the stresses of
 * the unit loads alone, the criterion's factor on those, and the laminate at the failure loads.
 * Each state is checked finite before the next step uses it, and every dead end throws
 * model::UnanalysableCase.
 */
#include "failure/first_ply_failure.hpp"

#include "criteria/criteria_table.hpp"

#include "failure/criteria_at_unit_loads.hpp"
#include "failure/criterion_run.hpp"
#include "failure/finite_state.hpp"
#include "mechanics/laminate_response.hpp"
#include "model/error.hpp"

#include <optional>
#include <string>

namespace velmora::failure {

model::FirstPlyResult first_ply_failure(const model::AnalysisCase& analysis,
                                        const model::LaminateStiffness& stiffness) {
    if (std::optional<std::string> fault =
            criteria::criterion_fault(analysis.criterion, analysis.layup, analysis.material_tables()))
        throw model::UnanalysableCase(*fault);
    // Computed once and applied twice: with no loads for the residual state, and with the failure
    // loads at the end.
    const mechanics::HygrothermalLoading hygrothermal =
        mechanics::hygrothermal_loading(analysis.environment, stiffness);
    model::FirstPlyResult result{};
    const int ply_count = analysis.layup.ply_count;
    result.residual = mechanics::laminate_response(analysis.layup, stiffness, model::LoadVector{}, hygrothermal);
    if (!detail::all_finite(result.residual, ply_count))
        throw model::UnanalysableCase("the stresses of the temperature and moisture change are not finite");

    // Stresses of the unit loads alone, then the factor on them.
    result.unit = mechanics::laminate_response(analysis.layup, stiffness, analysis.unit_loads,
                                               mechanics::NO_HYGROTHERMAL_LOADING);
    if (!detail::all_finite(result.unit, ply_count))
        throw model::UnanalysableCase(
            "the ply stresses of the unit loads are not finite (check the size of the unit loads)");
    // Unit and residual stresses go in apart, so the factor scales only the unit-load part while
    // the residual part stays fixed.
    result.at_unit_loads = evaluate_criterion(
        analysis.criterion,
        {analysis.layup, analysis.material_tables(), result.unit.stresses_12, result.residual.stresses_12});
    switch (result.at_unit_loads.outcome) {
    // When the residual stresses alone fail a ply, the result comes back with the failure loads
    // and the state at failure left value-initialised.
    case model::CriterionResult::Outcome::residual_failure: return result;
    case model::CriterionResult::Outcome::no_failure:
        throw model::UnanalysableCase("no ply fails under the unit loads, whatever the load factor");
    case model::CriterionResult::Outcome::ply_fails: break;
    }

    // The failure loads are the unit loads scaled by the factor just found.
    result.failure_loads = scaled_loads(result.at_unit_loads.factor, analysis.unit_loads);
    if (!detail::all_finite(result.failure_loads))
        throw model::UnanalysableCase("the failure loads are not finite");
    // The laminate at first-ply failure: the failure loads together with the
    // temperature and moisture change.
    result.at_failure = mechanics::laminate_response(analysis.layup, stiffness, result.failure_loads, hygrothermal);
    if (!detail::all_finite(result.at_failure, ply_count))
        throw model::UnanalysableCase("the strains and stresses at the failure loads are not finite");
    return result;
}

}  // namespace velmora::failure

#include "failure/first_ply_failure.hpp"

#include "failure/criterion.hpp"
#include "mechanics/laminate_response.hpp"

namespace velmora::failure {

model::FirstPlyResult first_ply_failure(const model::AnalysisCase& analysis,
                                        const model::LaminateStiffness& stiffness) {
    const mechanics::HygrothermalLoading hygrothermal =
        mechanics::hygrothermal_loading(analysis.environment, stiffness);
    model::FirstPlyResult result{};
    result.residual = mechanics::laminate_response(analysis.layup, stiffness, model::LoadVector{}, hygrothermal);

    // Stresses of the unit loads alone, then the factor on them.
    const model::LaminateResponse unit = mechanics::laminate_response(
        analysis.layup, stiffness, analysis.unit_loads, mechanics::NO_HYGROTHERMAL_LOADING);
    result.at_unit_loads = evaluate_criterion(
        analysis.criterion, {analysis.layup, analysis.strengths, unit.stresses_12, result.residual.stresses_12});
    if (result.residual_failure()) return result;

    for (int i = 1; i <= 6; ++i) {
        result.failure_loads[i] = static_cast<float>(static_cast<double>(result.at_unit_loads.factor) *
                                                     static_cast<double>(analysis.unit_loads[i]));
    }
    // The laminate at first-ply failure: the failure loads together with the
    // temperature and moisture change.
    result.at_failure = mechanics::laminate_response(analysis.layup, stiffness, result.failure_loads, hygrothermal);
    return result;
}

}  // namespace velmora::failure

#include "failure/load_case_set.hpp"

#include "failure/finite_state.hpp"
#include "failure/prepared_criterion.hpp"
#include "mechanics/face_stresses.hpp"
#include "mechanics/laminate_response.hpp"
#include "model/error.hpp"

#include <algorithm>
#include <atomic>
#include <limits>

namespace velmora::failure {

namespace {

constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
// Load cases per share of the work: enough to keep the threads' hand-over rare.
constexpr std::size_t CASES_PER_SHARE = 256;

void lower_to(std::atomic<std::size_t>& least, std::size_t value) {
    std::size_t seen = least.load(std::memory_order_relaxed);
    while (value < seen && !least.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

}  // namespace

std::vector<model::LoadCaseResult> load_case_results(const model::AnalysisCase& analysis,
                                                     const model::LaminateStiffness& stiffness,
                                                     const std::vector<model::LoadCase>& load_cases,
                                                     const std::vector<model::FailureCriterion>& criteria,
                                                     WorkPool& pool) {
    const model::LaminateResponse residual = mechanics::laminate_response(
        analysis.layup, stiffness, model::LoadVector{}, mechanics::hygrothermal_loading(analysis.environment, stiffness));
    if (!detail::all_finite(residual, analysis.layup.ply_count))
        throw model::UnanalysableCase("the stresses of the temperature and moisture change are not finite");
    const mechanics::PlyStressRecovery recovery =
        mechanics::ply_stress_recovery(analysis.layup, stiffness, mechanics::NO_HYGROTHERMAL_LOADING);
    std::vector<detail::PreparedCriterion> prepared;
    prepared.reserve(criteria.size());
    for (const model::FailureCriterion criterion : criteria)
        prepared.emplace_back(criterion, analysis.layup, analysis.strengths, residual.stresses_12);

    const std::size_t per_case = criteria.size();
    std::vector<model::LoadCaseResult> results(load_cases.size() * per_case);
    std::atomic<std::size_t> first_not_finite{NONE};
    pool.for_each_range(load_cases.size(), CASES_PER_SHARE, [&](std::size_t begin, std::size_t end) {
        mechanics::FaceStresses12 stresses;
        const mechanics::HygrothermalLoading& none = mechanics::NO_HYGROTHERMAL_LOADING;
        for (std::size_t i = begin; i < end; ++i) {
            const model::LoadCase& load_case = load_cases[i];
            const model::StrainVector midplane = mechanics::midplane_strains(
                load_case.loads, none.thermal_resultants, none.moisture_resultants, stiffness.abd_inverse);
            if (!mechanics::face_stresses_12(recovery, midplane, stresses)) {
                lower_to(first_not_finite, i);
                return;
            }
            for (std::size_t c = 0; c < per_case; ++c)
                results[i * per_case + c] = model::load_case_result(prepared[c].run(stresses), load_case.ultimate_factor);
        }
    });
    if (const std::size_t bad = first_not_finite.load(); bad != NONE)
        throw model::UnanalysableCase("the ply stresses of load case \"" + load_cases[bad].name +
                                      "\" are not finite (check the size of its loads)");
    return results;
}

}  // namespace velmora::failure

#include "failure/progressive.hpp"

#include "criteria/criteria_table.hpp"
#include "criteria/component_factors.hpp"
#include "failure/criterion_run.hpp"
#include "failure/finite_state.hpp"
#include "mechanics/laminate_response.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/error.hpp"
#include "model/face_results.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::failure {

namespace {

using model::DamageMode;
using model::PlyCondition;

// The compliance of the laminate along the load, L . ([abd] L).
template <typename Real>
double compliance_along(const model::LoadVector& load, const model::Matrix6Of<Real>& abd_inverse) {
    double sum = 0.0;
    for (int i = 1; i <= 6; ++i) {
        double row = 0.0;
        for (int j = 1; j <= 6; ++j) row += static_cast<double>(abd_inverse[i][j]) * static_cast<double>(load[j]);
        sum += static_cast<double>(load[i]) * row;
    }
    return sum;
}

model::LoadVector scaled(float factor, const model::LoadVector& load) {
    model::LoadVector loads{};
    for (int i = 1; i <= 6; ++i)
        loads[i] = static_cast<float>(static_cast<double>(factor) * static_cast<double>(load[i]));
    return loads;
}

// The laminate's midplane strains and curvatures under `factor` x the load
// together with its temperature and moisture change.
template <typename Real>
model::StrainVector strains_at(float factor, const model::LoadVector& load,
                               const model::LaminateStiffnessOf<Real>& stiffness) {
    const model::Vector6Of<Real> strains = mechanics::laminate_strains(
        scaled(factor, load), stiffness.thermal_resultants, stiffness.moisture_resultants, stiffness);
    model::StrainVector stored{};
    for (int i = 1; i <= 6; ++i) stored[i] = static_cast<float>(strains[i]);
    return stored;
}

// The ply stresses a step judges: those of the temperature and moisture
// change alone, and those of the load.
struct StepStresses {
    model::LaminateResponse residual;
    model::LaminateResponse mechanical;
};

template <typename Real>
void stresses_of(const model::AnalysisCase& analysis, const model::LaminateStiffnessOf<Real>& stiffness,
                 const model::LoadVector& load, StepStresses& out) {
    out.residual = mechanics::laminate_response(analysis.layup, stiffness, model::LoadVector{},
                                                mechanics::hygrothermal_loading(analysis.environment, stiffness));
    out.mechanical =
        mechanics::laminate_response(analysis.layup, stiffness, load, mechanics::HygrothermalLoadingOf<Real>{});
}

// The laminate as the sequence has left it. Up to the first event it is
// intact and formed as first-ply failure forms it, in single precision, so
// that the first event is first-ply failure to the bit. A degraded laminate
// is ill-conditioned (a ply that has lost its matrix resists some strains
// only with d times its matrix moduli), and is formed and solved in double.
struct CurrentLaminate {
    model::LaminateStiffness intact;
    model::LaminateStiffnessOf<double> degraded;
    bool is_degraded = false;

    // use(stiffness) with the laminate's stiffness quantities.
    template <typename Use>
    decltype(auto) with(Use&& use) const {
        return is_degraded ? use(degraded) : use(intact);
    }

    // Forms the laminate with the plies' moduli degraded by `moduli`; false
    // when it is singular: its stiffness quantities are not finite, or its
    // scaled condition number exceeds SINGULAR_CONDITION.
    bool form_degraded(const model::AnalysisCase& analysis, const mechanics::PlyModulusFactors& moduli) {
        try {
            degraded = mechanics::laminate_stiffness<double>(analysis, moduli);
        } catch (const model::Error&) {
            return false;
        }
        is_degraded = true;
        return mechanics::scaled_condition_number(degraded.abd, degraded.abd_inverse) <= model::SINGULAR_CONDITION;
    }
};

// The fiber mode when |sigma1|/X is the largest of the three ratios of the
// face's state, each against the strength on the stress's side.
DamageMode mode_of_state(double s1, double s2, double s12, const model::Strengths& strength) {
    const double fiber = std::fabs(s1) / static_cast<double>(s1 >= 0.0 ? strength.sig11_plus : strength.sig11_minus);
    const double transverse =
        std::fabs(s2) / static_cast<double>(s2 >= 0.0 ? strength.sig22_plus : strength.sig22_minus);
    const double shear = std::fabs(s12) / static_cast<double>(strength.sig12);
    return fiber >= transverse && fiber >= shear ? DamageMode::fiber : DamageMode::matrix;
}

// One face's part in a step: its factor (0 when the residual stresses alone
// fail it) and the mode it fails in.
struct FaceJudgement {
    float factor = model::NO_FAILURE_FACTOR;
    DamageMode mode = DamageMode::matrix;
};

// A matrix-failed ply's face: fiber failure alone, sigma1 against Xt or Xc.
FaceJudgement fiber_only(double s1, double r1, const model::Strengths& strength) {
    if (r1 > static_cast<double>(strength.sig11_plus) || -static_cast<double>(strength.sig11_minus) > r1)
        return {0.0f, DamageMode::fiber};
    return {criteria::component_factor(s1, static_cast<double>(strength.sig11_plus) - r1,
                                                      -static_cast<double>(strength.sig11_minus) - r1),
            DamageMode::fiber};
}

// An intact ply's face under the criterion: the damage of the mode it names,
// else the mode of the face's state.
FaceJudgement by_criterion(const criteria::CriterionRow& row, const model::FaceResult& face,
                           const model::Triple& mechanical, const model::Triple& residual,
                           const model::Strengths& strength) {
    FaceJudgement judgement;
    judgement.factor = face.kind == model::FaceKind::residual ? 0.0f : face.factor;
    if (const criteria::ModeRow* mode = criteria::mode_row(row, face.mode)) {
        judgement.mode = mode->damage;
    } else {
        const double f = judgement.factor;
        judgement.mode = mode_of_state(static_cast<double>(residual[1]) + f * static_cast<double>(mechanical[1]),
                                       static_cast<double>(residual[2]) + f * static_cast<double>(mechanical[2]),
                                       static_cast<double>(residual[3]) + f * static_cast<double>(mechanical[3]),
                                       strength);
    }
    return judgement;
}

void degrade(mechanics::ModulusFactors& factors, DamageMode mode, const model::ProgressiveSettings& settings) {
    const float d = settings.degradation;
    if (settings.scheme == model::DegradationScheme::total || mode == DamageMode::fiber) factors.e11 = d;
    factors.e22 = d;
    factors.g12 = d;
}

}  // namespace

model::ProgressiveResult progressive_failure(const model::AnalysisCase& analysis,
                                             model::FailureCriterion criterion, const model::LoadVector& load,
                                             const model::ProgressiveSettings& settings) {
    const model::Layup& layup = analysis.layup;
    const criteria::CriterionRow& row = criteria::row_of(criterion);
    const int ply_count = layup.ply_count;
    const bool total = settings.scheme == model::DegradationScheme::total;
    model::ProgressiveResult result{};
    model::OneBased<PlyCondition, model::PLY_CAPACITY> conditions{};
    mechanics::PlyModulusFactors moduli{};

    CurrentLaminate laminate{mechanics::laminate_stiffness(analysis, moduli), {}, false};
    const double intact_compliance = compliance_along(load, laminate.intact.abd_inverse);
    const double compliance_limit = intact_compliance / std::sqrt(static_cast<double>(settings.degradation));
    result.initial = strains_at(0.0f, load, laminate.intact);
    float applied = 0.0f;
    StepStresses stresses;

    while (true) {
        laminate.with([&](const auto& stiffness) { stresses_of(analysis, stiffness, load, stresses); });
        const model::LaminateResponse& residual = stresses.residual;
        const model::LaminateResponse& mechanical = stresses.mechanical;
        if (!detail::all_finite(residual, ply_count) || !detail::all_finite(mechanical, ply_count)) {
            if (result.event_count == 0)
                throw model::UnanalysableCase("the ply stresses of the load case are not finite");
            result.ending = model::ProgressiveResult::Ending::singular;
            break;
        }
        const model::FaceResults by_face =
            run_criterion(criterion, {layup, analysis.material_tables(), mechanical.stresses_12, residual.stresses_12})
                .faces;

        // Each face's factor and mode; the smallest factor.
        FaceJudgement judged[model::PLY_CAPACITY][2];
        float smallest = model::NO_FAILURE_FACTOR;
        for (int ply = 1; ply <= ply_count; ++ply) {
            const PlyCondition condition = conditions[ply];
            if (condition == PlyCondition::fiber_failed) continue;
            const model::Strengths& strength = analysis.strengths[layup.plies[ply].material];
            for (int face = 1; face <= 2; ++face) {
                const model::Triple& s = mechanical.stresses_12[ply][face];
                const model::Triple& r = residual.stresses_12[ply][face];
                FaceJudgement& j = judged[ply - 1][face - 1];
                j = condition == PlyCondition::intact ? by_criterion(row, by_face.faces[ply][face], s, r, strength)
                                                                     : fiber_only(static_cast<double>(s[1]),
                                                                   static_cast<double>(r[1]), strength);
                smallest = std::min(smallest, j.factor);
            }
        }
        if (!(smallest < model::NO_FAILURE_FACTOR)) {
            result.ending = model::ProgressiveResult::Ending::no_further_failure;
            break;
        }

        // The event: every face within the tolerance of the smallest factor.
        applied = std::max(applied, smallest);
        model::ProgressiveEvent& event = result.events[++result.event_count];
        event.factor = applied;
        event.first_failure = result.failure_count + 1;
        event.before = laminate.with([&](const auto& stiffness) { return strains_at(applied, load, stiffness); });
        const double limit = model::FAILING_FACE_TOLERANCE * static_cast<double>(smallest);
        bool fiber_failure = false;
        for (int ply = 1; ply <= ply_count; ++ply) {
            if (conditions[ply] == PlyCondition::fiber_failed) continue;
            model::PlyFailure failure{ply, 0, DamageMode::matrix};
            for (int face = 1; face <= 2; ++face) {
                const FaceJudgement& j = judged[ply - 1][face - 1];
                if (!(static_cast<double>(j.factor) - static_cast<double>(smallest) <= limit)) continue;
                failure.faces |= face == 1 ? model::LOWER_FACE : model::UPPER_FACE;
                if (j.mode == DamageMode::fiber || conditions[ply] == PlyCondition::matrix_failed)
                    failure.mode = DamageMode::fiber;
            }
            if (failure.faces == 0) continue;
            result.failures[++result.failure_count] = failure;
            ++event.failure_count;
            fiber_failure = fiber_failure || failure.mode == DamageMode::fiber;
            // In the total scheme any failure leaves nothing to judge.
            conditions[ply] = total || failure.mode == DamageMode::fiber ? PlyCondition::fiber_failed
                                                                          : PlyCondition::matrix_failed;
            degrade(moduli[ply], failure.mode, settings);
        }
        if (result.event_count == 1) result.first_ply_factor = applied;
        if (fiber_failure && !(result.first_fiber_factor < model::NO_FAILURE_FACTOR))
            result.first_fiber_factor = applied;
        result.last_ply_factor = applied;

        // The degraded laminate, for the strains after the event and the next step.
        if (!laminate.form_degraded(analysis, moduli)) {
            for (float& strain : event.after) strain = std::numeric_limits<float>::quiet_NaN();
            result.ending = model::ProgressiveResult::Ending::singular;
            break;
        }
        event.after = strains_at(applied, load, laminate.degraded);
        const bool every_ply_failed = std::all_of(
            conditions.begin(), conditions.begin() + ply_count, [](PlyCondition c) { return c == PlyCondition::fiber_failed; });
        if (every_ply_failed) {
            result.ending = model::ProgressiveResult::Ending::every_ply_failed;
            break;
        }
        if (compliance_along(load, laminate.degraded.abd_inverse) > compliance_limit) {
            result.ending = model::ProgressiveResult::Ending::compliance;
            break;
        }
    }
    return result;
}

}  // namespace velmora::failure

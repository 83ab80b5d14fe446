#include "failure/prepared_criterion.hpp"

#include "mechanics/lane_kernel.hpp"

namespace velmora::failure::detail {

namespace {

using model::FailureCriterion;
using FaceWork = PreparedCriterion::FaceWork;

// The face's quadratic settled as far as lanes can: the kind of the face and
// its usual root, formed as solve_face_quadratic forms them.
inline void settle_quadratic(double a, double b, double c, float s11, float s22, float s12, FaceWork& w, int side,
                             int k) {
    const double discriminant = face_discriminant(a, b, c);
    const float first_root = first_face_root(a, b, discriminant);
    const bool loaded = has_mechanical_stress(s11, s22, s12);
    const bool usual = a > 0.0 && c < 0.0;
    const std::int32_t kind = c > 0.0 ? PreparedCriterion::RESIDUAL_FAILURE
                              : !loaded ? PreparedCriterion::NO_CANDIDATE
                              : discriminant < 0.0 ? PreparedCriterion::RESIDUAL_FAILURE
                              : usual ? PreparedCriterion::CANDIDATE
                                      : PreparedCriterion::OTHER_ROOTS;
    w.a[side][k] = a;
    w.b[side][k] = b;
    w.c[side][k] = c;
    w.factor[side][k] = first_root;
    w.kind[side][k] = kind;
}

// Each kernel runs blocks of FACE_LANE_BLOCK plies, one ply per lane.
constexpr int BLOCK = mechanics::FACE_LANE_BLOCK;

VELMORA_LANE_KERNEL
void tsai_wu_lanes(const PreparedCriterion::TsaiWuTerms& __restrict__ t,
                   const mechanics::FaceStresses12& __restrict__ m, int lanes, FaceWork& __restrict__ w) {
    for (int side = 0; side < FACE_SIDES; ++side) {
        for (int block = 0; block < lanes; block += BLOCK) {
            for (int lane = 0; lane < BLOCK; ++lane) {
                const int k = block + lane;
                const double s11 = m.sigma11[side][k];
                const double s22 = m.sigma22[side][k];
                const double s12 = m.tau12[side][k];
                const double a = tsai_wu_a(t.f11[k], t.f22[k], t.f66[k], t.twice_f12[k], s11, s22, s12);
                const double b = tsai_wu_b(t.f1[k], t.f2[k], t.twice_f12[k], t.twice_f11_r11[side][k],
                                           t.twice_f22_r22[side][k], t.twice_f66_r12[side][k], t.r11[side][k],
                                           t.r22[side][k], s11, s22, s12);
                settle_quadratic(a, b, t.c[side][k], m.sigma11[side][k], m.sigma22[side][k], m.tau12[side][k], w,
                                 side, k);
            }
        }
    }
}

VELMORA_LANE_KERNEL
void tsai_hill_lanes(const PreparedCriterion::TsaiHillTerms& __restrict__ t,
                     const mechanics::FaceStresses12& __restrict__ m, int lanes, FaceWork& __restrict__ w) {
    for (int side = 0; side < FACE_SIDES; ++side) {
        for (int block = 0; block < lanes; block += BLOCK) {
            for (int lane = 0; lane < BLOCK; ++lane) {
                const int k = block + lane;
                const float s11f = m.sigma11[side][k];
                const float s22f = m.sigma22[side][k];
                // The strengths follow the signs of s11 and s22.
                const bool x_compressive = s11f < 0.0f;
                const bool y_compressive = s22f < 0.0f;
                auto pick = [&](const double (&values)[PreparedCriterion::STRENGTH_SIDES][PLY_LANES]) {
                    return y_compressive ? (x_compressive ? values[3][k] : values[2][k])
                                         : (x_compressive ? values[1][k] : values[0][k]);
                };
                const TsaiHillProducts p{pick(t.y2s2), pick(t.x2s2), pick(t.x2y2), 0.0};
                const double c = y_compressive ? (x_compressive ? t.c[3][side][k] : t.c[2][side][k])
                                               : (x_compressive ? t.c[1][side][k] : t.c[0][side][k]);
                const double s11 = s11f;
                const double s22 = s22f;
                const double s12 = m.tau12[side][k];
                const double a = tsai_hill_a(p, s11, s22, s12);
                const double b = tsai_hill_b(p, t.r11[side][k], t.r22[side][k], t.twice_r11[side][k],
                                             t.twice_r22[side][k], t.twice_r12[side][k], s11, s22, s12);
                settle_quadratic(a, b, c, s11f, s22f, m.tau12[side][k], w, side, k);
            }
        }
    }
}

// The smallest component factor of each face; of equal ones the first in the
// order SIG11, SIG22, TAU12 gives the mode.
VELMORA_LANE_KERNEL
void maximum_stress_lanes(const PreparedCriterion::MaximumStressTerms& __restrict__ t,
                          const mechanics::FaceStresses12& __restrict__ m, int lanes, FaceWork& __restrict__ w) {
    for (int side = 0; side < FACE_SIDES; ++side) {
        for (int block = 0; block < lanes; block += BLOCK) {
            for (int lane = 0; lane < BLOCK; ++lane) {
                const int k = block + lane;
                const float f1 = component_factor(m.sigma11[side][k], t.tensile_margin[0][side][k],
                                                  t.compressive_margin[0][side][k]);
                const float f2 = component_factor(m.sigma22[side][k], t.tensile_margin[1][side][k],
                                                  t.compressive_margin[1][side][k]);
                const float f3 = component_factor(m.tau12[side][k], t.tensile_margin[2][side][k],
                                                  t.compressive_margin[2][side][k]);
                float factor = model::NO_FAILURE_FACTOR;
                std::int32_t mode = static_cast<std::int32_t>(model::FailureMode::none);
                if (f1 < factor) {
                    factor = f1;
                    mode = static_cast<std::int32_t>(model::FailureMode::fiber);
                }
                if (f2 < factor) {
                    factor = f2;
                    mode = static_cast<std::int32_t>(model::FailureMode::matrix);
                }
                if (f3 < factor) {
                    factor = f3;
                    mode = static_cast<std::int32_t>(model::FailureMode::shear);
                }
                w.factor[side][k] = factor;
                w.mode[side][k] = mode;
            }
        }
    }
}

}  // namespace

PreparedCriterion::PreparedCriterion(FailureCriterion criterion, const model::Layup& layup,
                                     const model::StrengthTable& strengths, const model::FaceStresses& residual_12)
    : criterion_(criterion),
      ply_count_(layup.ply_count),
      lanes_((layup.ply_count + mechanics::FACE_LANE_BLOCK - 1) / mechanics::FACE_LANE_BLOCK *
             mechanics::FACE_LANE_BLOCK) {
    for (int ply = 1; ply <= ply_count_; ++ply) {
        const auto k = static_cast<unsigned>(ply - 1);
        const model::Strengths& strength = strengths[layup.plies[ply].material];
        switch (criterion) {
        case FailureCriterion::tsai_wu: {
            const TsaiWuCoefficients coefficients = tsai_wu_coefficients(strength);
            TsaiWuTerms& t = tsai_wu_;
            t.f1[k] = coefficients.f1;
            t.f2[k] = coefficients.f2;
            t.f11[k] = coefficients.f11;
            t.f22[k] = coefficients.f22;
            t.f66[k] = coefficients.f66;
            t.twice_f12[k] = 2.0 * coefficients.f12;
            for (unsigned side = 0; side < FACE_SIDES; ++side) {
                const TsaiWuResidualTerms r =
                    tsai_wu_residual_terms(coefficients, residual_12[ply][static_cast<int>(side) + 1]);
                t.r11[side][k] = r.r11;
                t.r22[side][k] = r.r22;
                t.twice_f11_r11[side][k] = r.twice_f11_r11;
                t.twice_f22_r22[side][k] = r.twice_f22_r22;
                t.twice_f66_r12[side][k] = r.twice_f66_r12;
                t.c[side][k] = r.c;
            }
            break;
        }
        case FailureCriterion::tsai_hill: {
            TsaiHillTerms& t = tsai_hill_;
            for (unsigned side = 0; side < FACE_SIDES; ++side) {
                const auto [r11, r22, r12] = in_double(residual_12[ply][static_cast<int>(side) + 1]);
                t.r11[side][k] = r11;
                t.r22[side][k] = r22;
                t.twice_r11[side][k] = 2.0 * r11;
                t.twice_r22[side][k] = 2.0 * r22;
                t.twice_r12[side][k] = 2.0 * r12;
            }
            for (unsigned index = 0; index < STRENGTH_SIDES; ++index) {
                const double x = (index & 1u) != 0 ? strength.sig11_minus : strength.sig11_plus;
                const double y = (index & 2u) != 0 ? strength.sig22_minus : strength.sig22_plus;
                const double s = strength.sig12;
                const TsaiHillProducts p = tsai_hill_products(x, y, s);
                t.y2s2[index][k] = p.y2s2;
                t.x2s2[index][k] = p.x2s2;
                t.x2y2[index][k] = p.x2y2;
                for (unsigned side = 0; side < FACE_SIDES; ++side) {
                    const auto [r11, r22, r12] = in_double(residual_12[ply][static_cast<int>(side) + 1]);
                    t.c[index][side][k] = tsai_hill_c(p, r11, r22, r12);
                }
            }
            break;
        }
        case FailureCriterion::maximum_stress: {
            MaximumStressTerms& t = maximum_stress_;
            const float tensile[3] = {strength.sig11_plus, strength.sig22_plus, strength.sig12};
            const float compressive[3] = {strength.sig11_minus, strength.sig22_minus, strength.sig12};
            for (unsigned side = 0; side < FACE_SIDES; ++side) {
                const model::Triple& residual = residual_12[ply][static_cast<int>(side) + 1];
                t.residual_fails[side][k] = maximum_stress_residual_fails(residual, strength) ? 1 : 0;
                for (unsigned c = 0; c < 3; ++c) {
                    const double r = residual[static_cast<int>(c) + 1];
                    t.tensile_margin[c][side][k] = static_cast<double>(tensile[c]) - r;
                    t.compressive_margin[c][side][k] = -static_cast<double>(compressive[c]) - r;
                }
            }
            break;
        }
        }
    }
}

model::CriterionResult PreparedCriterion::run(const mechanics::FaceStresses12& mechanical) const {
    FaceWork work;
    switch (criterion_) {
    case FailureCriterion::tsai_wu:
        tsai_wu_lanes(tsai_wu_, mechanical, lanes_, work);
        return run_quadratic(mechanical, work);
    case FailureCriterion::tsai_hill:
        tsai_hill_lanes(tsai_hill_, mechanical, lanes_, work);
        return run_quadratic(mechanical, work);
    case FailureCriterion::maximum_stress:
        maximum_stress_lanes(maximum_stress_, mechanical, lanes_, work);
        return run_maximum_stress(work);
    }
    return {};  // not reached: every criterion is handled above
}

// The faces in ply and face order, each settled as solve_face_quadratic
// settles it: most by the lanes, the rare faces of other kinds here.
model::CriterionResult PreparedCriterion::run_quadratic(const mechanics::FaceStresses12& mechanical,
                                                        const FaceWork& work) const {
    model::CriterionResult result{};
    for (int ply = 1; ply <= ply_count_; ++ply) {
        const auto k = static_cast<unsigned>(ply - 1);
        for (unsigned side = 0; side < FACE_SIDES; ++side) {
            const int face = static_cast<int>(side) + 1;
            const std::int32_t kind = work.kind[side][k];
            float factor = work.factor[side][k];
            if (kind != CANDIDATE) {
                if (kind == NO_CANDIDATE) continue;
                if (kind == RESIDUAL_FAILURE) {
                    result.outcome = model::CriterionResult::Outcome::residual_failure;
                    result.ply = ply;
                    result.face = face;
                    return result;
                }
                const FaceOutcome outcome = solve_face_quadratic(
                    work.a[side][k], work.b[side][k], work.c[side][k],
                    has_mechanical_stress(mechanical.sigma11[side][k], mechanical.sigma22[side][k],
                                          mechanical.tau12[side][k]),
                    factor);
                if (outcome == FaceOutcome::no_candidate) continue;
                if (outcome == FaceOutcome::residual_failure) {  // not reached: settled by the lanes
                    result.outcome = model::CriterionResult::Outcome::residual_failure;
                    result.ply = ply;
                    result.face = face;
                    return result;
                }
            }
            if (factor < result.factor)
                result = {model::CriterionResult::Outcome::ply_fails, factor, ply, face, model::FailureMode::none};
        }
    }
    return result;
}

model::CriterionResult PreparedCriterion::run_maximum_stress(const FaceWork& work) const {
    model::CriterionResult result{};
    for (int ply = 1; ply <= ply_count_; ++ply) {
        const auto k = static_cast<unsigned>(ply - 1);
        for (unsigned side = 0; side < FACE_SIDES; ++side) {
            const int face = static_cast<int>(side) + 1;
            if (maximum_stress_.residual_fails[side][k] != 0) {
                result.outcome = model::CriterionResult::Outcome::residual_failure;
                result.ply = ply;
                result.face = face;
                return result;
            }
            const float factor = work.factor[side][k];
            if (factor < result.factor)
                result = {model::CriterionResult::Outcome::ply_fails, factor, ply, face,
                          static_cast<model::FailureMode>(work.mode[side][k])};
        }
    }
    return result;
}

}  // namespace velmora::failure::detail

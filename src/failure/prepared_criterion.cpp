/*
 * Prepares one failure criterion against a fixed layup and fixed residual stresses, then judges
 * many mechanical stress fields with it. The constructor stores, per ply lane and face, everything
 * that depends only on the strengths and the residual stresses. run passes all faces through a
 * lane kernel, which writes each face's factor and kind into a FaceWork and keeps per-lane
 * summaries of the smallest factor and the first unsettled face. When no face is unsettled the
 * summary is the answer; otherwise run_quadratic or run_maximum_stress walks the faces in ply and
 * face order over the same FaceWork.
 */
#include "failure/prepared_criterion.hpp"

#include "mechanics/lane_kernel.hpp"

namespace velmora::failure::detail {

namespace {

using model::FailureCriterion;
using FaceWork = PreparedCriterion::FaceWork;

// Each kernel runs one ply per lane, in blocks (mechanics::for_lane_blocks).
using mechanics::for_lane_blocks;
// LaneSummaries keeps one slot per lane of a block, and each slot gathers every face that
// for_lane_blocks hands to its lane.
constexpr int BLOCK = mechanics::WIDE_LANE_BLOCK;

// A face's place in the walk: 2 (ply - 1) + side.
constexpr int NO_FACE = 1 << 30;

// What the walk over the faces would find, gathered while the lanes pass:
// the smallest candidate factor and the first face (in ply and face order)
// to give it, and the first face the lanes cannot settle (a residual failure,
// or a quadratic whose two roots must be weighed). Each lane keeps its own
// smallest (a smaller factor, or an equal one on an earlier face, replaces
// it); the lanes are combined at the end.
struct FaceSummary {
    // The defaults mean that nothing has been found: NO_FACE exceeds any real key, so any real
    // face key wins a comparison with it.
    float factor = model::NO_FAILURE_FACTOR;
    int face_key = NO_FACE;
    int unsettled_key = NO_FACE;
};

struct LaneSummaries {
    alignas(64) float factor[BLOCK];
    alignas(64) int face_key[BLOCK];
    alignas(64) int unsettled_key[BLOCK];

    LaneSummaries() {
        for (int lane = 0; lane < BLOCK; ++lane) {
            factor[lane] = model::NO_FAILURE_FACTOR;
            face_key[lane] = NO_FACE;
            unsettled_key[lane] = NO_FACE;
        }
    }

    // Written with selects rather than branches. A face that is not a candidate enters with
    // NO_FAILURE_FACTOR, and it can still take face_key when the lane has found no factor yet; run
    // reads face_key only after checking that the factor is below NO_FAILURE_FACTOR.
    void add(int lane, int key, bool candidate, bool unsettled, float face_factor) {
        const float f = candidate ? face_factor : model::NO_FAILURE_FACTOR;
        const bool smaller = f < factor[lane] || (f == factor[lane] && key < face_key[lane]);
        factor[lane] = smaller ? f : factor[lane];
        face_key[lane] = smaller ? key : face_key[lane];
        unsettled_key[lane] = unsettled && key < unsettled_key[lane] ? key : unsettled_key[lane];
    }

    // Keys are unique across lanes, so breaking ties by key picks the same face as the ply-by-ply
    // walk, even though the kernels visit every lower face before any upper one. For example,
    // equal factors on key 3 (ply 2, upper) and key 4 (ply 3, lower) give key 3.
    FaceSummary combined() const {
        FaceSummary summary;
        for (int lane = 0; lane < BLOCK; ++lane) {
            if (factor[lane] < summary.factor ||
                (factor[lane] == summary.factor && face_key[lane] < summary.face_key)) {
                summary.factor = factor[lane];
                summary.face_key = face_key[lane];
            }
            if (unsettled_key[lane] < summary.unsettled_key) summary.unsettled_key = unsettled_key[lane];
        }
        return summary;
    }
};

// The face's quadratic settled as far as lanes can: the kind of the face and
// its usual root, formed as solve_face_quadratic forms them and decides.
inline void settle_quadratic(double a, double b, double c, double s11, double s22, double s12, bool in_layup,
                             FaceWork& w, LaneSummaries& lanes, int side, int k, int lane) {
    // The kind is decided in this order: a lane past the layup is never a candidate; then c > 0 is
    // a residual failure even with no mechanical stress; then come an unloaded face, a negative
    // discriminant, and the usual a > 0, c < 0 case. For example, a = 2 and c = -1 with real roots
    // gives CANDIDATE, while a = 0 gives OTHER_ROOTS. The root is formed for every lane whether or
    // not it is used.
    const double discriminant = face_discriminant(a, b, c);
    const float first_root = first_face_root(a, b, discriminant);
    const bool loaded = has_mechanical_stress(s11, s22, s12);
    const bool usual = a > 0.0 && c < 0.0;
    const std::int32_t kind = !in_layup ? PreparedCriterion::NO_CANDIDATE
                              : c > 0.0 ? PreparedCriterion::RESIDUAL_FAILURE
                              : !loaded ? PreparedCriterion::NO_CANDIDATE
                              : discriminant < 0.0 ? PreparedCriterion::RESIDUAL_FAILURE
                              : usual ? PreparedCriterion::CANDIDATE
                                      : PreparedCriterion::OTHER_ROOTS;
    // a, b and c are kept so the walk can hand an OTHER_ROOTS face to solve_face_quadratic without
    // forming them again.
    w.a[side][k] = a;
    w.b[side][k] = b;
    w.c[side][k] = c;
    w.factor[side][k] = first_root;
    w.kind[side][k] = kind;
    // The key is 2k + side, so ply 3's upper face (k = 2, side 1) is 5; OTHER_ROOTS and
    // RESIDUAL_FAILURE faces mark the lane unsettled.
    lanes.add(lane, 2 * k + side, kind == PreparedCriterion::CANDIDATE,
              kind == PreparedCriterion::RESIDUAL_FAILURE || kind == PreparedCriterion::OTHER_ROOTS, first_root);
}

VELMORA_LANE_KERNEL
FaceSummary tsai_wu_lanes(const PreparedCriterion::TsaiWuTerms& __restrict__ t,
                          const mechanics::FaceStresses12& __restrict__ m, int ply_count, int lane_count,
                          FaceWork& __restrict__ w) {
    // Only a and b depend on the mechanical stresses; c comes prepared per face.
    LaneSummaries summaries;
    for (int side = 0; side < FACE_SIDES; ++side) {
        for_lane_blocks(lane_count, [&](int k, int lane) {
            const double s11 = m.sigma11[side][k];
            const double s22 = m.sigma22[side][k];
            const double s12 = m.tau12[side][k];
            const double a = tsai_wu_a(t.f11[k], t.f22[k], t.f66[k], t.twice_f12[k], s11, s22, s12);
            const double b = tsai_wu_b(t.f1[k], t.f2[k], t.twice_f12[k], t.twice_f11_r11[side][k],
                                       t.twice_f22_r22[side][k], t.twice_f66_r12[side][k], t.r11[side][k],
                                       t.r22[side][k], s11, s22, s12);
            // k < ply_count makes the padding lanes past the layup NO_CANDIDATE.
            settle_quadratic(a, b, t.c[side][k], s11, s22, s12, k < ply_count, w, summaries, side, k, lane);
        });
    }
    return summaries.combined();
}

VELMORA_LANE_KERNEL
FaceSummary tsai_hill_lanes(const PreparedCriterion::TsaiHillTerms& __restrict__ t,
                            const mechanics::FaceStresses12& __restrict__ m, int ply_count, int lane_count,
                            FaceWork& __restrict__ w) {
    LaneSummaries summaries;
    for (int side = 0; side < FACE_SIDES; ++side) {
        for_lane_blocks(lane_count, [&](int k, int lane) {
            const double s11 = m.sigma11[side][k];
            const double s22 = m.sigma22[side][k];
            const double s12 = m.tau12[side][k];
            // The strengths follow the signs of s11 and s22.
            const bool x_compressive = s11 < 0.0;
            const bool y_compressive = s22 < 0.0;
            // The index is (s11 < 0) + 2 (s22 < 0), matching the constructor's bits. For example,
            // s11 = -5 and s22 = 3 give index 1, with X compressive and Y tensile; a zero stress
            // takes the tensile strength.
            auto pick = [&](const double (&values)[PreparedCriterion::STRENGTH_SIDES][PLY_LANES]) {
                return y_compressive ? (x_compressive ? values[3][k] : values[2][k])
                                     : (x_compressive ? values[1][k] : values[0][k]);
            };
            const TsaiHillProducts p{pick(t.y2s2), pick(t.x2s2), pick(t.x2y2), 0.0};
            // c takes the same index, since its residual term is formed with the strengths of that
            // side.
            const double c = y_compressive ? (x_compressive ? t.c[3][side][k] : t.c[2][side][k])
                                           : (x_compressive ? t.c[1][side][k] : t.c[0][side][k]);
            const double a = tsai_hill_a(p, s11, s22, s12);
            const double b = tsai_hill_b(p, t.r11[side][k], t.r22[side][k], t.twice_r11[side][k],
                                         t.twice_r22[side][k], t.twice_r12[side][k], s11, s22, s12);
            settle_quadratic(a, b, c, s11, s22, s12, k < ply_count, w, summaries, side, k, lane);
        });
    }
    return summaries.combined();
}

// The smallest component factor of each face; of equal ones the first in the
// order SIG11, SIG22, TAU12 gives the mode.
VELMORA_LANE_KERNEL
FaceSummary maximum_stress_lanes(const PreparedCriterion::MaximumStressTerms& __restrict__ t,
                                 const mechanics::FaceStresses12& __restrict__ m, int ply_count, int lane_count,
                                 FaceWork& __restrict__ w) {
    LaneSummaries summaries;
    for (int side = 0; side < FACE_SIDES; ++side) {
        for_lane_blocks(lane_count, [&](int k, int lane) {
            // Each component is weighed against its prepared tensile and compressive margins.
            const float f1 = component_factor(m.sigma11[side][k], t.tensile_margin[0][side][k],
                                              t.compressive_margin[0][side][k]);
            const float f2 = component_factor(m.sigma22[side][k], t.tensile_margin[1][side][k],
                                              t.compressive_margin[1][side][k]);
            const float f3 = component_factor(m.tau12[side][k], t.tensile_margin[2][side][k],
                                              t.compressive_margin[2][side][k]);
            // A face with no component factor below NO_FAILURE_FACTOR keeps mode none.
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
            // Lanes past the layup hold no stress, and no residual failure.
            summaries.add(lane, 2 * k + side, k < ply_count, t.residual_fails[side][k] != 0, factor);
        });
    }
    return summaries.combined();
}

}  // namespace

// Only plies 1 to ply_count are filled, and the padding lanes keep the zeros of the members'
// value-initialisation. lanes_ rounds ply_count up to a multiple of FACE_LANE_BLOCK: with a block
// of 4, 5 plies give 8 lanes.
PreparedCriterion::PreparedCriterion(FailureCriterion criterion, const model::Layup& layup,
                                     const model::StrengthTable& strengths, const model::FaceStresses& residual_12)
    : criterion_(criterion),
      ply_count_(layup.ply_count),
      lanes_((layup.ply_count + mechanics::FACE_LANE_BLOCK - 1) / mechanics::FACE_LANE_BLOCK *
             mechanics::FACE_LANE_BLOCK) {
    for (int ply = 1; ply <= ply_count_; ++ply) {
        const auto k = static_cast<unsigned>(ply - 1);
        // Plies are one-based, and each takes the strengths of its own material.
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
            // Bit 0 of the index selects compressive X and bit 1 compressive Y, so index 3 uses
            // sig11_minus and sig22_minus; the kernel picks the index from the stress signs.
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
                    // c depends on both the strength side and the face's residual stresses, so
                    // there is one per pair.
                    t.c[index][side][k] = tsai_hill_c(p, r11, r22, r12);
                }
            }
            break;
        }
        case FailureCriterion::maximum_stress: {
            MaximumStressTerms& t = maximum_stress_;
            // Shear has one strength for both signs, so sig12 appears in both arrays.
            const float tensile[3] = {strength.sig11_plus, strength.sig22_plus, strength.sig12};
            const float compressive[3] = {strength.sig11_minus, strength.sig22_minus, strength.sig12};
            for (unsigned side = 0; side < FACE_SIDES; ++side) {
                const model::Triple& residual = residual_12[ply][static_cast<int>(side) + 1];
                // Kept as an int32 flag per face; the kernel reads it as the unsettled mark, and
                // run_maximum_stress reads it to stop the walk.
                t.residual_fails[side][k] = maximum_stress_residual_fails(residual, strength) ? 1 : 0;
                for (unsigned c = 0; c < 3; ++c) {
                    const double r = residual[static_cast<int>(c) + 1];
                    // For example, sig11_minus 1200 with a residual of 50 gives a compressive
                    // margin of -1250 and a tensile margin of sig11_plus - 50.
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
    // FaceWork is formed afresh on each call, so run keeps no state between calls.
    FaceWork work;
    FaceSummary summary;
    switch (criterion_) {
    case FailureCriterion::tsai_wu:
        summary = tsai_wu_lanes(tsai_wu_, mechanical, ply_count_, lanes_, work);
        break;
    case FailureCriterion::tsai_hill:
        summary = tsai_hill_lanes(tsai_hill_, mechanical, ply_count_, lanes_, work);
        break;
    case FailureCriterion::maximum_stress:
        summary = maximum_stress_lanes(maximum_stress_, mechanical, ply_count_, lanes_, work);
        break;
    }
    // Every face settled by the lanes: the smallest factor is the result.
    if (summary.unsettled_key == NO_FACE) {
        if (!(summary.factor < model::NO_FAILURE_FACTOR)) return {};  // no face gave a factor
        // The key decodes back: key 5 gives k = 2 and side 1, that is, ply 3, face 2.
        const auto k = static_cast<unsigned>(summary.face_key / 2);
        const auto side = static_cast<unsigned>(summary.face_key % 2);
        // Only maximum stress names a mode; the quadratic criteria report none.
        const auto mode = criterion_ == FailureCriterion::maximum_stress
                              ? static_cast<model::FailureMode>(work.mode[side][k])
                              : model::FailureMode::none;
        return {model::CriterionResult::Outcome::ply_fails, summary.factor, static_cast<int>(k) + 1,
                static_cast<int>(side) + 1, mode};
    }
    // An unsettled face sends the run to a walk in ply and face order, which stops at a residual
    // failure or weighs the roots face by face.
    return criterion_ == FailureCriterion::maximum_stress ? run_maximum_stress(work)
                                                          : run_quadratic(mechanical, work);
}

namespace {

// The smallest factor so far and the face that gave it first, as the walk
// over the faces keeps them.
struct SmallestSoFar {
    // ply stays 0 until a face gives a factor, which is how result tells that no face failed.
    float factor = model::NO_FAILURE_FACTOR;
    int ply = 0;
    int face = 0;
    model::FailureMode mode = model::FailureMode::none;

    model::CriterionResult result() const {
        if (ply == 0) return {};  // no face gave a factor
        return {model::CriterionResult::Outcome::ply_fails, factor, ply, face, mode};
    }
    // The run ends at a face the residual stresses alone fail, keeping the
    // smallest factor found before it.
    model::CriterionResult residual_failure_at(int failed_ply, int failed_face) const {
        return {model::CriterionResult::Outcome::residual_failure, factor, failed_ply, failed_face, mode};
    }
};

}  // namespace

// The faces in ply and face order, each settled as solve_face_quadratic
// settles it: most by the lanes, the rare faces of other kinds here. Only a
// strictly smaller factor replaces the smallest so far.
model::CriterionResult PreparedCriterion::run_quadratic(const mechanics::FaceStresses12& mechanical,
                                                        const FaceWork& work) const {
    SmallestSoFar smallest;
    for (int ply = 1; ply <= ply_count_; ++ply) {
        const auto k = static_cast<unsigned>(ply - 1);
        for (unsigned side = 0; side < FACE_SIDES; ++side) {
            const int face = static_cast<int>(side) + 1;
            const std::int32_t kind = work.kind[side][k];
            float factor = work.factor[side][k];
            if (kind != CANDIDATE) {
                if (kind == NO_CANDIDATE) continue;
                // The walk stops at the first residual failure in ply and face order, so faces
                // after it are not weighed even if their factors are smaller.
                if (kind == RESIDUAL_FAILURE) return smallest.residual_failure_at(ply, face);
                const FaceOutcome outcome = solve_face_quadratic(
                    work.a[side][k], work.b[side][k], work.c[side][k],
                    has_mechanical_stress(mechanical.sigma11[side][k], mechanical.sigma22[side][k],
                                          mechanical.tau12[side][k]),
                    factor);
                if (outcome == FaceOutcome::no_candidate) continue;
                // Not reached (the lanes settle these), kept for completeness.
                if (outcome == FaceOutcome::residual_failure) return smallest.residual_failure_at(ply, face);
            }
            // Only a strictly smaller factor replaces the current one, so on equal factors the
            // earlier face keeps the place.
            if (factor < smallest.factor) {
                smallest.factor = factor;
                smallest.ply = ply;
                smallest.face = face;
            }
        }
    }
    return smallest.result();
}

// Reached only when some face has residual_fails set; the component factors and modes come from
// the FaceWork the kernel filled.
model::CriterionResult PreparedCriterion::run_maximum_stress(const FaceWork& work) const {
    SmallestSoFar smallest;
    for (int ply = 1; ply <= ply_count_; ++ply) {
        const auto k = static_cast<unsigned>(ply - 1);
        for (unsigned side = 0; side < FACE_SIDES; ++side) {
            const int face = static_cast<int>(side) + 1;
            // The residual check comes before the factor, so a face whose residual stresses fail
            // ends the walk there, keeping the smallest factor of the faces before it.
            if (maximum_stress_.residual_fails[side][k] != 0) return smallest.residual_failure_at(ply, face);
            const float factor = work.factor[side][k];
            if (factor < smallest.factor) {
                smallest.factor = factor;
                smallest.ply = ply;
                smallest.face = face;
                smallest.mode = static_cast<model::FailureMode>(work.mode[side][k]);
            }
        }
    }
    return smallest.result();
}

}  // namespace velmora::failure::detail

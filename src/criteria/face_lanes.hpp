#pragma once

#include "mechanics/face_stresses.hpp"
#include "mechanics/lanes.hpp"
#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/results.hpp"
#include "model/vectors.hpp"

#include <cstdint>

namespace velmora::criteria {

using mechanics::FACE_SIDES;
using mechanics::LaneWidth;
using mechanics::PLY_LANES;

// Values prepared for every face, indexed [side][ply - 1].
using FaceValues = double[FACE_SIDES][PLY_LANES];

// The residual stresses of every face in the ply's axes, indexed [side][ply - 1].
struct ResidualLanes {
    alignas(64) FaceValues r11;
    alignas(64) FaceValues r22;
    alignas(64) FaceValues r12;

    void store(int side, int k, const model::Triple& residual) {
        r11[side][k] = residual[1];
        r22[side][k] = residual[2];
        r12[side][k] = residual[3];
    }
};

// What a criterion finds at every face, side by side, indexed [side][ply - 1].
struct FaceResultLanes {
    alignas(64) model::FaceKind kind[FACE_SIDES][PLY_LANES];
    alignas(64) float factor[FACE_SIDES][PLY_LANES];
    alignas(64) model::FailureMode mode[FACE_SIDES][PLY_LANES];

    model::FaceResult at(int ply, int face) const {
        const auto side = static_cast<unsigned>(face - 1);
        const auto k = static_cast<unsigned>(ply - 1);
        return {kind[side][k], factor[side][k], mode[side][k]};
    }
};

// A face's place in ply and face order: 2 (ply - 1) + side. NO_FACE comes
// after every face.
constexpr int face_key(int k, int side) { return 2 * k + side; }
inline constexpr int NO_FACE = 1 << 30;

// The first failure of a run over the faces in ply and face order: the
// smallest factor, of equal ones the first face to give it, and the first face
// the residual stresses alone fail, where the run stops.
struct FirstFaces {
    float factor = model::NO_FAILURE_FACTOR;
    int smallest = NO_FACE;  // the key of the face that gives `factor`
    int residual = NO_FACE;  // the key of the first face the residual stresses fail
};

// Whether a face that gives `factor` at place `key` replaces the smallest
// held so far: a smaller factor does, and an equal one on an earlier face.
inline bool replaces(float factor, int key, float held_factor, int held_key) {
    return factor < held_factor || (factor == held_factor && key < held_key);
}

// FirstFaces gathered while the lanes pass: each lane keeps its own, and the
// lanes are combined at the end with the same rule.
template <int Lanes>
struct LaneFirstFaces {
    static constexpr auto SIZE = static_cast<unsigned>(Lanes);
    alignas(64) float factor[SIZE];
    alignas(64) int smallest[SIZE];
    alignas(64) int residual[SIZE];

    LaneFirstFaces() {
        for (int lane = 0; lane < Lanes; ++lane) {
            factor[lane] = model::NO_FAILURE_FACTOR;
            smallest[lane] = NO_FACE;
            residual[lane] = NO_FACE;
        }
    }

    // A face that does not fail under load has the factor NO_FAILURE_FACTOR.
    void add(int lane, int key, const model::FaceResult& face) {
        const bool replacing = replaces(face.factor, key, factor[lane], smallest[lane]);
        factor[lane] = replacing ? face.factor : factor[lane];
        smallest[lane] = replacing ? key : smallest[lane];
        // Formed without a branch on the kind, which keeps the loop one
        // straight vector pass.
        const int is_residual = static_cast<int>(face.kind) >> 1;
        const int residual_key = is_residual * key + (1 - is_residual) * NO_FACE;
        residual[lane] = residual_key < residual[lane] ? residual_key : residual[lane];
    }

    FirstFaces combined() const {
        FirstFaces first;
        for (int lane = 0; lane < Lanes; ++lane) {
            if (replaces(factor[lane], smallest[lane], first.factor, first.smallest)) {
                first.factor = factor[lane];
                first.smallest = smallest[lane];
            }
            if (residual[lane] < first.residual) first.residual = residual[lane];
        }
        return first;
    }
};

// Which faces a kernel's pass settles: `common` those of the usual kinds,
// leaving a rare one (a quadratic whose two roots must be weighed) unsettled;
// `every` all of them. The faces take the common pass, and the full one only
// when one of them needs it, so that the usual runs do not pay for the rare
// faces.
enum class Pass { common, every };

// A face as a pass of a kernel settles it: its result, unless `settled` is
// 0, when the face must be judged again by Pass::every.
struct SettledFace {
    model::FaceResult result;
    std::int32_t settled;  // 1 or 0
};

// What a pass finds: the first failure among the faces it settled, and
// whether it settled them all.
struct PassResult {
    FirstFaces first;
    bool settled;
};

// One pass of `Kernel` over the faces of plies 1 .. ply_count, `Width` lanes
// at a time. The lanes past the layup that a block takes hold no stress, and
// terms prepared without residual stress: they give nothing. Every face's
// result goes to `out`. Everything the pass calls is built into it (flatten),
// the kernel's face above all, so that its loop can become vector code.
template <typename Kernel, LaneWidth Width, Pass P>
VELMORA_LANE_KERNEL [[gnu::flatten]] PassResult judge_pass(const typename Kernel::Terms& __restrict__ terms,
                                                           const mechanics::FaceStresses12& __restrict__ mechanical,
                                                           int ply_count, FaceResultLanes& __restrict__ out) {
    constexpr int LANES = mechanics::block_lanes(Width);
    LaneFirstFaces<LANES> first;
    alignas(64) std::int32_t unsettled[static_cast<unsigned>(LANES)] = {};
    const int lanes = mechanics::lanes_for(ply_count, Width);
    for (int side = 0; side < FACE_SIDES; ++side) {
        mechanics::for_lanes<Width>(lanes, [&](int k, int lane) {
            const SettledFace judged = Kernel::template face<P>(terms, side, k, mechanical.sigma11[side][k],
                                                                mechanical.sigma22[side][k], mechanical.tau12[side][k]);
            out.kind[side][k] = judged.result.kind;
            out.factor[side][k] = judged.result.factor;
            out.mode[side][k].number = judged.result.mode.number;  // as a number, so the loop stays vector code
            first.add(lane, face_key(k, side), judged.result);
            unsettled[lane] = judged.settled != 0 ? unsettled[lane] : 1;
        });
    }
    std::int32_t any = 0;
    for (const std::int32_t lane : unsettled) any |= lane;
    return {first.combined(), any == 0};
}

// The faces of plies 1 .. ply_count judged by `Kernel` on `mechanical`,
// `Width` lanes at a time: the common pass, and the full one when a face
// needs it. Every face's result goes to `out`.
template <typename Kernel, LaneWidth Width>
FirstFaces judge_lanes(const typename Kernel::Terms& terms, const mechanics::FaceStresses12& mechanical,
                       int ply_count, FaceResultLanes& out) {
    const PassResult common = judge_pass<Kernel, Width, Pass::common>(terms, mechanical, ply_count, out);
    if (common.settled) return common.first;
    return judge_pass<Kernel, Width, Pass::every>(terms, mechanical, ply_count, out).first;
}

// The run's result from the faces' results: the smallest factor and the first
// face to give it, unless the residual stresses alone fail a face, which ends
// the run there with the smallest factor of the faces before it.
model::CriterionResult first_failure(const FaceResultLanes& faces, const FirstFaces& first);

// The kind of a face: the residual stresses alone fail it, or else it fails
// under load when it gives a factor below NO_FAILURE_FACTOR. (A factor that
// is infinite or not a number never fails first, whatever its kind.)
inline model::FaceKind face_kind(std::int32_t residual, bool gives_factor) {
    return residual != 0 ? model::FaceKind::residual : gives_factor ? model::FaceKind::fails : model::FaceKind::none;
}

// Whether a face carries any mechanical stress.
inline bool has_mechanical_stress(double s11, double s22, double s12) {
    return (s11 != 0.0) | (s22 != 0.0) | (s12 != 0.0);
}

}  // namespace velmora::criteria

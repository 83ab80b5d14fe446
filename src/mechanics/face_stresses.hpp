#pragma once

#include "mechanics/laminate_response.hpp"
#include "model/analysis_case.hpp"
#include "model/stiffness.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

// Many load cases on one laminate (the directions of a failure envelope): the
// ply-axis stresses at every ply face, computed plies side by side.
//
// Everything that does not depend on the load case is formed once: [QBAR] of
// each ply, the free expansion of the hygrothermal loading, the direction
// cosine terms of the stress transformation. Each load case then carries out
// the operations of laminate_response for every ply face, in the same order
// and with the same single-precision rounding points, so every stress equals
// the one laminate_response gives, bit for bit.
//
// Arrays run over plies (index ply - 1) in lanes padded to a multiple of
// FACE_LANE_BLOCK; the padding lanes hold zeros and are never read as results.

inline constexpr int FACE_LANE_BLOCK = 8;
inline constexpr int PLY_LANES = (model::PLY_CAPACITY + 15) / 16 * 16;
static_assert(PLY_LANES % FACE_LANE_BLOCK == 0);
// Interfaces 1 .. ply_count + 1, padded so that the upper faces of every
// padded ply lane have one.
inline constexpr int INTERFACE_LANES = PLY_LANES + FACE_LANE_BLOCK;

// The face sides: side 0 is face 1 (the lower face, at interface `ply`),
// side 1 is face 2 (the upper face, at interface ply + 1).
inline constexpr int FACE_SIDES = 2;

struct PlyStressRecovery {
    int ply_count = 0;
    int lanes = 0;  // ply_count rounded up to a multiple of FACE_LANE_BLOCK
    alignas(64) double z[INTERFACE_LANES]{};
    alignas(64) double q[3][3][PLY_LANES]{};            // [QBAR][row][column]
    alignas(64) double free_thermal[3][PLY_LANES]{};    // delta T x alpha_xy, in double
    alignas(64) double free_moisture[3][PLY_LANES]{};   // delta M x beta_xy, in double
    // From the single-precision c = cos(angle) and s = sin(angle), with
    // c2 = c * c and s2 = s * s rounded to single precision:
    alignas(64) double c2[PLY_LANES]{};
    alignas(64) double s2[PLY_LANES]{};
    alignas(64) double twice_sc[PLY_LANES]{};          // (2 s) c
    alignas(64) double sc[PLY_LANES]{};                // s c
    alignas(64) double c2_minus_s2[PLY_LANES]{};
};

// The per-ply constants of `layup` under `hygrothermal` (in an envelope, the
// mechanical runs use NO_HYGROTHERMAL_LOADING).
PlyStressRecovery ply_stress_recovery(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                                      const HygrothermalLoading& hygrothermal);

// Ply-axis stresses (SIG11, SIG22, TAU12) at both faces of every ply,
// indexed [side][ply - 1]: single-precision values, held in double as the
// criteria take them.
struct FaceStresses12 {
    alignas(64) double sigma11[FACE_SIDES][PLY_LANES]{};
    alignas(64) double sigma22[FACE_SIDES][PLY_LANES]{};
    alignas(64) double tau12[FACE_SIDES][PLY_LANES]{};
};

// The stresses of the load case whose midplane strains and curvatures are
// `midplane` (as midplane_strains gives them). Returns false when a midplane
// strain or a stress in laminate or ply axes is not finite; `out` is then
// incomplete.
bool face_stresses_12(const PlyStressRecovery& recovery, const model::StrainVector& midplane,
                      FaceStresses12& out);

}  // namespace velmora::mechanics

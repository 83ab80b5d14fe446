#pragma once

#include "mechanics/face_stress.hpp"
#include "mechanics/lanes.hpp"
#include "mechanics/laminate_response.hpp"
#include "model/analysis_case.hpp"
#include "model/stiffness.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

// Many load cases on one laminate (the directions of a failure envelope, a
// set of load cases): the ply-axis stresses at every ply face, plies side by
// side, each face by face_stress.
//
// Everything that does not depend on the load case is formed once, per ply
// lane: the terms face_stress takes. Arrays run over plies (index ply - 1);
// the padding lanes hold zeros and are never read as results.

struct PlyStressRecovery {
    int ply_count = 0;
    alignas(64) double z[INTERFACE_LANES]{};
    alignas(64) double q[3][3][PLY_LANES]{};            // [QBAR][row][column]
    alignas(64) double free_thermal[3][PLY_LANES]{};    // delta T x alpha_xy, in double
    alignas(64) double free_moisture[3][PLY_LANES]{};   // delta M x beta_xy, in double
    alignas(64) double c2[PLY_LANES]{};                 // the StressRotation of each ply
    alignas(64) double s2[PLY_LANES]{};
    alignas(64) double twice_sc[PLY_LANES]{};
    alignas(64) double sc[PLY_LANES]{};
    alignas(64) double c2_minus_s2[PLY_LANES]{};

    // The terms of the ply in lane k.
    PlyFaceTerms terms(int k) const {
        return {q[0][0][k], q[0][1][k], q[0][2][k], q[1][0][k], q[1][1][k], q[1][2][k],
                q[2][0][k], q[2][1][k], q[2][2][k],
                free_thermal[0][k], free_thermal[1][k], free_thermal[2][k],
                free_moisture[0][k], free_moisture[1][k], free_moisture[2][k],
                {c2[k], s2[k], twice_sc[k], sc[k], c2_minus_s2[k]}};
    }
};

// The per-ply terms of `layup` under `hygrothermal` (in an envelope, the
// mechanical runs use NO_HYGROTHERMAL_LOADING).
PlyStressRecovery ply_stress_recovery(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                                      const HygrothermalLoading& hygrothermal);

// Ply-axis stresses (SIG11, SIG22, TAU12) at both faces of every ply,
// indexed [side][ply - 1]: single-precision values, held in double as the
// criteria take them. The lanes past the layup hold zeros: a vector pass of
// the criteria reads them, and a face without stress gives nothing.
struct FaceStresses12 {
    alignas(64) double sigma11[FACE_SIDES][PLY_LANES]{};
    alignas(64) double sigma22[FACE_SIDES][PLY_LANES]{};
    alignas(64) double tau12[FACE_SIDES][PLY_LANES]{};
};

// The same stresses from a field held face by face (as a laminate response
// holds them), for plies 1 .. ply_count; zeros past them.
FaceStresses12 side_by_side(const model::FaceStresses& stresses, int ply_count);

// The stresses of the load case whose midplane strains and curvatures are
// `midplane` (as midplane_strains gives them), `width` lanes at a time
// (every width gives the same values), with zeros in the lanes past the
// layup. Returns false when a midplane strain or a stress in laminate or ply
// axes is not finite; `out` is then incomplete.
bool face_stresses_12(const PlyStressRecovery& recovery, const model::StrainVector& midplane,
                      FaceStresses12& out, LaneWidth width = LaneWidth::wide);

}  // namespace velmora::mechanics

#include "mechanics/face_stresses.hpp"

#include <cmath>

namespace velmora::mechanics {

PlyStressRecovery ply_stress_recovery(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                                      const HygrothermalLoading& hygrothermal) {
    PlyStressRecovery r{};
    const int n = layup.ply_count;
    r.ply_count = n;
    for (int k = 1; k <= n + 1; ++k) r.z[k - 1] = stiffness.z[k];
    for (int k = 1; k <= n; ++k) {
        const auto lane = static_cast<unsigned>(k - 1);
        const PlyFaceTerms t = ply_face_terms(layup, stiffness, hygrothermal, k);
        const double q[3][3] = {{t.q11, t.q12, t.q13}, {t.q21, t.q22, t.q23}, {t.q31, t.q32, t.q33}};
        for (unsigned row = 0; row < 3; ++row)
            for (unsigned column = 0; column < 3; ++column) r.q[row][column][lane] = q[row][column];
        r.free_thermal[0][lane] = t.free_thermal_xx;
        r.free_thermal[1][lane] = t.free_thermal_yy;
        r.free_thermal[2][lane] = t.free_thermal_xy;
        r.free_moisture[0][lane] = t.free_moisture_xx;
        r.free_moisture[1][lane] = t.free_moisture_yy;
        r.free_moisture[2][lane] = t.free_moisture_xy;
        r.c2[lane] = t.rotation.c2;
        r.s2[lane] = t.rotation.s2;
        r.twice_sc[lane] = t.rotation.twice_sc;
        r.sc[lane] = t.rotation.sc;
        r.c2_minus_s2[lane] = t.rotation.c2_minus_s2;
    }
    return r;
}

FaceStresses12 side_by_side(const model::FaceStresses& stresses, int ply_count) {
    FaceStresses12 out{};
    for (int ply = 1; ply <= ply_count; ++ply) {
        const auto k = static_cast<unsigned>(ply - 1);
        for (unsigned side = 0; side < FACE_SIDES; ++side) {
            const model::Triple& s = stresses[ply][static_cast<int>(side) + 1];
            out.sigma11[side][k] = s[1];
            out.sigma22[side][k] = s[2];
            out.tau12[side][k] = s[3];
        }
    }
    return out;
}

namespace {

// The interface strains and then face_stress at every face, one ply per
// lane. An interface strain serves two faces: it is kept in double once
// rounded.
//
// Every stress in laminate axes takes part in SIG11 with a factor that is
// finite, so an infinite or NaN stress in laminate axes makes SIG11 infinite
// or NaN: the ply-axis stresses alone tell whether all are finite. A value
// that is not finite turns its lane's check sum into NaN (x * 0 is NaN
// exactly for infinite and NaN x, and a NaN stays in a sum).
template <LaneWidth Width>
VELMORA_LANE_KERNEL bool stresses_in_lanes(const PlyStressRecovery& __restrict__ r, const model::StrainVector& midplane,
                       FaceStresses12& __restrict__ out) {
    for (const float strain : midplane)
        if (!std::isfinite(strain)) return false;
    const double m1 = midplane[1];
    const double m2 = midplane[2];
    const double m3 = midplane[3];
    const double m4 = midplane[4];
    const double m5 = midplane[5];
    const double m6 = midplane[6];
    const int lanes = lanes_for(r.ply_count, Width);

    alignas(64) double strain_xx[INTERFACE_LANES];
    alignas(64) double strain_yy[INTERFACE_LANES];
    alignas(64) double strain_xy[INTERFACE_LANES];
    const int interfaces = Width == LaneWidth::one ? lanes + 1 : lanes + 8;
    for_lanes<Width>(interfaces, [&](int j, int) {
        const double z = r.z[j];
        strain_xx[j] = interface_strain(m1, z, m4);
        strain_yy[j] = interface_strain(m2, z, m5);
        strain_xy[j] = interface_strain(m3, z, m6);
    });

    alignas(64) float check[static_cast<unsigned>(block_lanes(Width))];
    for (float& sum : check) sum = 0.0f;
    for (int side = 0; side < FACE_SIDES; ++side) {
        for_lanes<Width>(lanes, [&](int k, int lane) {
            const int j = k + side;  // the face's interface
            const FaceStress s = face_stress(r.terms(k), strain_xx[j], strain_yy[j], strain_xy[j]);
            out.sigma11[side][k] = static_cast<double>(s.s11);
            out.sigma22[side][k] = static_cast<double>(s.s22);
            out.tau12[side][k] = static_cast<double>(s.s12);
            check[lane] += s.s11 * 0.0f + s.s22 * 0.0f + s.s12 * 0.0f;
        });
    }
    // The lanes past the layup come out as zeros ([QBAR] is zero there):
    // every lane can be checked. One lane at a time leaves them to be set.
    for (const float sum : check)
        if (sum != sum) return false;
    if constexpr (Width == LaneWidth::one) {
        for (int side = 0; side < FACE_SIDES; ++side) {
            for (int k = lanes; k < lanes_for(r.ply_count, LaneWidth::wide); ++k) {
                out.sigma11[side][k] = 0.0;
                out.sigma22[side][k] = 0.0;
                out.tau12[side][k] = 0.0;
            }
        }
    }
    return true;
}

}  // namespace

bool face_stresses_12(const PlyStressRecovery& recovery, const model::StrainVector& midplane, FaceStresses12& out,
                      LaneWidth width) {
    switch (width) {
    case LaneWidth::one: return stresses_in_lanes<LaneWidth::one>(recovery, midplane, out);
    case LaneWidth::eight: return stresses_in_lanes<LaneWidth::eight>(recovery, midplane, out);
    case LaneWidth::wide: return stresses_in_lanes<LaneWidth::wide>(recovery, midplane, out);
    }
    return false;
}

}  // namespace velmora::mechanics

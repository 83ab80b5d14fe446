#include "mechanics/face_stresses.hpp"

#include "mechanics/lane_kernel.hpp"

#include <cmath>

namespace velmora::mechanics {

PlyStressRecovery ply_stress_recovery(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                                      const HygrothermalLoading& hygrothermal) {
    PlyStressRecovery r{};
    const int n = layup.ply_count;
    r.ply_count = n;
    r.lanes = (n + FACE_LANE_BLOCK - 1) / FACE_LANE_BLOCK * FACE_LANE_BLOCK;
    for (int k = 1; k <= n + 1; ++k) r.z[k - 1] = stiffness.z[k];
    const double dt = hygrothermal.delta_temperature;
    const double dm = hygrothermal.delta_moisture;
    for (int k = 1; k <= n; ++k) {
        const auto lane = static_cast<unsigned>(k - 1);
        for (int i = 1; i <= 3; ++i) {
            const auto row = static_cast<unsigned>(i - 1);
            for (int j = 1; j <= 3; ++j) r.q[row][static_cast<unsigned>(j - 1)][lane] = stiffness.qbar[k][i][j];
            r.free_thermal[row][lane] = dt * static_cast<double>(stiffness.alpha_xy[k][i]);
            r.free_moisture[row][lane] = dm * static_cast<double>(stiffness.beta_xy[k][i]);
        }
        // As ply_stresses_12 forms them.
        const float angle = layup.plies[k].angle_radians;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float c2 = c * c;
        const float s2 = s * s;
        const double cd = c;
        const double sd = s;
        r.c2[lane] = c2;
        r.s2[lane] = s2;
        r.twice_sc[lane] = 2.0 * sd * cd;
        r.sc[lane] = sd * cd;
        r.c2_minus_s2[lane] = static_cast<double>(c2) - static_cast<double>(s2);
    }
    return r;
}

// The operations of interface_strains, ply_stresses_xy and ply_stresses_12,
// one ply per lane (for_lane_blocks). Single-precision values that take part in double-
// precision formulas are kept in double once rounded (an interface strain
// serves two faces).
//
// Every stress in laminate axes takes part in SIG11 with a factor that is
// finite, so an infinite or NaN stress in laminate axes makes SIG11 infinite
// or NaN: the ply-axis stresses alone tell whether all are finite. A value
// that is not finite turns its lane's check sum into NaN (x * 0 is NaN
// exactly for infinite and NaN x, and a NaN stays in a sum).
VELMORA_LANE_KERNEL
bool face_stresses_12(const PlyStressRecovery& __restrict__ r, const model::StrainVector& midplane,
                      FaceStresses12& __restrict__ out) {
    for (const float strain : midplane)
        if (!std::isfinite(strain)) return false;
    const double m1 = midplane[1];
    const double m2 = midplane[2];
    const double m3 = midplane[3];
    const double m4 = midplane[4];
    const double m5 = midplane[5];
    const double m6 = midplane[6];
    const int lanes = r.lanes;

    alignas(64) double strain_xx[INTERFACE_LANES];
    alignas(64) double strain_yy[INTERFACE_LANES];
    alignas(64) double strain_xy[INTERFACE_LANES];
    for_lane_blocks(lanes + FACE_LANE_BLOCK, [&](int j, int) {
        const double z = r.z[j];
        strain_xx[j] = static_cast<double>(static_cast<float>(m1 + z * m4));
        strain_yy[j] = static_cast<double>(static_cast<float>(m2 + z * m5));
        strain_xy[j] = static_cast<double>(static_cast<float>(m3 + z * m6));
    });

    alignas(64) float check[WIDE_LANE_BLOCK];
    for (float& sum : check) sum = 0.0f;
    for (int side = 0; side < FACE_SIDES; ++side) {
        for_lane_blocks(lanes, [&](int k, int lane) {
            const int j = k + side;  // the face's interface
            // The elastic strain: the strain beyond the ply's free expansion.
            const double e1 = (strain_xx[j] - r.free_thermal[0][k]) - r.free_moisture[0][k];
            const double e2 = (strain_yy[j] - r.free_thermal[1][k]) - r.free_moisture[1][k];
            const double e3 = (strain_xy[j] - r.free_thermal[2][k]) - r.free_moisture[2][k];
            // Each running sum is a single-precision value after every addition.
            float sxx = 0.0f;
            sxx = static_cast<float>(static_cast<double>(sxx) + r.q[0][0][k] * e1);
            sxx = static_cast<float>(static_cast<double>(sxx) + r.q[0][1][k] * e2);
            sxx = static_cast<float>(static_cast<double>(sxx) + r.q[0][2][k] * e3);
            float syy = 0.0f;
            syy = static_cast<float>(static_cast<double>(syy) + r.q[1][0][k] * e1);
            syy = static_cast<float>(static_cast<double>(syy) + r.q[1][1][k] * e2);
            syy = static_cast<float>(static_cast<double>(syy) + r.q[1][2][k] * e3);
            float txy = 0.0f;
            txy = static_cast<float>(static_cast<double>(txy) + r.q[2][0][k] * e1);
            txy = static_cast<float>(static_cast<double>(txy) + r.q[2][1][k] * e2);
            txy = static_cast<float>(static_cast<double>(txy) + r.q[2][2][k] * e3);

            const double dxx = sxx;
            const double dyy = syy;
            const double dxy = txy;
            const float s11 = static_cast<float>(r.c2[k] * dxx + r.s2[k] * dyy + r.twice_sc[k] * dxy);
            const float s22 = static_cast<float>(r.s2[k] * dxx + r.c2[k] * dyy - r.twice_sc[k] * dxy);
            const float t12 = static_cast<float>(r.sc[k] * (dyy - dxx) + r.c2_minus_s2[k] * dxy);
            out.sigma11[side][k] = static_cast<double>(s11);
            out.sigma22[side][k] = static_cast<double>(s22);
            out.tau12[side][k] = static_cast<double>(t12);
            check[lane] += s11 * 0.0f + s22 * 0.0f + t12 * 0.0f;
        });
    }
    // The padding lanes hold zeros: every lane can be checked.
    for (const float sum : check)
        if (sum != sum) return false;
    return true;
}

}  // namespace velmora::mechanics

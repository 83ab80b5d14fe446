#include "mechanics/hygrothermal_resultants.hpp"

#include "app/stiffness_pipeline.hpp"
#include "mechanics/laminate_fixture.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora {
namespace {

using testing::hand_q;
using testing::HandQ;
using testing::make_laminate;
using testing::Material;
using testing::near_scaled;

AnalysisCase cooled(std::initializer_list<float> degrees, float delta_temperature,
                    const Material& material = {}) {
    AnalysisCase a = make_laminate(degrees, material);
    a.delta_temperature = delta_temperature;
    EXPECT_TRUE(compute_stiffness(a));
    return a;
}

TEST(MechanicsHygrothermalResultants, ZeroChangeGivesExactZeros) {
    AnalysisCase a = cooled({0.0f, 35.0f, -70.0f}, 0.0f);
    for (float& value : a.thermal_resultants) value = 5.0f;
    compute_hygrothermal_resultants(a.ply_count, a.delta_temperature, a.qbar_matrix, a.alpha_xy,
                                    a.z_coord, a.thermal_resultants);
    EXPECT_EQ(a.thermal_resultants, LoadVector{});
}

// One ply of thickness t: N = change t [QBAR] e, and no moment at all.
TEST(MechanicsHygrothermalResultants, SinglePlyHasForceOnly) {
    for (const float degrees : {0.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        const AnalysisCase a = cooled({degrees}, -150.0f);
        const double t = static_cast<double>(a.materials.thickness[1]);
        for (int i = 1; i <= 3; ++i) {
            double expected = 0.0;
            for (int j = 1; j <= 3; ++j)
                expected += -150.0 * static_cast<double>(a.qbar_matrix[1][i][j]) *
                            static_cast<double>(a.alpha_xy[1][j]);
            expected *= t;
            const double scale = 150.0 * t * 181.0 * 22.5e-6;
            EXPECT_TRUE(near_scaled(a.thermal_resultants[i], expected, scale, 1e-6));
            EXPECT_EQ(a.thermal_resultants[i + 3], 0.0f);
        }
    }
}

// [0/90]s by hand: both directions see one 0 and one 90 degree pair of plies,
// and the mirrored plies leave no moment.
TEST(MechanicsHygrothermalResultants, CrossPlyAgreesWithHandAlgebra) {
    const Material m;
    const AnalysisCase a = cooled({0.0f, 90.0f, 90.0f, 0.0f}, -150.0f, m);
    const HandQ q = hand_q(m);
    const double a1 = static_cast<double>(m.alp11), a2 = static_cast<double>(m.alp22);
    const double t = static_cast<double>(m.thickness);
    const double n = -150.0 * 2 * t * ((q.q11 * a1 + q.q12 * a2) + (q.q22 * a2 + q.q12 * a1));
    EXPECT_TRUE(near_scaled(a.thermal_resultants[1], n, n, 2e-6));
    EXPECT_TRUE(near_scaled(a.thermal_resultants[2], n, n, 2e-6));
    for (const int i : {3, 4, 5, 6}) EXPECT_TRUE(near_scaled(a.thermal_resultants[i], 0.0, n * t, 1e-6));
}

// [0/90] unsymmetric: the 0 degree ply below the mid-plane and the 90 degree
// ply above it give a moment (change / 2) t^2 (f90 - f0) in each direction.
TEST(MechanicsHygrothermalResultants, UnsymmetricCrossPlyMoment) {
    const Material m;
    const AnalysisCase a = cooled({0.0f, 90.0f}, -150.0f, m);
    const HandQ q = hand_q(m);
    const double a1 = static_cast<double>(m.alp11), a2 = static_cast<double>(m.alp22);
    const double t = static_cast<double>(m.thickness);
    const double fx0 = q.q11 * a1 + q.q12 * a2, fx90 = q.q22 * a2 + q.q12 * a1;
    const double fy0 = q.q12 * a1 + q.q22 * a2, fy90 = q.q12 * a2 + q.q11 * a1;
    const double mx = -150.0 / 2 * t * t * (fx90 - fx0);
    const double my = -150.0 / 2 * t * t * (fy90 - fy0);
    EXPECT_TRUE(near_scaled(a.thermal_resultants[4], mx, mx, 2e-6));
    EXPECT_TRUE(near_scaled(a.thermal_resultants[5], my, my, 2e-6));
    EXPECT_TRUE(near_scaled(a.thermal_resultants[6], 0.0, mx, 1e-6));
    EXPECT_LT(a.thermal_resultants[4], 0.0f);
}

TEST(MechanicsHygrothermalResultants, MirroredAnglePlyHasNoMoment) {
    const AnalysisCase a = cooled({30.0f, -30.0f, 60.0f, 60.0f, -30.0f, 30.0f}, -150.0f);
    const double scale = static_cast<double>(a.thermal_resultants[1]) * static_cast<double>(a.total_thickness);
    for (const int i : {4, 5, 6}) EXPECT_TRUE(near_scaled(a.thermal_resultants[i], 0.0, scale, 1e-6));
    EXPECT_NE(a.thermal_resultants[3], 0.0f);
}

}  // namespace
}  // namespace velmora

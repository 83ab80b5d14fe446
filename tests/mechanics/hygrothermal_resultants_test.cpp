#include "mechanics/hygrothermal_resultants.hpp"

#include "mechanics/laminate_fixture.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora {
namespace {

using model::LoadVector;
using testing::carbon_epoxy_mm;
using testing::hand_q;
using testing::HandQ;
using testing::make_case;
using testing::near_scaled;

// A laminate of the carbon/epoxy material under a temperature change.
model::AnalysisCase laminate(std::initializer_list<float> degrees, float delta_temperature) {
    model::AnalysisCase a = make_case(degrees, carbon_epoxy_mm());
    a.environment.delta_temperature = delta_temperature;
    return a;
}

TEST(MechanicsHygrothermalResultants, ZeroChangeGivesExactZeros) {
    const model::LaminateStiffness s = mechanics::laminate_stiffness(laminate({0.0f, 35.0f, -70.0f}, -150.0f));
    EXPECT_EQ(mechanics::hygrothermal_resultants(3, 0.0f, s.qbar, s.alpha_xy, s.z), LoadVector{});
    EXPECT_EQ(mechanics::hygrothermal_resultants(3, 0.0f, s.qbar, s.beta_xy, s.z), LoadVector{});
}

// One ply of thickness t: N = change t [QBAR] e, and no moment at all.
TEST(MechanicsHygrothermalResultants, SinglePlyHasForceOnly) {
    for (const float degrees : {0.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        const model::AnalysisCase a = laminate({degrees}, -150.0f);
        const model::LaminateStiffness s = mechanics::laminate_stiffness(a);
        const double t = static_cast<double>(a.materials[1].thickness);
        for (int i = 1; i <= 3; ++i) {
            double expected = 0.0;
            for (int j = 1; j <= 3; ++j)
                expected += -150.0 * static_cast<double>(s.qbar[1][i][j]) * static_cast<double>(s.alpha_xy[1][j]);
            expected *= t;
            const double scale = 150.0 * t * 181.0 * 22.5e-6;
            EXPECT_TRUE(near_scaled(s.thermal_resultants[i], expected, scale, 1e-6));
            EXPECT_EQ(s.thermal_resultants[i + 3], 0.0f);
        }
    }
}

// Cross-plies of 0 and 90 degree plies of thickness t cooled by 150 degrees,
// by hand. With f the stress a ply would carry per degree held at its free
// expansion (Q times alpha in one direction), each ply adds change t f to the
// force and change (z_top^2 - z_bottom^2)/2 f to the moment of that direction;
// the columns count these in units of t and t^2/2 for the 0 and 90 degree
// plies. The 90 degree ply has the larger f along x, so the moment Mxx is
// negative when it lies above the mid-plane.
TEST(MechanicsHygrothermalResultants, CrossPliesAgreeWithHandAlgebra) {
    const model::Material m = carbon_epoxy_mm();
    const float change = -150.0f;
    const struct {
        const char* name;
        model::AnalysisCase laminate;
        double force0, force90;    // of t
        double moment0, moment90;  // of t^2/2
        int mxx_sign;
    } rows[] = {
        // Plies at -2t..-t, -t..0, 0..t, t..2t: the moments of mirrored plies cancel.
        {"[0/90]s", laminate({0.0f, 90.0f, 90.0f, 0.0f}, change), 2, 2, -3 + 3, -1 + 1, 0},
        {"[0/90]", laminate({0.0f, 90.0f}, change), 1, 1, -1, 1, -1},
        {"[90/0]", laminate({90.0f, 0.0f}, change), 1, 1, 1, -1, 1},
    };

    const HandQ q = hand_q(m);
    const double a1 = static_cast<double>(m.alpha11), a2 = static_cast<double>(m.alpha22);
    const double t = static_cast<double>(m.thickness);
    const double fx0 = q.q11 * a1 + q.q12 * a2, fx90 = q.q22 * a2 + q.q12 * a1;
    const double fy0 = q.q12 * a1 + q.q22 * a2, fy90 = q.q12 * a2 + q.q11 * a1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LoadVector n = mechanics::laminate_stiffness(row.laminate).thermal_resultants;
        const double dt = change;
        const double nx = dt * t * (row.force0 * fx0 + row.force90 * fx90);
        const double ny = dt * t * (row.force0 * fy0 + row.force90 * fy90);
        const double mx = dt * t * t / 2 * (row.moment0 * fx0 + row.moment90 * fx90);
        const double my = dt * t * t / 2 * (row.moment0 * fy0 + row.moment90 * fy90);
        // A vanishing moment is judged against the moment of nx at an arm t.
        const double mx_scale = mx != 0.0 ? mx : nx * t;
        const double my_scale = my != 0.0 ? my : nx * t;
        EXPECT_TRUE(near_scaled(n[1], nx, nx, 2e-6));
        EXPECT_TRUE(near_scaled(n[2], ny, ny, 2e-6));
        EXPECT_TRUE(near_scaled(n[3], 0.0, nx * t, 1e-6));
        EXPECT_TRUE(near_scaled(n[4], mx, mx_scale, 2e-6));
        EXPECT_TRUE(near_scaled(n[5], my, my_scale, 2e-6));
        EXPECT_TRUE(near_scaled(n[6], 0.0, mx_scale, 1e-6));
        if (row.mxx_sign != 0) {
            EXPECT_EQ(n[4] > 0.0f ? 1 : -1, row.mxx_sign);
        }
    }
}

TEST(MechanicsHygrothermalResultants, MirroredAnglePlyHasNoMoment) {
    const model::AnalysisCase a = laminate({30.0f, -30.0f, 60.0f, 60.0f, -30.0f, 30.0f}, -150.0f);
    const LoadVector n = mechanics::laminate_stiffness(a).thermal_resultants;
    const double scale = static_cast<double>(n[1]) * static_cast<double>(a.layup.total_thickness);
    for (const int i : {4, 5, 6}) EXPECT_TRUE(near_scaled(n[i], 0.0, scale, 1e-6));
    EXPECT_NE(n[3], 0.0f);
}

}  // namespace
}  // namespace velmora

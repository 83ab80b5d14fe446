#include "mechanics/laminate_response.hpp"

#include "mechanics/laminate_fixture.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace velmora {
namespace {

using model::FaceStresses;
using model::LoadVector;
using model::Triple;
using testing::carbon_epoxy_mm;
using testing::near_scaled;

// A carbon/epoxy laminate with its stiffness worked out, ready for load cases.
struct MechanicsLaminateResponse : ::testing::Test {
    model::AnalysisCase a;
    model::LaminateStiffness s;

    void build(std::initializer_list<float> degrees, float delta_temperature = 0.0f,
               float delta_moisture = 0.0f) {
        a = testing::make_case(degrees, carbon_epoxy_mm());
        a.environment.delta_temperature = delta_temperature;
        a.environment.delta_moisture = delta_moisture;
        s = mechanics::laminate_stiffness(a);
    }

    // One load case on top of the case's own changes and resultants.
    model::LaminateResponse respond(const LoadVector& loads) const {
        return mechanics::laminate_response(a.layup, s, loads, mechanics::hygrothermal_loading(a.environment, s));
    }

    static LoadVector load(int component, float value) {
        LoadVector l{};
        l[component] = value;
        return l;
    }
};

// With no load and no change every strain and stress is exactly zero, and
// nothing is set beyond the last ply and interface.
TEST_F(MechanicsLaminateResponse, NoLoadNoChangeIsExactlyZero) {
    build({0.0f, 45.0f, -30.0f, 90.0f});

    const model::LaminateResponse r = respond(LoadVector{});

    EXPECT_EQ(r.midplane_strains, model::StrainVector{});
    EXPECT_EQ(r.interface_strains, mechanics::InterfaceStrains{});
    EXPECT_EQ(r.stresses_xy, FaceStresses{});
    EXPECT_EQ(r.stresses_12, FaceStresses{});
}

// A single ply under in-plane loads: no curvature at all, the same stresses on
// both faces, and the stresses are the resultants spread over the thickness.
TEST_F(MechanicsLaminateResponse, SinglePlyUnderInPlaneLoads) {
    for (const float degrees : {0.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        build({degrees});
        LoadVector loads{};
        loads[1] = 2.0f;
        loads[2] = -0.5f;
        loads[3] = 0.75f;
        const model::LaminateResponse r = respond(loads);
        const double t = static_cast<double>(a.materials[1].thickness);
        for (const int i : {4, 5, 6}) EXPECT_EQ(r.midplane_strains[i], 0.0f);
        EXPECT_EQ(r.stresses_xy[1][1], r.stresses_xy[1][2]);
        EXPECT_EQ(r.stresses_12[1][1], r.stresses_12[1][2]);
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(near_scaled(r.stresses_xy[1][1][i], static_cast<double>(loads[i]) / t, 2.0 / t, 1e-5));
    }
}

// A single ply under Mxx: the faces carry -+6M/t^2 in x and nothing else.
TEST_F(MechanicsLaminateResponse, SinglePlyUnderBendingMoment) {
    build({0.0f});
    const model::LaminateResponse r = respond(load(4, 0.01f));
    const double t = static_cast<double>(a.materials[1].thickness);
    const double sigma = 6.0 * 0.01 / (t * t);
    for (const int i : {1, 2, 3}) EXPECT_EQ(r.midplane_strains[i], 0.0f);
    EXPECT_TRUE(near_scaled(r.stresses_xy[1][1][1], -sigma, sigma, 1e-5));
    EXPECT_TRUE(near_scaled(r.stresses_xy[1][2][1], sigma, sigma, 1e-5));
    for (const int face : {1, 2}) {
        EXPECT_TRUE(near_scaled(r.stresses_xy[1][face][2], 0.0, sigma, 1e-5));
        EXPECT_TRUE(near_scaled(r.stresses_xy[1][face][3], 0.0, sigma, 1e-5));
    }
}

// Interface strains are midplane strain plus z times curvature: at z = 0
// they are the midplane strains exactly, at +-z the bending parts cancel.
TEST_F(MechanicsLaminateResponse, InterfaceStrainsFollowTheCurvature) {
    build({0.0f, 90.0f, 90.0f, 0.0f});
    LoadVector loads{};
    loads[1] = 1.0f;
    loads[4] = 0.02f;
    loads[6] = -0.01f;
    const model::LaminateResponse r = respond(loads);
    ASSERT_EQ(s.z[3], 0.0f);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(r.interface_strains[3][i], r.midplane_strains[i]);
    // Mirrored interfaces: the extension is the same, the bending part opposite.
    for (int i = 1; i <= 3; ++i) {
        const double mean = (static_cast<double>(r.interface_strains[1][i]) +
                             static_cast<double>(r.interface_strains[5][i])) / 2.0;
        EXPECT_TRUE(near_scaled(static_cast<float>(mean), static_cast<double>(r.midplane_strains[i]), 1e-3, 1e-5));
        EXPECT_NE(r.interface_strains[1][i], r.interface_strains[5][i]);
    }
    // Neighbouring plies share the strain of their interface but not the stress.
    EXPECT_NE(r.stresses_xy[1][2][1], r.stresses_xy[2][1][1]);
}

// A free ply expands without stress; a constrained cross-ply under cooling
// holds self-balanced residual stresses with the transverse ones in tension.
TEST_F(MechanicsLaminateResponse, HygrothermalChangeAlone) {
    build({35.0f}, -150.0f, 0.5f);
    model::LaminateResponse r = respond(LoadVector{});
    const double free_strain_scale = 150.0 * 22.5e-6;
    for (int i = 1; i <= 3; ++i) {
        const double free =
            -150.0 * static_cast<double>(s.alpha_xy[1][i]) + 0.5 * static_cast<double>(s.beta_xy[1][i]);
        EXPECT_TRUE(near_scaled(r.midplane_strains[i], free, free_strain_scale, 1e-5));
        for (const int face : {1, 2})
            EXPECT_TRUE(near_scaled(r.stresses_xy[1][face][i], 0.0, free_strain_scale * 181.0, 1e-5));
    }

    build({0.0f, 90.0f, 90.0f, 0.0f}, -150.0f);
    r = respond(LoadVector{});
    const double t = static_cast<double>(a.materials[1].thickness);
    for (int i = 1; i <= 3; ++i) {
        double force = 0.0;
        for (int k = 1; k <= 4; ++k) force += static_cast<double>(r.stresses_xy[k][1][i]) * t;
        EXPECT_TRUE(near_scaled(static_cast<float>(force), 0.0, 150.0 * 22.5e-6 * 10.3 * 0.5, 1e-4));
    }
    for (int k = 1; k <= 4; ++k)
        for (const int face : {1, 2}) {
            EXPECT_GT(r.stresses_12[k][face][2], 0.0f);
            EXPECT_LT(r.stresses_12[k][face][1], 0.0f);
        }
}

// Rotation of face stresses into ply axes at assorted angles, against the
// stress transformation worked out in double; 0 degrees passes them through
// exactly, 90 degrees swaps them up to the library-cosine residue.
TEST(MechanicsPlyAxesStresses, AgreeWithStressTransformation) {
    const float angles[] = {0.0f, 25.0f, 45.0f, -60.0f, 90.0f, 150.0f};
    const model::Layup layup =
        testing::make_case({angles[0], angles[1], angles[2], angles[3], angles[4], angles[5]}).layup;
    FaceStresses xy{};
    for (int k = 1; k <= 6; ++k) {
        xy[k][1] = {{100.0f, -40.0f, 25.0f}};
        xy[k][2] = {{-7.0f, 60.0f, -33.0f}};
    }

    // face_stress with [QBAR] the identity and no free expansion passes the
    // stresses through as they are and turns them into ply axes.
    FaceStresses ply{};
    for (int k = 1; k <= 6; ++k) {
        mechanics::PlyFaceTerms identity{};
        identity.q11 = identity.q22 = identity.q33 = 1.0;
        identity.rotation = mechanics::stress_rotation(layup.plies[k].angle_radians);
        for (const int face : {1, 2}) {
            const model::Triple& s = xy[k][face];
            const mechanics::FaceStress rotated = mechanics::face_stress(identity, s[1], s[2], s[3]);
            ASSERT_EQ(rotated.xx, s[1]);
            ASSERT_EQ(rotated.yy, s[2]);
            ASSERT_EQ(rotated.xy, s[3]);
            ply[k][face] = model::Triple{{rotated.s11, rotated.s22, rotated.s12}};
        }
    }

    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(angles[k - 1]);
        const double theta = static_cast<double>(layup.plies[k].angle_radians);
        const double c = std::cos(theta), s = std::sin(theta);
        for (const int face : {1, 2}) {
            const double sx = static_cast<double>(xy[k][face][1]);
            const double sy = static_cast<double>(xy[k][face][2]);
            const double txy = static_cast<double>(xy[k][face][3]);
            EXPECT_TRUE(near_scaled(ply[k][face][1], c * c * sx + s * s * sy + 2 * s * c * txy, 100.0, 1e-6));
            EXPECT_TRUE(near_scaled(ply[k][face][2], s * s * sx + c * c * sy - 2 * s * c * txy, 100.0, 1e-6));
            EXPECT_TRUE(near_scaled(ply[k][face][3], s * c * (sy - sx) + (c * c - s * s) * txy, 100.0, 1e-6));
        }
    }
    EXPECT_EQ(ply[1], xy[1]);
    EXPECT_NE(ply[5][1][1], xy[5][1][2]);  // residue of cos(pi/2) in single precision
    EXPECT_TRUE(near_scaled(ply[5][1][1], static_cast<double>(xy[5][1][2]), 100.0, 1e-6));
    EXPECT_TRUE(near_scaled(ply[5][1][3], -static_cast<double>(xy[5][1][3]), 100.0, 1e-6));
}

}  // namespace
}  // namespace velmora

#include "mechanics/stiffness_pipeline.hpp"

#include "mechanics/laminate_fixture.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace velmora {
namespace {

using mechanics::laminate_stiffness;
using model::LoadVector;
using model::Triple;
using testing::carbon_epoxy_mm;
using testing::hand_q;
using testing::HandQ;
using testing::make_case;
using testing::near_scaled;

// Thermal and moisture data chosen so that any mix-up between the two shows.
model::Material distinct_expansions() {
    model::Material used = carbon_epoxy_mm();
    used.alpha11 = -0.5e-6f;
    used.alpha22 = 30.0e-6f;
    used.beta11 = 0.001f;
    used.beta22 = 0.004f;
    used.thickness = 0.2f;
    return used;
}

// A 0 degree ply of material 2 (material 1 is defined but not used).
model::AnalysisCase single_ply_of_material_2(float delta_temperature, float delta_moisture) {
    model::Material unused = carbon_epoxy_mm();
    unused.e11 = 40.0f;
    model::AnalysisCase a = make_case({unused, distinct_expansions()}, {}, {{2, 0.0f}});
    a.environment.delta_temperature = delta_temperature;
    a.environment.delta_moisture = delta_moisture;
    return a;
}

TEST(MechanicsStiffnessPipeline, FillsEveryStiffnessQuantity) {
    const model::Material used = distinct_expansions();
    const model::LaminateStiffness s = laminate_stiffness(single_ply_of_material_2(-120.0f, 0.7f));

    EXPECT_NE(s.q[1][1][1], 0.0f);
    EXPECT_EQ(s.qbar[1], s.q[2]);
    EXPECT_EQ(s.alpha_xy[1], (Triple{{used.alpha11, used.alpha22, 0.0f}}));
    EXPECT_EQ(s.beta_xy[1], (Triple{{used.beta11, used.beta22, 0.0f}}));
    EXPECT_EQ(s.z[1], -0.1f);
    EXPECT_EQ(s.z[2], 0.1f);
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            double product = 0.0;
            for (int l = 1; l <= 6; ++l)
                product += static_cast<double>(s.abd[i][l]) * static_cast<double>(s.abd_inverse[l][j]);
            EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-5);
        }
    }
}

// The thermal resultants follow the change of temperature alone and the
// moisture resultants the change of moisture alone: a case with only one of
// the changes leaves the other resultants exactly zero.
TEST(MechanicsStiffnessPipeline, ResultantsFollowTheirOwnChange) {
    const model::Material used = distinct_expansions();
    const HandQ q = hand_q(used);
    const double t = static_cast<double>(used.thickness);
    const double a1 = static_cast<double>(used.alpha11), a2 = static_cast<double>(used.alpha22);
    const double b1 = static_cast<double>(used.beta11), b2 = static_cast<double>(used.beta22);

    const struct {
        const char* name;
        float delta_temperature;
        float delta_moisture;
    } rows[] = {
        {"temperature and moisture", -120.0f, 0.7f},
        {"temperature only", -120.0f, 0.0f},
        {"moisture only", 0.0f, 0.7f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the changes are set: the temperatures themselves stay zero.
        const model::LaminateStiffness s = laminate_stiffness(single_ply_of_material_2(row.delta_temperature,
                                                                                       row.delta_moisture));
        const double dt = row.delta_temperature;
        const double dm = row.delta_moisture;
        if (dt == 0.0) {
            EXPECT_EQ(s.thermal_resultants, LoadVector{});
        } else {
            const double nx = dt * t * (q.q11 * a1 + q.q12 * a2);
            const double ny = dt * t * (q.q12 * a1 + q.q22 * a2);
            EXPECT_TRUE(near_scaled(s.thermal_resultants[1], nx, nx, 2e-6));
            EXPECT_TRUE(near_scaled(s.thermal_resultants[2], ny, ny, 2e-6));
        }
        if (dm == 0.0) {
            EXPECT_EQ(s.moisture_resultants, LoadVector{});
        } else {
            const double nx = dm * t * (q.q11 * b1 + q.q12 * b2);
            const double ny = dm * t * (q.q12 * b1 + q.q22 * b2);
            EXPECT_TRUE(near_scaled(s.moisture_resultants[1], nx, nx, 2e-6));
            EXPECT_TRUE(near_scaled(s.moisture_resultants[2], ny, ny, 2e-6));
        }
    }
}

// [Q] is formed for the materials in use only, whatever the table holds
// beyond them, and each ply's [QBAR] comes from its own material.
TEST(MechanicsStiffnessPipeline, QForMaterialsInUseAndQbarFromEachPlysOwn) {
    model::Material soft = carbon_epoxy_mm();
    soft.e11 = 40.0f;
    soft.e22 = 8.0f;
    soft.nu12 = 0.25f;
    soft.g12 = 4.0f;
    model::AnalysisCase a = make_case({carbon_epoxy_mm(), soft}, {}, {{1, 0.0f}, {2, 0.0f}});
    a.materials[3] = carbon_epoxy_mm();  // left over beyond the material count

    const model::LaminateStiffness s = laminate_stiffness(a);

    EXPECT_EQ(s.q[3], model::Matrix3{});
    EXPECT_EQ(s.qbar[1], s.q[1]);
    EXPECT_EQ(s.qbar[2], s.q[2]);
    EXPECT_NE(s.q[1], s.q[2]);
}

// Material data that the dialogue accepts but that cannot form a stiffness
// stop the run naming the material and the property; moduli and thicknesses
// so large that the sums overflow stop it with the singular-stiffness
// message; a temperature or moisture change, or resultants, beyond single
// precision stop it with a message naming that cause, each with its kind.
TEST(MechanicsStiffnessPipeline, DegenerateDataEndsTheRunNamingTheCause) {
    constexpr const char* SINGULAR =
        "the laminate stiffness matrix [ABD] cannot be inverted; "
        "check the moduli, Poisson ratios and ply thicknesses";
    struct Case {
        std::string name;
        std::function<void(model::Material&)> spoil;
        float delta_temperature;
        float delta_moisture;
        const char* message;
    };
    const Case cases[] = {
        // nu12^2 * e22 = e11: the Poisson denominator vanishes.
        {"vanishing Poisson denominator", [](model::Material& m) { m.e11 = 4.0f; m.e22 = 1.0f; m.nu12 = 2.0f; },
         0.0f, 0.0f,
         "NU12 of material 1 is too large for its moduli (NU12^2 must be less than E11/E22); "
         "the case cannot be analysed"},
        {"zero fiber modulus", [](model::Material& m) { m.e11 = 0.0f; }, 0.0f, 0.0f,
         "E11 of material 1 is not positive; the case cannot be analysed"},
        {"zero shear modulus", [](model::Material& m) { m.g12 = 0.0f; }, 0.0f, 0.0f,
         "G12 of material 1 is not positive; the case cannot be analysed"},
        {"negative ply thickness", [](model::Material& m) { m.thickness = -0.125f; }, 0.0f, 0.0f,
         "the ply thickness of material 1 is not positive; the case cannot be analysed"},
        {"infinite modulus", [](model::Material& m) { m.e22 = INFINITY; }, 0.0f, 0.0f,
         "E22 of material 1 is not finite; the case cannot be analysed"},
        {"stiffness beyond single precision", [](model::Material& m) { m.e11 = 3e38f; m.thickness = 1e30f; },
         0.0f, 0.0f, SINGULAR},
        {"thermal resultants beyond range", [](model::Material& m) { m.alpha22 = 1.0e30f; }, 1.0e10f, 0.0f,
         "the thermal stress and moment resultants are not finite (check the thermal expansion "
         "coefficients and the change in temperature); the case cannot be analysed"},
        {"moisture resultants beyond range", [](model::Material& m) { m.beta22 = 1.0e30f; }, 0.0f, 1.0e10f,
         "the moisture stress and moment resultants are not finite (check the moisture expansion "
         "coefficients and the change in moisture content); the case cannot be analysed"},
        // Service and stress-free temperatures of +-3e38 are both accepted,
        // but their difference is beyond single precision.
        {"infinite temperature change", [](model::Material&) {}, INFINITY, 0.0f,
         "the change in temperature is not finite (check the stress-free and service "
         "temperatures); the case cannot be analysed"},
        {"infinite temperature change, zero moduli too", [](model::Material& m) { m.e11 = 0.0f; }, -INFINITY,
         0.0f,
         "the change in temperature is not finite (check the stress-free and service "
         "temperatures); the case cannot be analysed"},
    };
    // The same laminate with sound data goes through.
    EXPECT_NO_THROW(laminate_stiffness(make_case({0.0f, 0.0f}, carbon_epoxy_mm())));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::Material material = carbon_epoxy_mm();
        c.spoil(material);
        model::AnalysisCase a = make_case({0.0f, 0.0f}, material);
        a.environment.delta_temperature = c.delta_temperature;
        a.environment.delta_moisture = c.delta_moisture;
        try {
            laminate_stiffness(a);
            ADD_FAILURE() << "no exception";
        } catch (const model::Error& e) {
            EXPECT_EQ(dynamic_cast<const mechanics::SingularLaminate*>(&e) != nullptr, c.message == SINGULAR);
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.kind(), c.message == SINGULAR ? model::ErrorKind::singular_laminate
                                                      : model::ErrorKind::unanalysable);
        }
    }
}

}  // namespace
}  // namespace velmora

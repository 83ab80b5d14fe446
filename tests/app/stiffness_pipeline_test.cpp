/*
 * Checks that compute_stiffness fills every stiffness quantity of an AnalysisCase from its
 * materials and plies, and that it returns false when the data leave no usable stiffness. Arrays
 * are indexed from 1. The first test compares the results with hand-computed double-precision
 * values from hand_q for a single 0 degree ply. It also checks that the ABD matrix times its
 * inverse gives the identity.
 */
#include "app/stiffness_pipeline.hpp"

#include "mechanics/laminate_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace velmora {
namespace {

using testing::hand_q;
using testing::HandQ;
using testing::Material;
using testing::near_scaled;

// A 0 degree ply of material 2 (material 1 is defined but not used), with
// thermal and moisture data chosen so that any mix-up between the two shows.
TEST(MechanicsStiffnessPipeline, FillsEveryStiffnessQuantity) {
    Material unused;
    unused.e11 = 40.0f;
    Material used;
    used.alp11 = -0.5e-6f;
    used.alp22 = 30.0e-6f;
    used.beta11 = 0.001f;
    used.beta22 = 0.004f;
    used.thickness = 0.2f;
    AnalysisCase a = testing::make_laminate({0.0f}, used);
    testing::set_material(a, 1, unused);
    testing::set_material(a, 2, used);
    // With two materials counted, slot 1 is processed too; its E11 of 40 differs from the used
    // material, so reading the wrong slot changes the results.
    a.material_count = 2;
    a.plies.material[1] = 2;
    a.delta_temperature = -120.0f;
    a.delta_moisture = 0.7f;

    ASSERT_TRUE(compute_stiffness(a));

    // Slot 1 is used by no ply, so a nonzero Q11 there shows that stiffness is formed for every
    // counted material, not only for the ones the plies use.
    EXPECT_NE(a.q_matrix[1][1][1], 0.0f);
    // At 0 degrees the rotation leaves Q unchanged, so the ply's Qbar must equal material 2's Q
    // exactly.
    EXPECT_EQ(a.qbar_matrix[1], a.q_matrix[2]);
    EXPECT_EQ(a.alpha_xy[1], (Triple{{used.alp11, used.alp22, 0.0f}}));
    EXPECT_EQ(a.beta_xy[1], (Triple{{used.beta11, used.beta22, 0.0f}}));
    // One ply 0.2 thick, centred on the midplane: faces at -0.1 and 0.1.
    EXPECT_EQ(a.z_coord[1], -0.1f);
    EXPECT_EQ(a.z_coord[2], 0.1f);

    const HandQ q = hand_q(used);
    const double t = static_cast<double>(used.thickness);
    const double a1 = static_cast<double>(used.alp11), a2 = static_cast<double>(used.alp22);
    const double b1 = static_cast<double>(used.beta11), b2 = static_cast<double>(used.beta22);
    // For one ply, Nx = dT·t·(Q11·a1 + Q12·a2), so with dT = -120 and t = 0.2 it is -24·(Q11·a1 +
    // Q12·a2); a relative tolerance of 2e-6 absorbs the single-precision rounding.
    const double nx_thermal = -120.0 * t * (q.q11 * a1 + q.q12 * a2);
    const double ny_thermal = -120.0 * t * (q.q12 * a1 + q.q22 * a2);
    // 0.7f is cast so that the reference uses the same rounded value the case stores.
    const double nx_moisture = static_cast<double>(0.7f) * t * (q.q11 * b1 + q.q12 * b2);
    const double ny_moisture = static_cast<double>(0.7f) * t * (q.q12 * b1 + q.q22 * b2);
    EXPECT_TRUE(near_scaled(a.thermal_resultants[1], nx_thermal, nx_thermal, 2e-6));
    EXPECT_TRUE(near_scaled(a.thermal_resultants[2], ny_thermal, ny_thermal, 2e-6));
    EXPECT_TRUE(near_scaled(a.moisture_resultants[1], nx_moisture, nx_moisture, 2e-6));
    EXPECT_TRUE(near_scaled(a.moisture_resultants[2], ny_moisture, ny_moisture, 2e-6));

    // The row-by-column product over 1..6 is accumulated in double so the check measures the
    // inverse, not the summation.
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            double product = 0.0;
            for (int l = 1; l <= 6; ++l)
                product += static_cast<double>(a.abd_matrix[i][l]) * static_cast<double>(a.abd_inverse[l][j]);
            EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-5);
        }
    }
}

// Material data that the dialogue accepts but that leave no invertible
// stiffness (or resultants beyond single precision) must stop the run.
TEST(MechanicsStiffnessPipeline, DegenerateDataIsReported) {
    struct Case {
        std::string name;
        std::function<void(Material&)> spoil;
        float delta_temperature;
    };
    // Poisson: 2²·1 = 4 = E11. Thermal: 1e30 × 1e10 = 1e40, beyond the float maximum of about
    // 3.4e38.
    const Case cases[] = {
        // nu12^2 * e22 = e11: the Poisson denominator vanishes.
        {"vanishing Poisson denominator", [](Material& m) { m.e11 = 4.0f; m.e22 = 1.0f; m.nu12 = 2.0f; }, 0.0f},
        {"zero fibre modulus", [](Material& m) { m.e11 = 0.0f; }, 0.0f},
        {"zero shear modulus", [](Material& m) { m.g12 = 0.0f; }, 0.0f},
        {"zero ply thickness", [](Material& m) { m.thickness = 0.0f; }, 0.0f},
        {"infinite modulus", [](Material& m) { m.e22 = INFINITY; }, 0.0f},
        {"thermal resultants beyond range", [](Material& m) { m.alp22 = 1.0e30f; }, 1.0e10f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material material;
        c.spoil(material);
        AnalysisCase a = testing::make_laminate({0.0f, 0.0f}, material);
        a.delta_temperature = c.delta_temperature;
        EXPECT_FALSE(compute_stiffness(a));
    }
}

}  // namespace
}  // namespace velmora

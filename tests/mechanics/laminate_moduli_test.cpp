#include "mechanics/laminate_moduli.hpp"

#include "mechanics/laminate_fixture.hpp"
#include "mechanics/laminate_response.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace velmora {
namespace {

using mechanics::engineering_constants;
using mechanics::laminate_stiffness;
using model::EngineeringConstants;
using model::LaminateModuli;
using testing::carbon_epoxy;
using testing::hand_q;
using testing::HandQ;
using testing::make_case;
using testing::near_scaled;

EngineeringConstants constants_of(const model::AnalysisCase& analysis) {
    return engineering_constants(analysis, laminate_stiffness(analysis));
}

struct ExpectedModuli {
    double ex, ey, gxy, nu_xy, nu_yx;
};

void expect_moduli(const LaminateModuli& actual, const ExpectedModuli& expected, double rel) {
    EXPECT_TRUE(near_scaled(actual.ex, expected.ex, expected.ex, rel));
    EXPECT_TRUE(near_scaled(actual.ey, expected.ey, expected.ey, rel));
    EXPECT_TRUE(near_scaled(actual.gxy, expected.gxy, expected.gxy, rel));
    EXPECT_TRUE(near_scaled(actual.nu_xy, expected.nu_xy, expected.nu_xy, rel));
    EXPECT_TRUE(near_scaled(actual.nu_yx, expected.nu_yx, expected.nu_yx, rel));
}

ExpectedModuli as_expected(const LaminateModuli& m) {
    return {static_cast<double>(m.ex), static_cast<double>(m.ey), static_cast<double>(m.gxy),
            static_cast<double>(m.nu_xy), static_cast<double>(m.nu_yx)};
}

// Expansion (midplane strains, curvatures) with in-plane values x and y and
// everything else zero; `scale` stands for the size of the terms summed.
void expect_in_plane_expansion(const model::StrainVector& actual, double x, double y, double scale,
                               double thickness) {
    EXPECT_TRUE(near_scaled(actual[1], x, scale, 1e-5));
    EXPECT_TRUE(near_scaled(actual[2], y, scale, 1e-5));
    EXPECT_TRUE(near_scaled(actual[3], 0.0, scale, 1e-5));
    for (int i = 4; i <= 6; ++i) EXPECT_TRUE(near_scaled(actual[i], 0.0, scale / thickness, 1e-5));
}

// A single ply is a homogeneous plate: every version of the moduli is the
// material's own (axes swapped at 90 degrees), and it expands as the material.
TEST(MechanicsEngineeringConstants, SinglePlyHasTheMaterialsConstants) {
    const model::Material m = carbon_epoxy();
    const double e1 = m.e11, e2 = m.e22, g12 = m.g12, nu12 = m.nu12, nu21 = nu12 * e2 / e1;
    const double a1 = m.alpha11, a2 = m.alpha22, b1 = m.beta11, b2 = m.beta22;
    const struct {
        float degrees;
        ExpectedModuli moduli;
        double alpha_x, alpha_y, beta_x, beta_y;
    } rows[] = {
        {0.0f, {e1, e2, g12, nu12, nu21}, a1, a2, b1, b2},
        {90.0f, {e2, e1, g12, nu21, nu12}, a2, a1, b2, b1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.degrees);
        const model::AnalysisCase analysis = make_case({row.degrees});
        const EngineeringConstants c = constants_of(analysis);
        expect_moduli(c.in_plane_curvature_free, row.moduli, 1e-5);
        expect_moduli(c.in_plane_curvature_restrained, row.moduli, 1e-5);
        expect_moduli(c.flexural_midplane_strain_free, row.moduli, 1e-5);
        expect_moduli(c.flexural_midplane_strain_restrained, row.moduli, 1e-5);
        const double h = analysis.layup.total_thickness;
        expect_in_plane_expansion(c.thermal_expansion, row.alpha_x, row.alpha_y, std::max(a1, a2), h);
        expect_in_plane_expansion(c.moisture_expansion, row.beta_x, row.beta_y, std::max(b1, b2), h);
    }
}

// A quasi-isotropic laminate is isotropic in its plane: Ex = Ey, nu_xy = nu_yx
// and Gxy = Ex / (2 (1 + nu_xy)); being symmetric, held flat or free to bend
// makes no difference, and it expands equally in x and y without curving.
TEST(MechanicsEngineeringConstants, QuasiIsotropicLaminateIsIsotropicInPlane) {
    const model::AnalysisCase analysis = make_case({0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f});
    const EngineeringConstants c = constants_of(analysis);
    for (const LaminateModuli& m : {c.in_plane_curvature_free, c.in_plane_curvature_restrained}) {
        const double ex = m.ex, nu = m.nu_xy;
        EXPECT_TRUE(near_scaled(m.ey, ex, ex, 1e-5));
        EXPECT_TRUE(near_scaled(m.nu_yx, nu, nu, 1e-5));
        EXPECT_TRUE(near_scaled(m.gxy, ex / (2.0 * (1.0 + nu)), ex, 1e-5));
    }
    expect_moduli(c.in_plane_curvature_free, as_expected(c.in_plane_curvature_restrained), 1e-5);

    const double alpha = c.thermal_expansion[1];
    EXPECT_GT(alpha, 0.0);
    expect_in_plane_expansion(c.thermal_expansion, alpha, alpha, alpha, analysis.layup.total_thickness);
}

// In-plane constants of a balanced cross-ply with equal 0 and 90 degree
// thickness: [A]/H = [(Q11+Q22)/2, Q12, 0; Q12, (Q11+Q22)/2, 0; 0, 0, Q66].
ExpectedModuli cross_ply_in_plane(const HandQ& q) {
    const double s = (q.q11 + q.q22) / 2.0;
    const double e = s - q.q12 * q.q12 / s;
    return {e, e, q.q66, q.q12 / s, q.q12 / s};
}

// [0/90]s against hand algebra with plies of thickness t: in-plane as above;
// D11 = (14 Q11 + 2 Q22) t^3/3, D22 = (2 Q11 + 14 Q22) t^3/3,
// D12 = 16 Q12 t^3/3, D66 = 16 Q66 t^3/3 with H = 4t; and free expansion
// (Q11+Q12) a1 + (Q12+Q22) a2 over (Q11 + Q22 + 2 Q12) in both x and y.
TEST(MechanicsEngineeringConstants, SymmetricCrossPlyAgreesWithHandAlgebra) {
    const model::Material m = carbon_epoxy();
    const HandQ q = hand_q(m);
    const double t = m.thickness, h = 4.0 * t;
    const model::AnalysisCase analysis = make_case({0.0f, 90.0f, 90.0f, 0.0f});
    const EngineeringConstants c = constants_of(analysis);

    expect_moduli(c.in_plane_curvature_free, cross_ply_in_plane(q), 1e-5);
    expect_moduli(c.in_plane_curvature_restrained, cross_ply_in_plane(q), 1e-5);

    const double t3 = t * t * t;
    const double d11 = (14.0 * q.q11 + 2.0 * q.q22) * t3 / 3.0, d22 = (2.0 * q.q11 + 14.0 * q.q22) * t3 / 3.0;
    const double d12 = 16.0 * q.q12 * t3 / 3.0, d66 = 16.0 * q.q66 * t3 / 3.0;
    const double det = d11 * d22 - d12 * d12, h3 = h * h * h;
    const ExpectedModuli flexural{12.0 * det / (h3 * d22), 12.0 * det / (h3 * d11), 12.0 * d66 / h3, d12 / d22,
                                  d12 / d11};
    expect_moduli(c.flexural_midplane_strain_free, flexural, 1e-5);
    expect_moduli(c.flexural_midplane_strain_restrained, flexural, 1e-5);
    EXPECT_GT(c.flexural_midplane_strain_free.ex, 1.5f * c.flexural_midplane_strain_free.ey);

    const double denominator = q.q11 + q.q22 + 2.0 * q.q12;
    const auto free_expansion = [&](double along, double across) {
        return ((q.q11 + q.q12) * along + (q.q12 + q.q22) * across) / denominator;
    };
    const double alpha = free_expansion(m.alpha11, m.alpha22), beta = free_expansion(m.beta11, m.beta22);
    expect_in_plane_expansion(c.thermal_expansion, alpha, alpha, alpha, h);
    expect_in_plane_expansion(c.moisture_expansion, beta, beta, beta, h);
}

// An unsymmetric [0/90] has the same [A]/H and so the same restrained
// in-plane constants as [0/90]s, but extension-bending coupling makes the
// free laminate softer, in bending too; it curls when heated.
TEST(MechanicsEngineeringConstants, UnsymmetricCrossPlyIsSofterWhenFree) {
    const HandQ q = hand_q(carbon_epoxy());
    const model::AnalysisCase analysis = make_case({0.0f, 90.0f});
    const EngineeringConstants c = constants_of(analysis);

    expect_moduli(c.in_plane_curvature_restrained, cross_ply_in_plane(q), 1e-5);
    const LaminateModuli& free = c.in_plane_curvature_free;
    const LaminateModuli& held = c.in_plane_curvature_restrained;
    EXPECT_LT(free.ex, 0.9f * held.ex);
    EXPECT_LT(free.ey, 0.9f * held.ey);
    EXPECT_TRUE(near_scaled(free.gxy, q.q66, q.q66, 1e-5));  // no shear-twist coupling in a cross-ply
    EXPECT_LT(c.flexural_midplane_strain_free.ex, 0.9f * c.flexural_midplane_strain_restrained.ex);
    EXPECT_LT(c.flexural_midplane_strain_free.ey, 0.9f * c.flexural_midplane_strain_restrained.ey);

    const double kx = c.thermal_expansion[4];
    EXPECT_GT(std::fabs(kx), 1e-3 * std::fabs(static_cast<double>(c.thermal_expansion[1])) /
                                  static_cast<double>(analysis.layup.total_thickness));
    EXPECT_TRUE(near_scaled(c.thermal_expansion[5], -kx, kx, 1e-5));
}

// The expansion coefficients belong to the laminate: a case without any
// change has them, a case with one has the same, and times that change they
// give the midplane strains and curvatures the laminate takes under it.
TEST(MechanicsEngineeringConstants, ExpansionIsPerUnitChangeWhateverTheCasesChange) {
    model::AnalysisCase analysis = make_case({0.0f, 30.0f, -60.0f});
    const EngineeringConstants without_change = constants_of(analysis);
    testing::set_environment(analysis, 177.0f, 21.0f, 0.5f);
    const model::LaminateStiffness stiffness = laminate_stiffness(analysis);
    const EngineeringConstants c = engineering_constants(analysis, stiffness);

    EXPECT_EQ(c, without_change);
    const double dt = analysis.environment.delta_temperature, dm = analysis.environment.delta_moisture;
    const model::LoadVector none{};
    const model::StrainVector thermal =
        mechanics::midplane_strains(none, stiffness.thermal_resultants, none, stiffness.abd_inverse);
    const model::StrainVector moisture =
        mechanics::midplane_strains(none, none, stiffness.moisture_resultants, stiffness.abd_inverse);
    const double h = analysis.layup.total_thickness;
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const double per_length = i <= 3 ? 1.0 : 1.0 / h;
        EXPECT_TRUE(near_scaled(c.thermal_expansion[i], static_cast<double>(thermal[i]) / dt,
                                per_length * static_cast<double>(std::fabs(c.thermal_expansion[1])), 1e-5));
        EXPECT_TRUE(near_scaled(c.moisture_expansion[i], static_cast<double>(moisture[i]) / dm,
                                per_length * static_cast<double>(std::fabs(c.moisture_expansion[2])), 1e-5));
    }
    EXPECT_NE(c.thermal_expansion[4], 0.0f);
}

}  // namespace
}  // namespace velmora

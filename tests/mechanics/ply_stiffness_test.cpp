#include "mechanics/ply_stiffness.hpp"

#include "mechanics/laminate_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

using testing::hand_q;
using testing::hand_qbar;
using testing::make_laminate;
using testing::Material;
using testing::near_scaled;

// Runs the ply stiffness steps on a laminate of the carbon/epoxy material.
struct MechanicsPlyStiffness : ::testing::Test {
    Material material;

    AnalysisCase run(std::initializer_list<float> degrees) {
        AnalysisCase a = make_laminate(degrees, material);
        compute_q_matrices(a.materials.e11, a.materials.e22, a.materials.nu12, a.materials.g12,
                           a.q_matrix, a.material_count);
        compute_qbar_matrices(a.q_matrix, a.qbar_matrix, a.plies.angle_radians, a.plies.material,
                              a.ply_count);
        transform_expansion_coefficients(a.materials.alp11, a.materials.alp22, a.plies.angle_radians,
                                         a.alpha_xy, a.plies.material, a.ply_count);
        return a;
    }
};

TEST_F(MechanicsPlyStiffness, QMatchesEngineeringConstants) {
    const AnalysisCase a = run({0.0f});
    const testing::HandQ h = hand_q(material);
    const Matrix3& q = a.q_matrix[1];
    EXPECT_TRUE(near_scaled(q[1][1], h.q11, h.q11, 1e-6));
    EXPECT_TRUE(near_scaled(q[1][2], h.q12, h.q12, 1e-6));
    EXPECT_TRUE(near_scaled(q[2][2], h.q22, h.q22, 1e-6));
    EXPECT_EQ(q[3][3], material.g12);
    EXPECT_EQ(q[2][1], q[1][2]);
    EXPECT_EQ(q[1][3], 0.0f);
    EXPECT_EQ(q[2][3], 0.0f);
    EXPECT_EQ(q[3][1], 0.0f);
    EXPECT_EQ(q[3][2], 0.0f);
}

TEST_F(MechanicsPlyStiffness, QOnlyForDefinedMaterialsAndQbarFromOwnMaterial) {
    AnalysisCase a = make_laminate({0.0f, 0.0f}, material);
    Material soft;
    soft.e11 = 40.0f;
    soft.e22 = 8.0f;
    soft.nu12 = 0.25f;
    soft.g12 = 4.0f;
    testing::set_material(a, 2, soft);
    a.material_count = 2;
    a.plies.material[2] = 2;
    a.q_matrix[3][1][1] = -7.0f;  // slot of an undefined material

    compute_q_matrices(a.materials.e11, a.materials.e22, a.materials.nu12, a.materials.g12,
                       a.q_matrix, a.material_count);
    compute_qbar_matrices(a.q_matrix, a.qbar_matrix, a.plies.angle_radians, a.plies.material,
                          a.ply_count);

    EXPECT_EQ(a.q_matrix[3][1][1], -7.0f);
    EXPECT_EQ(a.qbar_matrix[1], a.q_matrix[1]);
    EXPECT_EQ(a.qbar_matrix[2], a.q_matrix[2]);
    EXPECT_NE(a.q_matrix[1], a.q_matrix[2]);
}

// [QBAR] at general angles against the rotation of [Q] by transformation
// matrices, worked out in double.
TEST_F(MechanicsPlyStiffness, QbarAgreesWithMatrixRotation) {
    const testing::HandQ h = hand_q(material);
    for (const float degrees : {0.0f, 15.5f, 30.0f, 45.0f, -45.0f, 60.0f, 90.0f, -90.0f, 120.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        const AnalysisCase a = run({degrees});
        double expected[3][3];
        hand_qbar(h, static_cast<double>(a.plies.angle_radians[1]), expected);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_TRUE(near_scaled(a.qbar_matrix[1][i][j], expected[i - 1][j - 1], h.q11, 2e-6))
                    << "entry " << i << "," << j;
    }
}

TEST_F(MechanicsPlyStiffness, QbarIsExactlySymmetric) {
    const AnalysisCase a = run({0.0f, 27.0f, -63.0f, 90.0f, 135.0f});
    for (int k = 1; k <= a.ply_count; ++k)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(a.qbar_matrix[k][i][j], a.qbar_matrix[k][j][i]);
}

TEST_F(MechanicsPlyStiffness, ZeroAndNinetyDegreesAreExact) {
    const AnalysisCase a = run({0.0f, 90.0f});
    const Matrix3& q = a.q_matrix[1];
    EXPECT_EQ(a.qbar_matrix[1], q);

    const Matrix3& q90 = a.qbar_matrix[2];
    EXPECT_EQ(q90[1][1], q[2][2]);
    EXPECT_EQ(q90[2][2], q[1][1]);
    EXPECT_EQ(q90[1][2], q[1][2]);
    EXPECT_EQ(q90[3][3], q[3][3]);
    EXPECT_EQ(q90[1][3], 0.0f);
    EXPECT_EQ(q90[2][3], 0.0f);

    // 0 degrees: the expansion coefficients pass through unchanged.
    EXPECT_EQ(a.alpha_xy[1][1], material.alp11);
    EXPECT_EQ(a.alpha_xy[1][2], material.alp22);
    EXPECT_EQ(a.alpha_xy[1][3], 0.0f);
}

// -90 degrees gets no exact substitution: the coupling terms keep the
// residue of the library cosine while the rest matches the 90 degree ply.
TEST_F(MechanicsPlyStiffness, MinusNinetyKeepsSmallCouplingTerms) {
    const AnalysisCase a = run({90.0f, -90.0f});
    const Matrix3& q90 = a.qbar_matrix[1];
    const Matrix3& qm90 = a.qbar_matrix[2];
    const double scale = static_cast<double>(a.q_matrix[1][1][1]);
    for (const auto& [i, j] : {std::pair{1, 1}, {1, 2}, {2, 2}, {3, 3}})
        EXPECT_TRUE(near_scaled(qm90[i][j], static_cast<double>(q90[i][j]), scale, 1e-7));
    for (const float coupling : {qm90[1][3], qm90[2][3]}) {
        EXPECT_NE(coupling, 0.0f);
        EXPECT_LT(std::fabs(coupling), 1e-6f * a.q_matrix[1][1][1]);
        EXPECT_GT(std::fabs(coupling), 1e-9f * a.q_matrix[1][1][1]);
    }
}

TEST_F(MechanicsPlyStiffness, PlusMinusFortyFiveMirrorEachOther) {
    const AnalysisCase a = run({45.0f, -45.0f});
    const double scale = static_cast<double>(a.q_matrix[1][1][1]);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(near_scaled(a.qbar_matrix[k][1][1], static_cast<double>(a.qbar_matrix[k][2][2]), scale, 1e-6));
        EXPECT_TRUE(near_scaled(a.alpha_xy[k][1], static_cast<double>(a.alpha_xy[k][2]), 22.5e-6, 1e-6));
    }
    const Matrix3& p = a.qbar_matrix[1];
    const Matrix3& m = a.qbar_matrix[2];
    EXPECT_EQ(p[1][1], m[1][1]);
    EXPECT_EQ(p[1][2], m[1][2]);
    EXPECT_EQ(p[2][2], m[2][2]);
    EXPECT_EQ(p[3][3], m[3][3]);
    EXPECT_EQ(p[1][3], -m[1][3]);
    EXPECT_EQ(p[2][3], -m[2][3]);
    EXPECT_EQ(a.alpha_xy[1][3], -a.alpha_xy[2][3]);
    EXPECT_GT(p[1][3], 0.0f);
}

// General angles against the strain rotation of (a1, a2, 0) in double; the
// shear component carries the engineering factor 2.
TEST_F(MechanicsPlyStiffness, ExpansionCoefficientsRotateAsEngineeringStrains) {
    const double a1 = static_cast<double>(material.alp11);
    const double a2 = static_cast<double>(material.alp22);
    for (const float degrees : {15.0f, 30.0f, 45.0f, -60.0f, 135.0f}) {
        SCOPED_TRACE(degrees);
        const AnalysisCase a = run({degrees});
        const double t = static_cast<double>(a.plies.angle_radians[1]);
        const double c = std::cos(t), s = std::sin(t);
        EXPECT_TRUE(near_scaled(a.alpha_xy[1][1], c * c * a1 + s * s * a2, a2, 1e-6));
        EXPECT_TRUE(near_scaled(a.alpha_xy[1][2], s * s * a1 + c * c * a2, a2, 1e-6));
        EXPECT_TRUE(near_scaled(a.alpha_xy[1][3], 2 * s * c * (a1 - a2), a2, 1e-6));
    }
}

// At 90 degrees the expansion coefficients use the library cosine of the
// single-precision pi/2, so the shear term is a tiny residue, not zero.
TEST_F(MechanicsPlyStiffness, NinetyDegreeExpansionKeepsShearResidue) {
    const AnalysisCase a = run({90.0f});
    EXPECT_TRUE(near_scaled(a.alpha_xy[1][1], static_cast<double>(material.alp22), material.alp22, 1e-7));
    EXPECT_TRUE(near_scaled(a.alpha_xy[1][2], static_cast<double>(material.alp11), material.alp22, 1e-7));
    const double residue = -8.742278e-8 * static_cast<double>(material.alp11 - material.alp22);
    EXPECT_TRUE(near_scaled(a.alpha_xy[1][3], residue, residue, 1e-5));
}

}  // namespace
}  // namespace velmora

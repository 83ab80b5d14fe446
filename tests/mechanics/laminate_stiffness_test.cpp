#include "mechanics/laminate_stiffness.hpp"

#include "app/stiffness_pipeline.hpp"
#include "mechanics/laminate_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace velmora {
namespace {

using testing::hand_q;
using testing::HandQ;
using testing::make_laminate;
using testing::Material;
using testing::near_scaled;

AnalysisCase stiffness_of(std::initializer_list<float> degrees, const Material& material = {}) {
    AnalysisCase a = make_laminate(degrees, material);
    EXPECT_TRUE(compute_stiffness(a));
    return a;
}

double largest_in_block(const Matrix6& m, int row0, int col0) {
    double largest = 0.0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            largest = std::max(largest, std::fabs(static_cast<double>(m[row0 + i][col0 + j])));
    return largest;
}

TEST(MechanicsLaminateStiffness, InterfacesStackFromTheBottomFace) {
    AnalysisCase a = make_laminate({0.0f, 45.0f, 90.0f});
    Material thick;
    thick.thickness = 0.5f;
    testing::set_material(a, 2, thick);
    a.material_count = 2;
    a.plies.material[2] = 2;
    a.total_thickness = 0.125f + 0.5f + 0.125f;
    a.z_coord[5] = 99.0f;  // beyond the last interface
    ASSERT_TRUE(compute_stiffness(a));
    EXPECT_EQ(a.z_coord[1], -0.375f);
    EXPECT_EQ(a.z_coord[2], -0.25f);
    EXPECT_EQ(a.z_coord[3], 0.25f);
    EXPECT_EQ(a.z_coord[4], 0.375f);
    EXPECT_EQ(a.z_coord[5], 99.0f);
}

// One ply of thickness t: [A] = t [QBAR], [B] = 0 exactly, [D] = t^3/12 [QBAR].
TEST(MechanicsLaminateStiffness, SinglePly) {
    for (const float thickness : {0.125f, 1.0f, 3.7f}) {
        for (const float degrees : {0.0f, 30.0f, 90.0f, -90.0f}) {
            SCOPED_TRACE(::testing::Message() << "t " << thickness << ", angle " << degrees);
            Material material;
            material.thickness = thickness;
            const AnalysisCase a = stiffness_of({degrees}, material);
            const double t = thickness;
            EXPECT_EQ(a.z_coord[1], -thickness / 2.0f);
            EXPECT_EQ(a.z_coord[2], thickness / 2.0f);
            const Matrix3& q = a.qbar_matrix[1];
            const double scale = static_cast<double>(a.q_matrix[1][1][1]);
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    const double qij = static_cast<double>(q[i][j]);
                    EXPECT_TRUE(near_scaled(a.abd_matrix[i][j], t * qij, t * scale, 1e-7));
                    EXPECT_EQ(a.abd_matrix[i][j + 3], 0.0f);
                    EXPECT_EQ(a.abd_matrix[i + 3][j], 0.0f);
                    EXPECT_TRUE(near_scaled(a.abd_matrix[i + 3][j + 3], t * t * t / 12.0 * qij,
                                            t * t * t / 12.0 * scale, 1e-6));
                }
            }
        }
    }
}

TEST(MechanicsLaminateStiffness, AbdIsExactlySymmetricAndAbdTimesInverseIsIdentity) {
    for (const auto& layup : {std::initializer_list<float>{0.0f},
                              {0.0f, 90.0f},
                              {30.0f, -45.0f, 60.0f},
                              {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f},
                              {15.0f, 15.0f, -75.0f, 90.0f, 0.0f, 33.0f, -90.0f}}) {
        SCOPED_TRACE(layup.size());
        const AnalysisCase a = stiffness_of(layup);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) EXPECT_EQ(a.abd_matrix[i][j], a.abd_matrix[j][i]);
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) {
                double product = 0.0;
                for (int l = 1; l <= 6; ++l)
                    product += static_cast<double>(a.abd_matrix[i][l]) * static_cast<double>(a.abd_inverse[l][j]);
                EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 2e-5) << "entry " << i << "," << j;
            }
        }
    }
}

// Plies mirrored about the mid-plane: no bending-extension coupling in [ABD]
// nor in its inverse.
TEST(MechanicsLaminateStiffness, MirroredLaminatesHaveNoCoupling) {
    for (const auto& layup : {std::initializer_list<float>{0.0f, 90.0f, 90.0f, 0.0f},
                              {30.0f, -30.0f, -30.0f, 30.0f},
                              {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f},
                              {10.0f, 70.0f, -20.0f, 90.0f, -20.0f, 70.0f, 10.0f}}) {
        SCOPED_TRACE(layup.size());
        const AnalysisCase a = stiffness_of(layup);
        const double h = static_cast<double>(a.total_thickness);
        const double a_scale = largest_in_block(a.abd_matrix, 0, 0);
        const double inv_scale = largest_in_block(a.abd_inverse, 0, 0);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                EXPECT_TRUE(near_scaled(a.abd_matrix[i][j + 3], 0.0, a_scale * h, 1e-6));
                EXPECT_TRUE(near_scaled(a.abd_inverse[i][j + 3], 0.0, inv_scale / h, 1e-5));
                EXPECT_TRUE(near_scaled(a.abd_inverse[i + 3][j], 0.0, inv_scale / h, 1e-5));
            }
        }
    }
}

// [0/90]s, ply thickness t, worked out by hand: the 0 degree plies lie
// between t and 2t from the mid-plane, the 90 degree plies within t of it.
TEST(MechanicsLaminateStiffness, CrossPlyAgreesWithHandAlgebra) {
    const Material material;
    const AnalysisCase a = stiffness_of({0.0f, 90.0f, 90.0f, 0.0f}, material);
    const HandQ q = hand_q(material);
    const double t = static_cast<double>(material.thickness);
    const double t3 = t * t * t;

    const double a11 = 2 * t * (q.q11 + q.q22);
    const double expected_a[3][3] = {{a11, 4 * t * q.q12, 0}, {4 * t * q.q12, a11, 0}, {0, 0, 4 * t * q.q66}};
    const double expected_d[3][3] = {{(14 * q.q11 + 2 * q.q22) * t3 / 3, 16 * q.q12 * t3 / 3, 0},
                                     {16 * q.q12 * t3 / 3, (14 * q.q22 + 2 * q.q11) * t3 / 3, 0},
                                     {0, 0, 16 * q.q66 * t3 / 3}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_TRUE(near_scaled(a.abd_matrix[i][j], expected_a[i - 1][j - 1], a11, 2e-6));
            EXPECT_TRUE(near_scaled(a.abd_matrix[i][j + 3], 0.0, a11 * t, 2e-6));
            EXPECT_TRUE(near_scaled(a.abd_matrix[i + 3][j + 3], expected_d[i - 1][j - 1],
                                    expected_d[0][0], 2e-6));
        }
    }
}

// [0/45/-45/90]s through the stiffness invariants U1..U5: [A] is isotropic,
// [D] follows from the through-thickness weights of cos 2θ, cos 4θ, sin 2θ.
TEST(MechanicsLaminateStiffness, QuasiIsotropicAgreesWithInvariants) {
    const Material material;
    const AnalysisCase a = stiffness_of({0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f}, material);
    const HandQ q = hand_q(material);
    const double u1 = (3 * q.q11 + 3 * q.q22 + 2 * q.q12 + 4 * q.q66) / 8;
    const double u2 = (q.q11 - q.q22) / 2;
    const double u3 = (q.q11 + q.q22 - 2 * q.q12 - 4 * q.q66) / 8;
    const double u4 = (q.q11 + q.q22 + 6 * q.q12 - 4 * q.q66) / 8;
    const double u5 = (q.q11 + q.q22 - 2 * q.q12 + 4 * q.q66) / 8;
    const double t = static_cast<double>(material.thickness);
    const double h = 8 * t;
    const double t3 = t * t * t;

    // Weights (z_top^3 - z_bottom^3)/3 summed over both halves:
    // sum = h^3/12, of cos 2θ 24 t^3, of cos 4θ 8 t^3, of sin 2θ 8 t^3.
    const double w0 = h * h * h / 12, wc2 = 24 * t3, wc4 = 8 * t3, ws2 = 8 * t3;
    const double expected_a[3][3] = {{h * u1, h * u4, 0}, {h * u4, h * u1, 0}, {0, 0, h * u5}};
    const double expected_d[3][3] = {
        {u1 * w0 + u2 * wc2 + u3 * wc4, u4 * w0 - u3 * wc4, u2 / 2 * ws2},
        {u4 * w0 - u3 * wc4, u1 * w0 - u2 * wc2 + u3 * wc4, u2 / 2 * ws2},
        {u2 / 2 * ws2, u2 / 2 * ws2, u5 * w0 - u3 * wc4}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_TRUE(near_scaled(a.abd_matrix[i][j], expected_a[i - 1][j - 1], h * u1, 2e-6));
            EXPECT_TRUE(near_scaled(a.abd_matrix[i][j + 3], 0.0, h * u1 * t, 2e-6));
            EXPECT_TRUE(near_scaled(a.abd_matrix[i + 3][j + 3], expected_d[i - 1][j - 1],
                                    expected_d[0][0], 2e-6));
        }
    }
}

TEST(MechanicsInvertMatrix, InvertsOnlyTheLeadingBlockAndKeepsTheInput) {
    Matrix6 m{};
    m[1] = {{4.0f, 1.0f, 0.0f, 5.0f, 5.0f, 5.0f}};
    m[2] = {{1.0f, 3.0f, 1.0f, 5.0f, 5.0f, 5.0f}};
    m[3] = {{0.0f, 1.0f, 2.0f, 5.0f, 5.0f, 5.0f}};
    const Matrix6 original = m;
    Matrix6 inverse{};
    for (auto& row : inverse) row = {{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}};

    invert_matrix(3, m, inverse);

    // Hand inverse: adjugate over the determinant 18.
    const double expected[3][3] = {{5, -2, 1}, {-2, 8, -4}, {1, -4, 11}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_NEAR(inverse[i][j], expected[i - 1][j - 1] / 18.0, 1e-7);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            if (i > 3 || j > 3) {
                EXPECT_EQ(inverse[i][j], -1.0f);
            }
    EXPECT_EQ(m, original);
}

// The pivots are taken where they stand: a zero on the diagonal is divided
// by, not exchanged away, and the result is not finite.
TEST(MechanicsInvertMatrix, ZeroPivotGivesNonFiniteInverse) {
    Matrix6 m{};
    m[1][2] = 1.0f;
    m[2][1] = 1.0f;
    Matrix6 inverse{};
    invert_matrix(2, m, inverse);
    EXPECT_FALSE(std::isfinite(inverse[1][1]) && std::isfinite(inverse[1][2]) &&
                 std::isfinite(inverse[2][1]) && std::isfinite(inverse[2][2]));
}

}  // namespace
}  // namespace velmora

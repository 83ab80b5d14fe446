#include "mechanics/laminate_stiffness.hpp"

#include "mechanics/laminate_fixture.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace velmora {
namespace {

using mechanics::inverse_of;
using model::Matrix3;
using model::Matrix6;
using testing::carbon_epoxy_mm;
using testing::hand_q;
using testing::HandQ;
using testing::make_case;
using testing::near_scaled;

model::LaminateStiffness stiffness_of(std::initializer_list<float> degrees,
                                      const model::Material& material = carbon_epoxy_mm()) {
    return mechanics::laminate_stiffness(make_case(degrees, material));
}

double largest_in_block(const Matrix6& m, int row0, int col0) {
    double largest = 0.0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            largest = std::max(largest, std::fabs(static_cast<double>(m[row0 + i][col0 + j])));
    return largest;
}

TEST(MechanicsLaminateStiffness, InterfacesStackFromTheBottomFace) {
    model::Material thick = carbon_epoxy_mm();
    thick.thickness = 0.5f;
    const model::AnalysisCase a = make_case({carbon_epoxy_mm(), thick}, {}, {{1, 0.0f}, {2, 45.0f}, {1, 90.0f}});
    ASSERT_EQ(a.layup.total_thickness, 0.75f);

    const model::PerInterface z = mechanics::interface_coordinates(a.layup, a.materials);

    EXPECT_EQ(z[1], -0.375f);
    EXPECT_EQ(z[2], -0.25f);
    EXPECT_EQ(z[3], 0.25f);
    EXPECT_EQ(z[4], 0.375f);
    // Nothing beyond the top face of the last ply.
    for (int k = 5; k <= model::INTERFACE_CAPACITY; ++k) EXPECT_EQ(z[k], 0.0f) << "interface " << k;
}

// One ply of thickness t: [A] = t [QBAR], [B] = 0 exactly, [D] = t^3/12 [QBAR].
TEST(MechanicsLaminateStiffness, SinglePly) {
    for (const float thickness : {0.125f, 1.0f, 3.7f}) {
        for (const float degrees : {0.0f, 30.0f, 90.0f, -90.0f}) {
            SCOPED_TRACE(::testing::Message() << "t " << thickness << ", angle " << degrees);
            model::Material material = carbon_epoxy_mm();
            material.thickness = thickness;
            const model::LaminateStiffness s = stiffness_of({degrees}, material);
            const double t = thickness;
            EXPECT_EQ(s.z[1], -thickness / 2.0f);
            EXPECT_EQ(s.z[2], thickness / 2.0f);
            const Matrix3& q = s.qbar[1];
            const double scale = static_cast<double>(s.q[1][1][1]);
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    const double qij = static_cast<double>(q[i][j]);
                    EXPECT_TRUE(near_scaled(s.abd[i][j], t * qij, t * scale, 1e-7));
                    EXPECT_EQ(s.abd[i][j + 3], 0.0f);
                    EXPECT_EQ(s.abd[i + 3][j], 0.0f);
                    EXPECT_TRUE(near_scaled(s.abd[i + 3][j + 3], t * t * t / 12.0 * qij,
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
        const model::LaminateStiffness s = stiffness_of(layup);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) EXPECT_EQ(s.abd[i][j], s.abd[j][i]);
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) {
                double product = 0.0;
                for (int l = 1; l <= 6; ++l)
                    product += static_cast<double>(s.abd[i][l]) * static_cast<double>(s.abd_inverse[l][j]);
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
        const model::AnalysisCase a = make_case(layup, carbon_epoxy_mm());
        const model::LaminateStiffness s = mechanics::laminate_stiffness(a);
        const double h = static_cast<double>(a.layup.total_thickness);
        const double a_scale = largest_in_block(s.abd, 0, 0);
        const double inv_scale = largest_in_block(s.abd_inverse, 0, 0);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                EXPECT_TRUE(near_scaled(s.abd[i][j + 3], 0.0, a_scale * h, 1e-6));
                EXPECT_TRUE(near_scaled(s.abd_inverse[i][j + 3], 0.0, inv_scale / h, 1e-5));
                EXPECT_TRUE(near_scaled(s.abd_inverse[i + 3][j], 0.0, inv_scale / h, 1e-5));
            }
        }
    }
}

// [A] and [D] of a mirrored laminate worked out by hand; its [B] is zero.
struct HandAbd {
    const char* name;
    model::AnalysisCase laminate;
    double a[3][3];
    double d[3][3];
};

// [0/90]s, ply thickness t: the 0 degree plies lie between t and 2t from the
// mid-plane, the 90 degree plies within t of it.
HandAbd cross_ply_by_hand(const model::Material& material) {
    const HandQ q = hand_q(material);
    const double t = static_cast<double>(material.thickness);
    const double t3 = t * t * t;
    const double a11 = 2 * t * (q.q11 + q.q22);
    return {"[0/90]s",
            make_case({0.0f, 90.0f, 90.0f, 0.0f}, material),
            {{a11, 4 * t * q.q12, 0}, {4 * t * q.q12, a11, 0}, {0, 0, 4 * t * q.q66}},
            {{(14 * q.q11 + 2 * q.q22) * t3 / 3, 16 * q.q12 * t3 / 3, 0},
             {16 * q.q12 * t3 / 3, (14 * q.q22 + 2 * q.q11) * t3 / 3, 0},
             {0, 0, 16 * q.q66 * t3 / 3}}};
}

// [0/45/-45/90]s through the stiffness invariants U1..U5: [A] is isotropic,
// [D] follows from the through-thickness weights of cos 2θ, cos 4θ, sin 2θ.
HandAbd quasi_isotropic_by_invariants(const model::Material& material) {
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
    return {"[0/45/-45/90]s",
            make_case({0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f}, material),
            {{h * u1, h * u4, 0}, {h * u4, h * u1, 0}, {0, 0, h * u5}},
            {{u1 * w0 + u2 * wc2 + u3 * wc4, u4 * w0 - u3 * wc4, u2 / 2 * ws2},
             {u4 * w0 - u3 * wc4, u1 * w0 - u2 * wc2 + u3 * wc4, u2 / 2 * ws2},
             {u2 / 2 * ws2, u2 / 2 * ws2, u5 * w0 - u3 * wc4}}};
}

TEST(MechanicsLaminateStiffness, AgreesWithHandAlgebra) {
    const model::Material material = carbon_epoxy_mm();
    const double t = static_cast<double>(material.thickness);
    for (const HandAbd& hand : {cross_ply_by_hand(material), quasi_isotropic_by_invariants(material)}) {
        SCOPED_TRACE(hand.name);
        const model::LaminateStiffness s = mechanics::laminate_stiffness(hand.laminate);
        const double a_scale = hand.a[0][0];
        const double d_scale = hand.d[0][0];
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                EXPECT_TRUE(near_scaled(s.abd[i][j], hand.a[i - 1][j - 1], a_scale, 2e-6));
                EXPECT_TRUE(near_scaled(s.abd[i][j + 3], 0.0, a_scale * t, 2e-6));
                EXPECT_TRUE(near_scaled(s.abd[i + 3][j + 3], hand.d[i - 1][j - 1], d_scale, 2e-6));
            }
        }
    }
}

// Two 3 x 3 blocks with inverses known by hand (adjugate over determinant):
// the elimination keeps them apart and inverts each.
TEST(MechanicsInverse, BlockDiagonalMatrixInvertsBlockByBlock) {
    Matrix6 m{};
    m[1] = {{4.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    m[2] = {{1.0f, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f}};
    m[3] = {{0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f}};
    m[4] = {{0.0f, 0.0f, 0.0f, 2.0f, 1.0f, 0.0f}};
    m[5] = {{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.0f}};
    m[6] = {{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f}};

    const Matrix6 inverse = inverse_of(m);

    const double leading[3][3] = {{5, -2, 1}, {-2, 8, -4}, {1, -4, 11}};  // determinant 18
    const double trailing[3][3] = {{3, -2, 1}, {-2, 4, -2}, {1, -2, 3}};  // determinant 4
    // Within one or two units in the last place of single precision.
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(inverse[i][j], leading[i - 1][j - 1] / 18.0, 1e-7) << i << "," << j;
            EXPECT_NEAR(inverse[i + 3][j + 3], trailing[i - 1][j - 1] / 4.0, 2.5e-7) << i + 3 << "," << j + 3;
            EXPECT_EQ(inverse[i][j + 3], 0.0f) << i << "," << j + 3;
            EXPECT_EQ(inverse[i + 3][j], 0.0f) << i + 3 << "," << j;
        }
    }
}

// The pivots are taken where they stand: a zero on the diagonal is divided
// by, not exchanged away, and the result is not finite although the matrix
// (a row swap) has an inverse.
TEST(MechanicsInverse, ZeroPivotGivesNonFiniteInverse) {
    Matrix6 m{};
    m[1][2] = 1.0f;
    m[2][1] = 1.0f;
    for (int i = 3; i <= 6; ++i) m[i][i] = 1.0f;

    const Matrix6 inverse = inverse_of(m);

    EXPECT_FALSE(std::isfinite(inverse[1][1]) && std::isfinite(inverse[1][2]) &&
                 std::isfinite(inverse[2][1]) && std::isfinite(inverse[2][2]));
}

// The scaled condition number sees through the units and the thickness that
// set the sizes of the A, B and D blocks: any diagonal stiffness has the
// condition 1, and a pair of strains coupled as [[1, c], [c, 1]] has
// (1 + c) / (1 - c) however its rows and columns are scaled. The inverse is
// the program's own, in double precision.
TEST(MechanicsScaledCondition, MeasuresTheCouplingNotTheUnits) {
    const double scales[6] = {1e7, 1e7, 1e7, 1e-3, 1e-3, 2e-4};  // A in N/m, D in N m, say
    struct Case {
        const char* what;
        double c;  // the coupling of strains 1 and 2
        double condition;
    };
    for (const Case& c : {Case{"uncoupled", 0.0, 1.0}, Case{"coupled by a half", 0.5, 3.0},
                          Case{"nearly a mechanism", 1.0 - 1e-12, (2.0 - 1e-12) / 1e-12}}) {
        SCOPED_TRACE(c.what);
        model::Matrix6Of<double> m{};
        for (int i = 1; i <= 6; ++i) m[i][i] = scales[i - 1] * scales[i - 1];
        m[1][2] = m[2][1] = c.c * scales[0] * scales[1];
        const double condition = mechanics::scaled_condition_number(m, mechanics::inverse_of(m));
        EXPECT_NEAR(condition, c.condition, c.condition * 1e-3);
    }
}

TEST(MechanicsScaledCondition, IsInfiniteWhereNoInverseCanBeTrusted) {
    model::Matrix6Of<double> m{};
    for (int i = 1; i <= 6; ++i) m[i][i] = 1.0;
    model::Matrix6Of<double> no_stiffness = m;
    no_stiffness[4][4] = 0.0;
    model::Matrix6Of<double> not_finite = m;
    not_finite[2][5] = std::numeric_limits<double>::quiet_NaN();
    for (const model::Matrix6Of<double>& bad : {no_stiffness, not_finite})
        EXPECT_EQ(mechanics::scaled_condition_number(bad, mechanics::inverse_of(bad)),
                  std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace velmora

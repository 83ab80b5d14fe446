/*
 * Checks the ply-level stiffness steps against hand results: [Q] from the engineering constants,
 * [QBAR] as [Q] rotated to a ply angle, and the expansion coefficients rotated into laminate axes.
 * A fixture holds one material and its [Q], and its helpers convert degrees to radians before each
 * call. Tolerances are relative to a fixed scale such as Q11, while exact comparisons mark values
 * that must come out to the bit, such as 0 and 90 degrees and the ±45 mirror.
 */
#include "mechanics/ply_stiffness.hpp"

#include "mechanics/laminate_fixture.hpp"
#include "model/limits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace velmora {
namespace {

using mechanics::expansion_in_laminate_axes;
using mechanics::reduced_stiffness;
using mechanics::transformed_stiffness;
using model::degrees_to_radians;
using model::Matrix3;
using model::Triple;
using testing::hand_q;
using testing::hand_qbar;
using testing::near_scaled;

// The carbon/epoxy material's [Q], rotated to ply angles given in degrees.
struct MechanicsPlyStiffness : ::testing::Test {
    model::Material material = testing::carbon_epoxy_mm();
    // Built after material because members are initialised in declaration order; swapping the two
    // declarations would form [Q] from an unset material.
    Matrix3 q = reduced_stiffness(material);

    Matrix3 qbar(float degrees) const { return transformed_stiffness(q, degrees_to_radians(degrees)); }
    Triple alpha(float degrees) const {
        return expansion_in_laminate_axes(material.alpha11, material.alpha22, degrees_to_radians(degrees));
    }
};

TEST_F(MechanicsPlyStiffness, QMatchesEngineeringConstants) {
    const testing::HandQ h = hand_q(material);
    // The matrices are indexed from 1; each term must match the hand value within a relative 1e-6.
    EXPECT_TRUE(near_scaled(q[1][1], h.q11, h.q11, 1e-6));
    EXPECT_TRUE(near_scaled(q[1][2], h.q12, h.q12, 1e-6));
    EXPECT_TRUE(near_scaled(q[2][2], h.q22, h.q22, 1e-6));
    // Q66 and the zero coupling terms must come out exact, with no rounding.
    EXPECT_EQ(q[3][3], material.g12);
    EXPECT_EQ(q[2][1], q[1][2]);
    EXPECT_EQ(q[1][3], 0.0f);
    EXPECT_EQ(q[2][3], 0.0f);
    EXPECT_EQ(q[3][1], 0.0f);
    EXPECT_EQ(q[3][2], 0.0f);
}

// [QBAR] at general angles against the rotation of [Q] by transformation
// matrices, worked out in double.
TEST_F(MechanicsPlyStiffness, QbarAgreesWithMatrixRotation) {
    const testing::HandQ h = hand_q(material);
    for (const float degrees : {0.0f, 15.5f, 30.0f, 45.0f, -45.0f, 60.0f, 90.0f, -90.0f, 120.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        const Matrix3 actual = qbar(degrees);
        double expected[3][3];
        // hand_qbar fills a 0-based array, hence the i - 1, j - 1 below; it gets the same float
        // radians the program uses, widened to double.
        hand_qbar(h, static_cast<double>(degrees_to_radians(degrees)), expected);
        // Scaling by Q11 lets entries near zero, such as Q16 at 0 degrees, pass within an absolute
        // 2e-6 * Q11.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_TRUE(near_scaled(actual[i][j], expected[i - 1][j - 1], h.q11, 2e-6))
                    << "entry " << i << "," << j;
    }
}

TEST_F(MechanicsPlyStiffness, QbarIsExactlySymmetric) {
    for (const float degrees : {0.0f, 27.0f, -63.0f, 90.0f, 135.0f}) {
        SCOPED_TRACE(degrees);
        const Matrix3 m = qbar(degrees);
        // Equality rather than a tolerance: mirrored entries must agree to the bit at every angle
        // tried.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(m[i][j], m[j][i]);
    }
}

TEST_F(MechanicsPlyStiffness, ZeroAndNinetyDegreesAreExact) {
    // At 0 degrees [QBAR] must equal [Q] exactly, so no cosine residue may leak in.
    EXPECT_EQ(qbar(0.0f), q);

    const Matrix3 q90 = qbar(90.0f);
    EXPECT_EQ(q90[1][1], q[2][2]);
    EXPECT_EQ(q90[2][2], q[1][1]);
    EXPECT_EQ(q90[1][2], q[1][2]);
    EXPECT_EQ(q90[3][3], q[3][3]);
    // The coupling terms at 90 degrees are exactly zero, unlike at -90 degrees below.
    EXPECT_EQ(q90[1][3], 0.0f);
    EXPECT_EQ(q90[2][3], 0.0f);

    // 0 degrees: the expansion coefficients pass through unchanged.
    EXPECT_EQ(alpha(0.0f), (Triple{{material.alpha11, material.alpha22, 0.0f}}));
}

// -90 degrees gets no exact substitution: the coupling terms keep the
// residue of the library cosine while the rest matches the 90 degree ply.
TEST_F(MechanicsPlyStiffness, MinusNinetyKeepsSmallCouplingTerms) {
    const Matrix3 q90 = qbar(90.0f);
    const Matrix3 qm90 = qbar(-90.0f);
    const double scale = static_cast<double>(q[1][1]);
    for (const auto& [i, j] : {std::pair{1, 1}, {1, 2}, {2, 2}, {3, 3}})
        EXPECT_TRUE(near_scaled(qm90[i][j], static_cast<double>(q90[i][j]), scale, 1e-7));
    // Each coupling term must be a true residue: nonzero, yet between 1e-9 and 1e-6 of Q11.
    for (const float coupling : {qm90[1][3], qm90[2][3]}) {
        EXPECT_NE(coupling, 0.0f);
        EXPECT_LT(std::fabs(coupling), 1e-6f * q[1][1]);
        EXPECT_GT(std::fabs(coupling), 1e-9f * q[1][1]);
    }
}

TEST_F(MechanicsPlyStiffness, PlusMinusFortyFiveMirrorEachOther) {
    const Matrix3 p = qbar(45.0f);
    const Matrix3 m = qbar(-45.0f);
    const Triple alpha_p = alpha(45.0f);
    const Triple alpha_m = alpha(-45.0f);
    const double scale = static_cast<double>(q[1][1]);
    for (const Matrix3* ply : {&p, &m})
        EXPECT_TRUE(near_scaled((*ply)[1][1], static_cast<double>((*ply)[2][2]), scale, 1e-6));
    for (const Triple* ply : {&alpha_p, &alpha_m})
        EXPECT_TRUE(near_scaled((*ply)[1], static_cast<double>((*ply)[2]), 22.5e-6, 1e-6));
    // Flipping the sign of the angle keeps the even terms to the bit and negates the coupling
    // terms and the shear expansion to the bit.
    EXPECT_EQ(p[1][1], m[1][1]);
    EXPECT_EQ(p[1][2], m[1][2]);
    EXPECT_EQ(p[2][2], m[2][2]);
    EXPECT_EQ(p[3][3], m[3][3]);
    EXPECT_EQ(p[1][3], -m[1][3]);
    EXPECT_EQ(p[2][3], -m[2][3]);
    EXPECT_EQ(alpha_p[3], -alpha_m[3]);
    // Fixes the sign convention: the +45 degree ply has a positive Q16.
    EXPECT_GT(p[1][3], 0.0f);
}

// General angles against the strain rotation of (a1, a2, 0) in double; the
// shear component carries the engineering factor 2.
TEST_F(MechanicsPlyStiffness, ExpansionCoefficientsRotateAsEngineeringStrains) {
    const double a1 = static_cast<double>(material.alpha11);
    const double a2 = static_cast<double>(material.alpha22);
    for (const float degrees : {15.0f, 30.0f, 45.0f, -60.0f, 135.0f}) {
        SCOPED_TRACE(degrees);
        const Triple actual = alpha(degrees);
        const double t = static_cast<double>(degrees_to_radians(degrees));
        const double c = std::cos(t), s = std::sin(t);
        // At 45 degrees c = s = sqrt(0.5), so both normal terms become (a1 + a2)/2 and the shear
        // term 2sc(a1 - a2) becomes a1 - a2.
        EXPECT_TRUE(near_scaled(actual[1], c * c * a1 + s * s * a2, a2, 1e-6));
        EXPECT_TRUE(near_scaled(actual[2], s * s * a1 + c * c * a2, a2, 1e-6));
        EXPECT_TRUE(near_scaled(actual[3], 2 * s * c * (a1 - a2), a2, 1e-6));
    }
}

// At 90 degrees the expansion coefficients use the library cosine of the
// single-precision pi/2, so the shear term is a tiny residue, not zero.
TEST_F(MechanicsPlyStiffness, NinetyDegreeExpansionKeepsShearResidue) {
    const Triple actual = alpha(90.0f);
    const double a1 = static_cast<double>(material.alpha11);
    const double a2 = static_cast<double>(material.alpha22);
    // At 90 degrees the two normal coefficients swap, within a relative 1e-7 of alpha22.
    EXPECT_TRUE(near_scaled(actual[1], a2, a2, 1e-7));
    EXPECT_TRUE(near_scaled(actual[2], a1, a2, 1e-7));
    const double residue = -8.742278e-8 * static_cast<double>(material.alpha11 - material.alpha22);
    // The residue is its own scale, so its sign and size must both match within 1e-5 relative.
    EXPECT_TRUE(near_scaled(actual[3], residue, residue, 1e-5));
}

}  // namespace
}  // namespace velmora

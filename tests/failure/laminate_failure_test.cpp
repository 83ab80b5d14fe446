// The criteria on real laminates, through the shared analysis steps, checked
// against classical lamination theory worked out by hand.

#include "failure/analysis_steps.hpp"
#include "failure/laminate_case.hpp"
#include "failure/tsai_hill_criterion.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

using testing::CarbonEpoxy;
using testing::make_case;

// [0/90]s under Nxx: the in-plane stiffness of a cross-ply, done by hand in
// double. Returns the transverse stress of a 90-degree ply per unit Nxx and,
// for a temperature change dt, its residual transverse stress.
struct CrossPlyHand {
    double sig22_per_nxx;
    double residual_sig22;
};

CrossPlyHand cross_ply_by_hand(const CarbonEpoxy& m, double dt) {
    const double e1 = m.e11, e2 = m.e22, v12 = m.nu12, t = m.thickness;
    const double den = 1.0 - v12 * v12 * e2 / e1;
    const double q11 = e1 / den, q22 = e2 / den, q12 = v12 * e2 / den;
    // Two 0-degree and two 90-degree plies: A11 = A22, A12 from Q12.
    const double a11 = 2.0 * t * (q11 + q22), a12 = 4.0 * t * q12;
    const double det = a11 * a11 - a12 * a12;
    const double ex = a11 / det, ey = -a12 / det;
    // 90-degree ply: x is its transverse direction.
    const double sig22_per_nxx = q22 * ex + q12 * ey;
    // Thermal resultants: the two ply kinds have (alp1, alp2) and (alp2, alp1)
    // along (x, y); with A11 = A22 the laminate strain is equal in x and y.
    const double a1 = m.alp11, a2 = m.alp22;
    const double nt = 2.0 * t * dt * ((q11 * a1 + q12 * a2) + (q22 * a2 + q12 * a1));
    const double e0 = nt / (a11 + a12);
    const double residual = q22 * (e0 - a2 * dt) + q12 * (e0 - a1 * dt);
    return {sig22_per_nxx, residual};
}

void mechanical_run_under(AnalysisCase& analysis, int resultant) {
    LoadVector loads{};
    loads[resultant] = 1.0f;
    run_mechanical_response(analysis, loads);
}

TEST(FailureLaminate, CrossPlyUnderNxxFailsInTransverseTensionOfA90DegreePly) {
    const CarbonEpoxy material;
    const double yt = material.strengths.sig22_plus;
    for (const float service : {0.0f, -150.0f}) {
        SCOPED_TRACE(service);
        AnalysisCase analysis = make_case({0, 90, 90, 0}, FailureCriterion::maximum_stress, material, 0.0f, service);
        compute_residual_stresses(analysis);
        mechanical_run_under(analysis, 1);
        evaluate_criterion(analysis);

        const CrossPlyHand hand = cross_ply_by_hand(material, service);
        const double expected = (yt - hand.residual_sig22) / hand.sig22_per_nxx;
        EXPECT_TRUE(analysis.failed_ply == 2 || analysis.failed_ply == 3) << analysis.failed_ply;
        EXPECT_EQ(analysis.failure_mode, FailureMode::matrix);
        EXPECT_NEAR(analysis.load_factor, expected, 2.0e-5 * expected);
    }
    // The cure temperature drop leaves transverse tension in the 90-degree
    // plies and so lowers the failure load.
    EXPECT_GT(cross_ply_by_hand(material, -150.0).residual_sig22, 10.0e6);
}

TEST(FailureLaminate, CureDropLowersTheFirstPlyFailureLoad) {
    for (const FailureCriterion criterion :
         {FailureCriterion::maximum_stress, FailureCriterion::tsai_hill, FailureCriterion::tsai_wu}) {
        SCOPED_TRACE(static_cast<int>(criterion));
        float factors[2] = {};
        int i = 0;
        for (const float service : {0.0f, -150.0f}) {
            AnalysisCase analysis = make_case({0, 90, 90, 0}, criterion, {}, 0.0f, service);
            compute_residual_stresses(analysis);
            mechanical_run_under(analysis, 1);
            evaluate_criterion(analysis);
            EXPECT_TRUE(analysis.failed_ply == 2 || analysis.failed_ply == 3) << analysis.failed_ply;
            factors[i++] = analysis.load_factor;
        }
        EXPECT_LT(factors[1], 0.8f * factors[0]);
    }
}

// Unit Mxx on a carbon/epoxy [0/90/0/90]s of 0.1 mm plies in SI units. The
// faces next to the mid-plane carry almost no stress, because z there is not
// exactly zero; their own factor is far above one million. A criterion that
// took such a factor (or one above a fixed limit) for failure before loading
// would call this sound laminate failed; every criterion must instead find
// the outer plies at a factor of a few hundred.
TEST(FailureLaminate, NearlyUnstressedMidPlaneFacesAreNoFalseAlarm) {
    CarbonEpoxy material;
    material.thickness = 0.1e-3f;
    for (const FailureCriterion criterion :
         {FailureCriterion::maximum_stress, FailureCriterion::tsai_hill, FailureCriterion::tsai_wu}) {
        SCOPED_TRACE(static_cast<int>(criterion));
        AnalysisCase analysis = make_case({0, 90, 0, 90, 90, 0, 90, 0}, criterion, material);
        ASSERT_NE(analysis.z_coord[5], 0.0f) << "the premise: the mid-plane interface is off zero";
        compute_residual_stresses(analysis);
        mechanical_run_under(analysis, 4);
        evaluate_criterion(analysis);
        EXPECT_NE(analysis.failed_ply, RESIDUAL_FAILURE_PLY);
        EXPECT_TRUE(analysis.failed_ply == 1 || analysis.failed_ply == 8 || analysis.failed_ply == 2 ||
                    analysis.failed_ply == 7)
            << analysis.failed_ply;
        EXPECT_GT(analysis.load_factor, 10.0f);
        EXPECT_LT(analysis.load_factor, 1000.0f);

        // The mid-plane face on its own: an ordinary, huge factor.
        if (criterion == FailureCriterion::tsai_hill) {
            FaceStresses only_mid_plane{};
            only_mid_plane[4][2] = analysis.ply_stresses_12[4][2];
            float factor = 0.0f;
            int ply = 0;
            tsai_hill_criterion(analysis.ply_count, factor, analysis.strengths, only_mid_plane,
                                analysis.residual_stresses_12, analysis.plies.material, ply);
            EXPECT_GT(factor, 1.0e6f);
            EXPECT_EQ(ply, 4);
        }
    }
}

TEST(FailureLaminate, MechanicalRunsLeaveTheHygrothermalStateAlone) {
    AnalysisCase analysis = make_case({0, 45, -45, 90}, FailureCriterion::tsai_wu, {}, 150.0f, 20.0f, 0.5f);
    const float delta_temperature = analysis.delta_temperature;
    const float delta_moisture = analysis.delta_moisture;
    const LoadVector thermal = analysis.thermal_resultants;
    const LoadVector moisture = analysis.moisture_resultants;
    ASSERT_NE(thermal[1], 0.0f);
    ASSERT_NE(moisture[1], 0.0f);

    compute_residual_stresses(analysis);
    const FaceStresses residual = analysis.residual_stresses_12;
    mechanical_run_under(analysis, 2);
    const FaceStresses mechanical = analysis.ply_stresses_12;
    mechanical_run_under(analysis, 2);
    EXPECT_EQ(analysis.ply_stresses_12, mechanical) << "a mechanical run depends on its loads alone";
    EXPECT_EQ(analysis.delta_temperature, delta_temperature);
    EXPECT_EQ(analysis.delta_moisture, delta_moisture);
    EXPECT_EQ(analysis.thermal_resultants, thermal);
    EXPECT_EQ(analysis.moisture_resultants, moisture);
    EXPECT_EQ(analysis.residual_stresses_12, residual);

    // No load and no change of temperature or moisture: no stress at all.
    run_mechanical_response(analysis, LoadVector{});
    for (int k = 1; k <= analysis.ply_count; ++k)
        for (int f = 1; f <= 2; ++f)
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(analysis.ply_stresses_12[k][f][i], 0.0f);
}

}  // namespace
}  // namespace velmora

// The stresses of many load cases on one laminate, plies side by side in
// every lane width, must be laminate_response's own stresses bit for bit,
// with zeros past the layup: layups of every length around the lane blocks,
// several materials and angles, temperature and moisture changes, loads on
// every resultant, and the load cases whose stresses are not finite.

#include "mechanics/face_stresses.hpp"

#include "mechanics/laminate_response.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace velmora {
namespace {

// A single-precision stress as the criteria take it, held in double.
std::uint64_t bits(float value) { return std::bit_cast<std::uint64_t>(static_cast<double>(value)); }
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// A laminate of `plies` plies cycling through two materials and awkward
// angles (0 and 90 included), with a temperature and moisture change.
model::AnalysisCase laminate(int plies, std::mt19937& random) {
    std::uniform_real_distribution<float> angle(-90.0f, 90.0f);
    model::AnalysisCase analysis = testing::make_case(
        {testing::carbon_epoxy(), testing::glass_epoxy()},
        {testing::carbon_epoxy_strengths(), testing::glass_epoxy_strengths()}, {});
    for (int k = 1; k <= plies; ++k) {
        const float degrees = k % 5 == 0 ? 90.0f : k % 7 == 0 ? 0.0f : angle(random);
        model::Ply& ply = analysis.layup.plies[++analysis.layup.ply_count];
        ply.material = k % 3 == 0 ? 2 : 1;
        ply.angle_degrees = degrees;
        ply.angle_radians = model::degrees_to_radians(degrees);
        analysis.layup.total_thickness =
            static_cast<float>(static_cast<double>(analysis.layup.total_thickness) +
                               static_cast<double>(analysis.material_of_ply(k).thickness));
    }
    testing::set_environment(analysis, 177.0f, 21.0f, 0.5f);
    return analysis;
}

// Compares every stress of plies 1 .. ply_count; returns the number of
// differing values.
int differences(const model::LaminateResponse& expected, const mechanics::FaceStresses12& got, int ply_count) {
    int count = 0;
    for (int ply = 1; ply <= ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            const model::Triple& s = expected.stresses_12[ply][face];
            const auto side = static_cast<unsigned>(face - 1);
            const auto k = static_cast<unsigned>(ply - 1);
            if (bits(s[1]) != bits(got.sigma11[side][k])) ++count;
            if (bits(s[2]) != bits(got.sigma22[side][k])) ++count;
            if (bits(s[3]) != bits(got.tau12[side][k])) ++count;
        }
    }
    return count;
}

bool all_stresses_finite(const model::LaminateResponse& response, int ply_count) {
    for (const float strain : response.midplane_strains)
        if (!std::isfinite(strain)) return false;
    for (int ply = 1; ply <= ply_count; ++ply)
        for (int face = 1; face <= 2; ++face)
            for (int i = 1; i <= 3; ++i)
                if (!std::isfinite(response.stresses_xy[ply][face][i]) ||
                    !std::isfinite(response.stresses_12[ply][face][i]))
                    return false;
    return true;
}

TEST(FaceStresses, EqualLaminateResponseBitForBit) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> magnitude(-6.0f, 7.0f);
    std::uniform_int_distribution<int> resultant(1, 6);
    for (const int plies : {1, 2, 7, 8, 9, 16, 17, 31, 59, 60}) {
        SCOPED_TRACE(plies);
        const model::AnalysisCase analysis = laminate(plies, random);
        const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
        // The mechanical runs of an envelope, and runs with the case's own
        // temperature and moisture change.
        for (const bool hygrothermal : {false, true}) {
            const mechanics::HygrothermalLoading loading =
                hygrothermal ? mechanics::hygrothermal_loading(analysis.environment, stiffness)
                             : mechanics::NO_HYGROTHERMAL_LOADING;
            const mechanics::PlyStressRecovery recovery =
                mechanics::ply_stress_recovery(analysis.layup, stiffness, loading);
            for (int trial = 0; trial < 40; ++trial) {
                model::LoadVector loads{};
                for (int n = 0; n < 1 + trial % 3; ++n)
                    loads[resultant(random)] = std::pow(10.0f, magnitude(random)) * (trial % 2 == 0 ? 1.0f : -1.0f);
                const model::LaminateResponse expected =
                    mechanics::laminate_response(analysis.layup, stiffness, loads, loading);
                const model::StrainVector midplane = mechanics::midplane_strains(
                    loads, loading.thermal_resultants, loading.moisture_resultants, stiffness.abd_inverse);
                for (const mechanics::LaneWidth width : mechanics::LANE_WIDTHS) {
                    SCOPED_TRACE(mechanics::block_lanes(width));
                    // Whatever a buffer held before, the lanes past the layup
                    // come out as zeros.
                    mechanics::FaceStresses12 got;
                    for (auto* values : {&got.sigma11, &got.sigma22, &got.tau12})
                        for (auto& side : *values)
                            for (double& value : side) value = 7.0;
                    ASSERT_TRUE(mechanics::face_stresses_12(recovery, midplane, got, width));
                    EXPECT_EQ(differences(expected, got, plies), 0) << "trial " << trial;
                    const int padded = mechanics::lanes_for(plies, mechanics::LaneWidth::wide);
                    for (int side = 0; side < mechanics::FACE_SIDES; ++side)
                        for (int k = plies; k < padded; ++k)
                            ASSERT_TRUE(got.sigma11[side][k] == 0.0 && got.sigma22[side][k] == 0.0 &&
                                        got.tau12[side][k] == 0.0)
                                << "lane " << k;
                }
            }
        }
    }
}

TEST(FaceStresses, NotFiniteExactlyWhenTheResponseIsNot) {
    std::mt19937 random(7);
    const model::AnalysisCase analysis = laminate(12, random);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const mechanics::PlyStressRecovery recovery =
        mechanics::ply_stress_recovery(analysis.layup, stiffness, mechanics::NO_HYGROTHERMAL_LOADING);
    const float huge = std::numeric_limits<float>::max();
    const float cases[][6] = {
        {huge, 0, 0, 0, 0, 0},       // strains finite, stresses overflow single precision
        {0, 0, 0, huge, 0, 0},       // curvature far too large
        {1.0e30f, 0, 0, 0, 0, 0},    // just below the overflow of some stress
        {1.0e20f, 1.0e20f, 0, 0, 0, 0},
        {1.0e6f, 0, 0, 1.0e3f, 0, 0},  // an ordinary case
    };
    int not_finite = 0;
    for (const auto& values : cases) {
        model::LoadVector loads{};
        for (int i = 1; i <= 6; ++i) loads[i] = values[i - 1];
        const model::LaminateResponse expected =
            mechanics::laminate_response(analysis.layup, stiffness, loads, mechanics::NO_HYGROTHERMAL_LOADING);
        const model::StrainVector midplane = mechanics::midplane_strains(loads, {}, {}, stiffness.abd_inverse);
        const bool expected_finite = all_stresses_finite(expected, analysis.layup.ply_count);
        for (const mechanics::LaneWidth width : mechanics::LANE_WIDTHS) {
            mechanics::FaceStresses12 got;
            EXPECT_EQ(mechanics::face_stresses_12(recovery, midplane, got, width), expected_finite)
                << values[0] << " " << values[3] << ", " << mechanics::block_lanes(width) << " lane(s)";
        }
        if (!expected_finite) ++not_finite;
    }
    EXPECT_GE(not_finite, 2);
}

}  // namespace
}  // namespace velmora

// Round scales for the axes: steps of 1, 2 or 5 times a power of ten, a range
// that holds the data and zero, labels written exactly, one style per axis.

#include "drawing/axis_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

const std::string M = "\u2212";  // the minus sign of the labels

TEST(AxisScale, RoundStepsAndRangesForDataOfEverySize) {
    const struct {
        double low, high;
        double step, range_low, range_high;
        std::vector<std::string> labels;
    } cases[] = {
        // The example's Nxx intercepts and its Mxx intercepts.
        {-520000.0, 242935.0, 200000.0, -600000.0, 400000.0,
         {M + "6e5", M + "4e5", M + "2e5", "0", "2e5", "4e5"}},
        {-103.0, 103.0, 50.0, -150.0, 150.0, {M + "150", M + "100", M + "50", "0", "50", "100", "150"}},
        // Positive data only: the range starts at zero, without a margin below.
        {0.0, 0.73, 0.1, 0.0, 0.8, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8"}},
        // Negative data only.
        {-0.0042, -0.001, 0.001, -0.005, 0.0, {M + "0.005", M + "0.004", M + "0.003", M + "0.002", M + "0.001", "0"}},
        // Tiny and huge: powers of ten.
        {-3.0e-6, 3.0e-6, 1.0e-6, -4.0e-6, 4.0e-6,
         {M + "4e-6", M + "3e-6", M + "2e-6", M + "1e-6", "0", "1e-6", "2e-6", "3e-6", "4e-6"}},
        {-2.7e26, 0.0, 5.0e25, -3.0e26, 0.0,
         {M + "3e26", M + "2.5e26", M + "2e26", M + "1.5e26", M + "1e26", M + "5e25", "0"}},
        // Plain up to below 10000; beyond, every label of the axis with a power.
        {0.0, 9000.0, 2000.0, 0.0, 10000.0, {"0", "2e3", "4e3", "6e3", "8e3", "1e4"}},
        {0.0, 7000.0, 1000.0, 0.0, 8000.0, {"0", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000"}},
        // No extent: the smallest unit either side.
        {0.0, 0.0, 0.5, -1.0, 1.0, {M + "1", M + "0.5", "0", "0.5", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
        const drawing::AxisScale scale = drawing::round_scale(c.low, c.high, 8);
        EXPECT_DOUBLE_EQ(scale.step, c.step);
        EXPECT_DOUBLE_EQ(scale.low, c.range_low);
        EXPECT_DOUBLE_EQ(scale.high, c.range_high);
        EXPECT_EQ(scale.labels, c.labels);
        ASSERT_EQ(scale.ticks.size(), scale.labels.size());
        for (std::size_t i = 0; i < scale.ticks.size(); ++i)
            EXPECT_NEAR(scale.ticks[i], scale.low + static_cast<double>(i) * scale.step, 1e-9 * scale.step);
    }
}

TEST(AxisScale, NeverMoreIntervalsThanAskedAndAlwaysZeroAndTheData) {
    for (double low = -7.3e5; low <= 0.0; low += 4.1e4) {
        for (double high = 0.0; high <= 3.9e2; high += 23.0) {
            for (const int intervals : {4, 6, 8}) {
                const drawing::AxisScale scale = drawing::round_scale(low, high, intervals);
                ASSERT_LE(static_cast<int>(scale.ticks.size()) - 1, intervals) << low << " " << high;
                ASSERT_LE(scale.low, low);
                ASSERT_GE(scale.high, high);
                ASSERT_LT(scale.low, scale.high);
                bool zero = false;
                for (const std::string& label : scale.labels) zero = zero || label == "0";
                ASSERT_TRUE(zero) << low << " " << high;
            }
        }
    }
}

TEST(AxisScale, CoarserStepsGoOneTwoFive) {
    EXPECT_DOUBLE_EQ(drawing::next_round_step(1.0), 2.0);
    EXPECT_DOUBLE_EQ(drawing::next_round_step(2.0e5), 5.0e5);
    EXPECT_DOUBLE_EQ(drawing::next_round_step(5.0e-3), 1.0e-2);
    const drawing::AxisScale coarse = drawing::round_scale_with_step(-520000.0, 242935.0, 5.0e5);
    EXPECT_DOUBLE_EQ(coarse.step, 5.0e5);
    EXPECT_EQ(coarse.labels, (std::vector<std::string>{M + "1e6", M + "5e5", "0", "5e5"}));
}

TEST(AxisScale, ValuesWithTheirSignificantDigits) {
    const struct {
        double value;
        int significant;
        std::string text;
    } cases[] = {
        {242935.67, 3, "2.43e5"},
        {-520000.0, 3, M + "5.2e5"},
        {102.85, 3, "103"},
        {-102.85, 3, M + "103"},
        {0.0012345, 3, "0.00123"},
        {0.00099951, 4, "9.995e-4"},
        {0.00099951, 3, "0.001"},  // rounding carries into the plain range
        {9999.4, 3, "1e4"},        // and out of it
        {9994.0, 4, "9994"},
        {0.0, 3, "0"},
        {1.0e26, 3, "1e26"},
        {2.5e-5, 2, "2.5e-5"},
        {1.005, 2, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(drawing::value_text(c.value, c.significant), c.text) << c.value;
    // With all their digits, values of one precision show it alike.
    const struct {
        double value;
        std::string text;
    } all_digits[] = {{-520000.0, M + "5.20e5"}, {242935.67, "2.43e5"}, {0.1, "0.100"},
                      {102.9, "103"},           {1.5e-5, "1.50e-5"}, {0.0, "0"}};
    for (const auto& c : all_digits) EXPECT_EQ(drawing::value_text(c.value, 3, true), c.text) << c.value;
}

// A scale widened for texts beside the data is cut back to at most a step
// beyond the data and zero at each end; one already so is kept.
TEST(AxisScale, NoEndRunsMoreThanAStepBeyondTheData) {
    const struct {
        const char* name;
        double low, high;              // the scale's range before
        double data_low, data_high;
        double step;
        double expected_low, expected_high;
    } cases[] = {
        {"widened on both sides", -8e5, 4e5, -5.2e5, 2.43e5, 2e5, -6e5, 4e5},
        {"already within a step", -6e5, 4e5, -5.2e5, 2.43e5, 2e5, -6e5, 4e5},
        {"data on one side: zero stays", -3.0, 3.0, -2.2, -1.0, 1.0, -3.0, 1.0},
        {"an end exactly a step beyond", 0.0, 1.2, 0.0, 1.0, 0.2, 0.0, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const drawing::AxisScale wide = drawing::round_scale_with_step(c.low, c.high, c.step, 0.0);
        ASSERT_DOUBLE_EQ(wide.low, c.low);
        ASSERT_DOUBLE_EQ(wide.high, c.high);
        const drawing::AxisScale cut = drawing::within_a_step(wide, c.data_low, c.data_high);
        EXPECT_DOUBLE_EQ(cut.low, c.expected_low);
        EXPECT_DOUBLE_EQ(cut.high, c.expected_high);
        EXPECT_DOUBLE_EQ(cut.step, c.step);
        EXPECT_EQ(cut.ticks.size(), cut.labels.size());
        EXPECT_DOUBLE_EQ(cut.ticks.front(), cut.low);
        EXPECT_DOUBLE_EQ(cut.ticks.back(), cut.high);
    }
}

}  // namespace
}  // namespace velmora

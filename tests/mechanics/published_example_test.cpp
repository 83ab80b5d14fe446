// The ply and laminate stiffnesses of a published textbook example, to its
// printed digits: A. K. Kaw, Mechanics of Composite Materials, 2nd ed. (CRC
// Press, 2006), Examples 2.6, 2.7 and 4.2. Graphite/epoxy with E1 = 181 GPa,
// E2 = 10.3 GPa, nu12 = 0.28, G12 = 7.17 GPa; a single 60 degree ply; and
// the laminate [0/30/-45] of 5 mm plies, the 0 degree ply at the bottom.

#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// Half a unit in the last digit of a printed value such as "-1.072e6".
double half_unit_of_last_digit(const std::string& printed) {
    const std::size_t point = printed.find('.');
    const std::size_t exponent = printed.find_first_of("eE");
    const int decimals = point == std::string::npos
                             ? 0
                             : static_cast<int>((exponent == std::string::npos ? printed.size() : exponent) - point - 1);
    const int power = exponent == std::string::npos ? 0 : std::atoi(printed.c_str() + exponent + 1);
    return 0.5 * std::pow(10.0, power - decimals);
}

// Symmetric 3x3 blocks as printed, row by row, upper triangle:
// 11, 12, 16, 22, 26, 66.
struct PrintedBlock {
    const char* what;
    int row;     // first row of the block in the 6x6 [ABD], or 0 for a ply's [QBAR]
    int column;  // first column
    const char* entries[6];
    double unit;  // the printed values are in this unit
};

void expect_printed(const PrintedBlock& block, const model::Matrix3& actual) {
    const int at[6][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}};
    for (int e = 0; e < 6; ++e) {
        const std::string printed = block.entries[e];
        const int i = at[e][0];
        const int j = at[e][1];
        const double value = static_cast<double>(actual[i][j]) / block.unit;
        EXPECT_NEAR(value, std::atof(printed.c_str()), half_unit_of_last_digit(printed))
            << block.what << " (" << i << "," << j << ")";
        // The program's matrices are symmetric.
        EXPECT_EQ(actual[i][j], actual[j][i]) << block.what << " (" << i << "," << j << ")";
    }
}

model::Matrix3 block_of(const model::Matrix6& m, int row, int column) {
    model::Matrix3 block{};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) block[i][j] = m[row + i - 1][column + j - 1];
    return block;
}

model::Material graphite_epoxy_5mm() {
    model::Material m = testing::carbon_epoxy();  // the same elastic constants
    m.thickness = 0.005f;
    return m;
}

TEST(MechanicsPublishedExample, PlyStiffnessesMatchThePrintedDigits) {
    const model::LaminateStiffness s = mechanics::laminate_stiffness(testing::make_case({60.0f}, graphite_epoxy_5mm()));
    // [Q] in GPa (Example 2.6); Q16 and Q26 vanish.
    expect_printed({"[Q]", 0, 0, {"181.8", "2.897", "0", "10.35", "0", "7.170"}, 1.0e9}, s.q[1]);
    // [QBAR] of the 60 degree ply in GPa (Example 2.7).
    expect_printed({"[QBAR] at 60 degrees", 0, 0, {"23.65", "32.46", "20.05", "109.4", "54.19", "36.74"}, 1.0e9},
                   s.qbar[1]);
}

TEST(MechanicsPublishedExample, LaminateStiffnessesMatchThePrintedDigits) {
    const model::LaminateStiffness s =
        mechanics::laminate_stiffness(testing::make_case({0.0f, 30.0f, -45.0f}, graphite_epoxy_5mm()));
    const PrintedBlock blocks[] = {
        {"[A] in Pa m", 1, 1, {"1.739e9", "3.884e8", "5.663e7", "4.533e8", "-1.141e8", "4.525e8"}, 1.0},
        {"[B] in Pa m^2", 1, 4, {"-3.129e6", "9.855e5", "-1.072e6", "1.158e6", "-1.072e6", "9.855e5"}, 1.0},
        {"[D] in Pa m^3", 4, 4, {"3.343e4", "6.461e3", "-5.240e3", "9.320e3", "-5.596e3", "7.663e3"}, 1.0},
    };
    for (const PrintedBlock& block : blocks) expect_printed(block, block_of(s.abd, block.row, block.column));
}

}  // namespace
}  // namespace velmora

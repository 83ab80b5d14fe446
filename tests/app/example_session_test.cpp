// The README's sample session, run on the shipped example data, and where its
// numbers come from.

#include "support/reference_lamination.hpp"
#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace reference = velmora::testing::reference;
using velmora::testing::read_file;
using velmora::testing::folder_with_examples;
using velmora::testing::run_velmora;

const fs::path EXAMPLES = VELMORA_EXAMPLES_DIR;

// The shipped data files as plain whitespace-separated values: PROPERTY holds
// the count and nine values per material, FSTRS.DAT the count and five
// strengths per material, LAMINATE the symmetry answer, the ply count (of the
// whole laminate) and material and angle per ply, bottom ply first.
reference::Laminate example_laminate() {
    reference::Laminate laminate;
    std::istringstream properties(read_file(EXAMPLES / "PROPERTY"));
    std::istringstream strengths(read_file(EXAMPLES / "FSTRS.DAT"));
    int materials = 0, strength_rows = 0;
    properties >> materials;
    strengths >> strength_rows;
    EXPECT_EQ(materials, strength_rows);
    for (int m = 0; m < materials; ++m) {
        reference::Lamina l{};
        properties >> l.e1 >> l.e2 >> l.nu12 >> l.g12 >> l.alpha1 >> l.alpha2 >> l.beta1 >> l.beta2 >> l.thickness;
        strengths >> l.x_tension >> l.x_compression >> l.y_tension >> l.y_compression >> l.shear;
        laminate.materials.push_back(l);
    }
    std::istringstream layup(read_file(EXAMPLES / "LAMINATE"));
    char symmetric = ' ';
    int plies = 0;
    layup >> symmetric >> plies;
    for (int k = 0; k < plies; ++k) {
        int material = 0;
        double degrees = 0.0;
        layup >> material >> degrees;
        laminate.layers.push_back({static_cast<std::size_t>(material - 1), degrees});
    }
    EXPECT_TRUE(properties && strengths && layup) << "the example files could not be read";
    return laminate;
}

// x printed with three significant digits, as "0.243E+06".
std::string three_digits(double x) {
    int exponent = static_cast<int>(std::floor(std::log10(x))) + 1;
    double mantissa = std::round(x / std::pow(10.0, exponent - 3));
    if (mantissa >= 1000.0) {
        mantissa /= 10.0;
        ++exponent;
    }
    char text[32];
    std::snprintf(text, sizeof text, "0.%03dE%+03d", static_cast<int>(mantissa), exponent);
    return text;
}

// Where the README's factor comes from. The example is one carbon/epoxy
// (E11 181 GPa, E22 10.3 GPa, NU12 0.28, G12 7.17 GPa, ALPHA 0.02e-6 and
// 22.5e-6 per degree, BETA 0 and 0.006 per percent) in a [0/45/-45/90]s layup
// of 0.125 mm plies, cooled from 177 to 21 degrees with 0.5 % moisture taken
// up, under Nxx alone. The layup is symmetric and quasi-isotropic: Nxx
// stretches the midplane without curvature, both faces of a ply carry the same
// stress, and the temperature and moisture change leave every ply with the
// same residual stress. Cooling alone would leave 33 MPa of transverse tension
// (each ply wants to shrink across its fibers, its neighbours hold it); the
// swelling takes most of it back, leaving 4.8 MPa. Under Nxx = 1 N/m the
// 90-degree plies 4 and 5 carry the largest transverse tension, 136 Pa, against
// a transverse tensile strength of only 40 MPa: transverse tension alone would
// reach it at (40e6 - 4.8e6) / 136 = 2.58e5 N/m, and the full Tsai-Wu index
// (with the fiber compression and the interaction term) reaches 1 a little
// earlier, at R = 2.43e5 N/m. Both 90-degree plies give the same factor and
// the lower one, ply 4, is named. The derivation is the independent
// double-precision lamination theory of reference_lamination.hpp on the
// values read from the example files.
TEST(ExampleSession, TheReadmeFactorAndPlyFollowFromLaminationTheory) {
    const reference::Laminate laminate = example_laminate();
    ASSERT_EQ(laminate.materials.size(), 1u);
    ASSERT_EQ(laminate.layers.size(), 8u);
    const reference::Stiffness stiffness = reference::laminate_stiffness(laminate, 21.0 - 177.0, 0.5);
    const reference::FirstPlyFailure failure =
        reference::tsai_wu_first_ply_failure(laminate, stiffness, reference::Vec6{1.0, 0.0, 0.0, 0.0, 0.0, 0.0});

    EXPECT_EQ(failure.ply, 4u);
    EXPECT_EQ(three_digits(failure.factor), "0.243E+06") << failure.factor;
    // The intermediate values quoted above, ply 4 (index 3), lower face.
    EXPECT_NEAR(failure.residual.stress_12[3][0][1], 4.80e6, 0.01e6);
    EXPECT_NEAR(failure.unit.stress_12[3][0][1], 136.2, 0.1);
}

// The session the README shows: the shipped data read and confirmed, unit
// Nxx after cooling from 177 to 21 degrees with 0.5 % moisture, Tsai-Wu.
TEST(ExampleSession, UnitLoadRunOnTheShippedDataEndsWithTheReadmeSummary) {
    const fs::path folder = folder_with_examples("example-session");
    const auto run = run_velmora(folder, "1\ny\ny\ny\ny\ny\ny\n1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::string summary =
        "\n\n  PLY NUMBER  4 IS PREDICTED TO FAIL IF UNIT\n"
        "  LOADS ARE INCREASED BY A FACTOR OF   0.243E+06\n"
        "\n"
        "  THAT IS, PLY  4 WILL FAIL IF LOADS ARE INCREASED\n"
        "  TO THE FOLLOWING VALUES:\n"
        "\n"
        "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy\n"
        " 0.243E+06  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00\n"
        "\n"
        "\n"
        "  A DETAILED DESCRIPTION OF RESULTS HAVE BEEN\n"
        "  WRITTEN TO THE FILE \"Answer.txt\"\n"
        "\n"
        "  PRESS ENTER TO CONTINUE\n";
    ASSERT_GE(run.out.size(), summary.size());
    EXPECT_EQ(run.out.substr(run.out.size() - summary.size()), summary);
    EXPECT_TRUE(fs::exists(folder / "Answer.txt"));
    // Every confirmed block is saved again, with the same content.
    for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
        EXPECT_EQ(read_file(folder / file), read_file(EXAMPLES / file)) << file;
}

}  // namespace

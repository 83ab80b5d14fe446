// "Answer.txt" record by record. Every value of the case below is chosen so
// that its field text can be written down by hand; the expected records are
// those texts placed by the column rules of each layout.

#include "answer/detailed_report.hpp"

#include "model/limits.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::split_records;

// The 62-dash rule that the report prints after the strains and around each ply's stress rows.
const std::string DASHES(62, '-');

// The report's inputs: two materials (the second used by no ply), a
// two-ply laminate and hand-picked stiffness, loads, strains and stresses,
// each value chosen so that its printed text can be written down by hand.
struct ReportCase {
    // All three inputs start value-initialised, so any entry the constructor leaves alone prints
    // as zero, as the many 0.000E+00 fields in the expected records show.
    model::AnalysisCase analysis{};
    model::LaminateStiffness stiffness{};
    model::FirstPlyResult result{};

    ReportCase() {
        model::AnalysisCase& a = analysis;
        // A count of 2 puts both materials in the property tables and gives each its own [Q]
        // matrix, although only material 1 is used by a ply.
        a.material_count = 2;
        // Each value has three significant digits or fewer, so its printed text is exact: 1.81e11
        // prints as 0.181E+12 and -0.3e-6 as -0.300E-06; the last entry is the thickness, printed
        // as 0.000125.
        a.materials[1] = {1.81e11f, 1.03e10f, 0.28f, 7.17e9f, -0.3e-6f, 2.25e-5f, 0.0f, 0.006f, 0.000125f};
        a.materials[2] = {5.0e10f, 2.5e10f, 0.3f, 1.0e10f, 1.0e-6f, -1.5e-6f, 0.0f, 0.0f, 0.00025f};
        // 'y' prints LAMINATE IS SYMMETRIC; the test below shows that 'Y' does too, while 'n', 'N'
        // or a blank do not.
        a.layup.symmetric_answer = 'y';
        a.layup.ply_count = 2;
        // Each ply keeps its angle in degrees, printed in eight columns with two decimals, as
        // 45.00 and -45.50; -45.5 checks a negative, fractional angle.
        a.layup.plies[1] = {1, 45.0f, model::degrees_to_radians(45.0f)};
        a.layup.plies[2] = {1, -45.5f, model::degrees_to_radians(-45.5f)};
        a.layup.total_thickness = 0.00025f;
        // The unit loads are Nxx = 1 and Mxx = -2.5, entries 1 and 4 of the six from Nxx to Mxy;
        // the comma operator keeps both assignments on one line.
        a.unit_loads[1] = 1.0f, a.unit_loads[4] = -2.5f;
        // Stress-free temperature, service temperature, their stored difference -155 and the
        // moisture change, printed in that order as 177.0, 22.0, -155.0 and 0.5.
        a.environment = {177.0f, 22.0f, -155.0f, 0.5f};

        model::LaminateStiffness& s = stiffness;
        // Face coordinates from bottom to top: z(k) and z(k+1) bound ply k, so ply 1 runs from
        // -0.000125 to 0 and ply 2 from 0 to 0.000125, as the stress tables show.
        s.z[1] = -0.000125f, s.z[2] = 0.0f, s.z[3] = 0.000125f;
        // Only Nxx and Nyy of the thermal and moisture resultants are set; -123.4 prints as
        // -0.123E+03 and 45.6 as 0.456E+02.
        s.thermal_resultants[1] = -123.4f, s.thermal_resultants[2] = -123.4f;
        s.moisture_resultants[1] = 45.6f, s.moisture_resultants[2] = 45.6f;
        // These entries have up to five significant digits, which shows that [Q] rows keep six
        // digits (0.181810E+12).
        s.q[1] = model::Matrix3{{model::Triple{{1.8181e11f, 2.9e9f, 0.0f}}, model::Triple{{2.9e9f, 1.0359e10f, 0.0f}},
                                 model::Triple{{0.0f, 0.0f, 7.17e9f}}}};
        // The negative (3, 3) entry checks that a minus sign takes the leading blank of a
        // 13-column field.
        s.q[2] = model::Matrix3{{model::Triple{{5.0e10f, 7.5e9f, 0.0f}}, model::Triple{{7.5e9f, 2.5e10f, 0.0f}},
                                 model::Triple{{0.0f, 0.0f, -1.0e10f}}}};
        // QBAR(k)(r, c) = (100 k + 10 r + c) 1e7, the (1, 3) entry negative.
        for (int k = 1; k <= 2; ++k)
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c)
                    s.qbar[k][r][c] = static_cast<float>((r == 1 && c == 3 ? -1 : 1) * (100 * k + 10 * r + c)) * 1.0e7f;
        // [ABD](r, c) = 10 r + c; [abd](r, c) = -(10 r + c) 1e-9.
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c) {
                // Entry (2, 5) is 25 and prints as 0.25000E+02 in the [ABD] rows; matrix6_row
                // rebuilds the same text.
                s.abd[r][c] = static_cast<float>(10 * r + c);
                // The inverse entries are -(10 r + c) 1e-9, so entry (2, 5) is -2.5e-8, which
                // prints as -0.25000E-07.
                s.abd_inverse[r][c] = static_cast<float>(-(10 * r + c)) * 1.0e-9f;
            }

        // The factor 12345.6 and the failing ply 2 appear in the first-ply section as 0.123E+05
        // and PLY NUMBER 2.
        result.at_unit_loads = {model::CriterionResult::Outcome::ply_fails, 12345.6f, 2, 1, model::FailureMode::none};
        // The failure loads are the unit loads times the factor: 1 × 12345.6 and -2.5 × 12345.6 =
        // -30864, printed as 0.123E+05 and -0.309E+05.
        result.failure_loads[1] = 12345.6f, result.failure_loads[4] = -30864.0f;
        // Strains and curvatures print with six decimals, so -0.000567 becomes -0.000567 and -2.25
        // becomes -2.250000.
        result.at_failure.midplane_strains = model::StrainVector{{0.001234f, -0.000567f, 0.0f, 1.5f, -2.25f, 0.0f}};
        // x-y: (100 k + 10 f + i) 1e5, SIGyy negative; 1-2: (100 k + 10 f + i) 1e3, TAU12 negative.
        for (int k = 1; k <= 2; ++k)
            for (int f = 1; f <= 2; ++f)
                for (int i = 1; i <= 3; ++i) {
                    const float base = static_cast<float>(100 * k + 10 * f + i);
                    // For ply 2, face 1 and SIGyy, base = 200 + 10 + 2 = 212, giving -2.12e7,
                    // printed as -0.21200E+08; face 1 is the ply's lower z and face 2 its upper.
                    result.at_failure.stresses_xy[k][f][i] = (i == 2 ? -base : base) * 1.0e5f;
                    // The 1-2 stresses use the same bases scaled by 1e3, with TAU12 as the
                    // negative column, so mixing up the two systems or their columns changes the
                    // printed text.
                    result.at_failure.stresses_12[k][f][i] = (i == 3 ? -base : base) * 1.0e3f;
                }
        // The state under the temperature and moisture change alone is not
        // reported: values of its own show if it is printed in place of the
        // state at failure.
        result.residual.midplane_strains = model::StrainVector{{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}};
        for (int k = 1; k <= 2; ++k)
            for (int f = 1; f <= 2; ++f)
                for (int i = 1; i <= 3; ++i) {
                    // 7.0e6 prints as 0.70000E+07 in a stress row, a text that no expected record
                    // contains.
                    result.residual.stresses_xy[k][f][i] = 7.0e6f;
                    result.residual.stresses_12[k][f][i] = 7.0e6f;
                }
    }

    // The report goes to a string stream, so the test sees its exact bytes, record separators
    // included.
    std::string write() const {
        std::ostringstream out;
        report::write_detailed_report(out, analysis, stiffness, result);
        return out.str();
    }
};

std::string join(std::initializer_list<std::string> pieces) {
    std::string s;
    for (const std::string& p : pieces) s += p;
    return s;
}

// (3(3X,E13.6)): three blanks before each 13-column field.
std::string matrix3_row(const std::string& a, const std::string& b, const std::string& c) {
    return join({"   ", a, "   ", b, "   ", c});
}

// (6(E12.5,1X)): one blank after each field but the last.
std::string matrix6_row(int r, bool inverse) {
    std::string row;
    for (int c = 1; c <= 6; ++c) {
        const std::string digits = std::to_string(10 * r + c);
        // For r = 2 and c = 5 the digits are "25": [ABD] gives " 0.25000E+02" and [abd] gives
        // "-0.25000E-07", both 12 columns, with the minus replacing the leading blank.
        row += inverse ? "-0." + digits + "000E-07" : " 0." + digits + "000E+02";
        if (c < 6) row += " ";
    }
    return row;
}

// 5X,4(2X,E12.5): five blanks, then two before each field.
std::string face_line(const std::string& z, const std::string& a, const std::string& b, const std::string& c) {
    // Each stress row is 5 + 4 × (2 + 12) = 61 columns.
    return join({"     ", "  ", z, "  ", a, "  ", b, "  ", c});
}

std::vector<std::string> expected_report() {
    std::vector<std::string> r = {
        "               ***PROGRAM VELMORA*****",
        "",
        "  THIS PROGRAM PERFORMS A FIRST-PLY FAILURE ANALYSIS FOR",
        "  A MULTI-PLY, MULTI-ANGLE LAMINATE, BASED ON CLASSICAL",
        "   LAMINATION THEORY AND SPECIFIED FAILURE CRITERION",
        "",
        "",
        // Materials.
        "",
        "   THE   2 MATERIALS PROPERTIES INPUT:",
        "",
        " MATL   E11        E22      NU12     G12",
        join({"  1", " ", " 0.181E+12", " ", " 0.103E+11", " ", " 0.28", " ", " 0.717E+10"}),
        join({"  2", " ", " 0.500E+11", " ", " 0.250E+11", " ", " 0.30", " ", " 0.100E+11"}),
        "",
        " MATL  ALP11     ALP22     BETA11    BETA22   THICKNESS ",
        join({"  1", " ", "-0.300E-06", " 0.225E-04", " 0.000E+00", " 0.600E-02", " ", " 0.000125"}),
        join({"  2", " ", " 0.100E-05", "-0.150E-05", " 0.000E+00", " 0.000E+00", " ", " 0.000250"}),
        // Laminate.
        "",
        "",
        " LAMINATE DESCRIPTION:",
        "",
        "",
        "     LAMINATE IS SYMMETRIC",
        "     TOTAL NUMBER OF PLIES =   2",
        "     TOTAL LAMINATE THICKNESS =  0.000250",
        "",
        "",
        "     PLY    MATL                 FIBER",
        "     NO.    NO.    THICKNESS     ANGLE",
        join({"   ", "   1", "   ", "   1", "     ", "0.000125", "   ", "   45.00"}),
        join({"   ", "   2", "   ", "   1", "     ", "0.000125", "   ", "  -45.50"}),
        // Loading.
        "",
        "",
        "  LAMINATE LOADING:",
        "",
        "",
        "   THE FOLLOWING UNIT LOADS WERE DEFINED:",
        "",
        "",
        "     Nxx       Nyy       Nxy         Mxx       Myy       Mxy",
        " 0.100E+01  0.000E+00  0.000E+00 -0.250E+01  0.000E+00  0.000E+00",
        "",
        " STRESS-FREE TEMPERATURE =   177.0",
        " SERVICE TEMPERATURE =    22.0",
        " CHANGE IN TEMPERATURE =  -155.0",
        "",
        " CHANGE IN MOISTURE CONTENT =  0.5",
        "",
        // Stiffness matrices.
        "",
        "",
        "  STIFFNESS MATRICES:",
        "",
        "",
        "   THE [Q] MATRIX FOR MATERIAL NUMBER  1:",
        "",
        matrix3_row(" 0.181810E+12", " 0.290000E+10", " 0.000000E+00"),
        matrix3_row(" 0.290000E+10", " 0.103590E+11", " 0.000000E+00"),
        matrix3_row(" 0.000000E+00", " 0.000000E+00", " 0.717000E+10"),
        "",
        "   THE [Q] MATRIX FOR MATERIAL NUMBER  2:",
        "",
        matrix3_row(" 0.500000E+11", " 0.750000E+10", " 0.000000E+00"),
        matrix3_row(" 0.750000E+10", " 0.250000E+11", " 0.000000E+00"),
        matrix3_row(" 0.000000E+00", " 0.000000E+00", "-0.100000E+11"),
        "",
        "",
        "",
        "",
        "   THE [QBAR] MATRIX FOR PLY NUMBER  1:",
        "",
        matrix3_row(" 0.111000E+10", " 0.112000E+10", "-0.113000E+10"),
        matrix3_row(" 0.121000E+10", " 0.122000E+10", " 0.123000E+10"),
        matrix3_row(" 0.131000E+10", " 0.132000E+10", " 0.133000E+10"),
        "",
        "   THE [QBAR] MATRIX FOR PLY NUMBER  2:",
        "",
        matrix3_row(" 0.211000E+10", " 0.212000E+10", "-0.213000E+10"),
        matrix3_row(" 0.221000E+10", " 0.222000E+10", " 0.223000E+10"),
        matrix3_row(" 0.231000E+10", " 0.232000E+10", " 0.233000E+10"),
        "",
        "",
        "",
        "",
        "   THE [ABD] MATRIX IS:",
        "",
    };
    // The [ABD] and [abd] rows are generated between the two literal lists, each matrix with its
    // own heading and empty records.
    for (int row = 1; row <= 6; ++row) r.push_back(matrix6_row(row, false));
    r.insert(r.end(), {"", "   THE [abd] MATRIX IS:", ""});
    for (int row = 1; row <= 6; ++row) r.push_back(matrix6_row(row, true));
    const std::vector<std::string> rest = {
        // Hygrothermal resultants.
        "",
        "",
        "    THERMAL STRESS AND MOMENT RESULTANTS ARE:",
        "",
        "      Nxx       Nyy       Nxy        Mxx       Myy       Mxy",
        "-0.123E+03 -0.123E+03  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        "",
        "",
        "    MOISTURE STRESS AND MOMENT RESULTANTS ARE:",
        "",
        "      Nxx       Nyy       Nxy        Mxx       Myy       Mxy",
        " 0.456E+02  0.456E+02  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
        // First-ply failure.
        "",
        "",
        "   FIRST-PLY FAILURE IS PREDICTED TO OCCUR IF LOADS",
        "    ARE INCREASED BY A FACTOR OF   0.123E+05",
        "",
        "    THAT IS, IF LOADS ARE INCREASED TO THE FOLLOWING VALUES:",
        "",
        "      Nxx       Nyy       Nxy        Mxx       Myy       Mxy",
        " 0.123E+05  0.000E+00  0.000E+00 -0.309E+05  0.000E+00  0.000E+00",
        "",
        "",
        "   THE PLY PREDICTED TO FAIL FIRST IS PLY NUMBER  2",
        // Strains and stresses.
        "",
        "",
        "    CALCULATED MIDPLANE STRAINS AND CURVATURES",
        "    AT THE FIRST-PLY FAILURE LOAD ARE:",
        "",
        "      EPSxx      EPSyy      GAMxy       kxx        kyy        kxy",
        join({" ", "  0.001234", " ", " -0.000567", " ", "  0.000000", "  1.500000", " ", " -2.250000", " ",
              "  0.000000"}),
        DASHES,
        "",
        "",
        "",
        " LAMINATE PLY STRESSES IN THE x-y COORDINATE SYSTEM",
        " AT THE FIRST-PLY FAILURE LOAD ARE:",
        "",
        " PLY NO   Z-COORD       SIGxx         SIGyy         TAUxy",
        "",
        DASHES,
        face_line("-0.12500E-03", " 0.11100E+08", "-0.11200E+08", " 0.11300E+08"),
        "  1",
        face_line(" 0.00000E+00", " 0.12100E+08", "-0.12200E+08", " 0.12300E+08"),
        DASHES,
        face_line(" 0.00000E+00", " 0.21100E+08", "-0.21200E+08", " 0.21300E+08"),
        "  2",
        face_line(" 0.12500E-03", " 0.22100E+08", "-0.22200E+08", " 0.22300E+08"),
        DASHES,
        "",
        "",
        "",
        " LAMINATE PLY STRESSES IN THE 1-2 COORDINATE SYSTEM",
        " AT THE FIRST-PLY FAILURE LOAD ARE:",
        "",
        " PLY NO   Z-COORD        SIG11         SIG22        TAU12",
        "",
        DASHES,
        face_line("-0.12500E-03", " 0.11100E+06", " 0.11200E+06", "-0.11300E+06"),
        "  1",
        face_line(" 0.00000E+00", " 0.12100E+06", " 0.12200E+06", "-0.12300E+06"),
        DASHES,
        face_line(" 0.00000E+00", " 0.21100E+06", " 0.21200E+06", "-0.21300E+06"),
        "  2",
        face_line(" 0.12500E-03", " 0.22100E+06", " 0.22200E+06", "-0.22300E+06"),
        DASHES,
    };
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

// Splitting at "\r\n" checks that the report ends its records with CRLF.
std::vector<std::string> records_of(const ReportCase& report) { return split_records(report.write(), "\r\n"); }

TEST(ReportDetailed, EveryRecordInOrder) {
    const std::vector<std::string> actual = records_of(ReportCase{});
    const std::vector<std::string> expected = expected_report();
    // Records are compared up to the shorter list, each failure naming its one-based record
    // number; the counts are compared afterwards, so a missing record shows up both in the count
    // and as the shifted records after it.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "record " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(ReportDetailed, SymmetryLineFollowsTheAnswer) {
    const struct {
        char answer;
        const char* line;
    } cases[] = {{'y', "     LAMINATE IS SYMMETRIC"},
                 {'Y', "     LAMINATE IS SYMMETRIC"},
                 {'N', "     LAMINATE IS NOT SYMMETRIC"},
                 {'n', "     LAMINATE IS NOT SYMMETRIC"},
                 {' ', "     LAMINATE IS NOT SYMMETRIC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ReportCase report;
        report.analysis.layup.symmetric_answer = c.answer;
        // Index 22 is the symmetry line, record 23 of the report.
        EXPECT_EQ(records_of(report)[22], c.line);
    }
}

TEST(ReportDetailed, OverflowingFieldsShowAsterisks) {
    ReportCase report;
    // Thickness 12.5 with six decimals needs nine columns: the material table's nine-column field
    // shows 12.500000, while the ply table's eight-column field fills with asterisks.
    report.analysis.materials[1].thickness = 12.5f;  // F8.6 of the ply table overflows, F9.6 holds it
    // 100.0 with one decimal needs five columns, one more than this field's four.
    report.analysis.environment.delta_moisture = 100.0f;  // F4.1 overflows
    const std::vector<std::string> records = records_of(report);
    // Overflow changes only the field text, never the record count, and the report still ends with
    // the dash rule.
    ASSERT_EQ(records.size(), expected_report().size());
    EXPECT_EQ(records[15], "  1 -0.300E-06 0.225E-04 0.000E+00 0.600E-02 12.500000");
    EXPECT_EQ(records[29], "      1      1     ********      45.00");
    EXPECT_EQ(records[46], " CHANGE IN MOISTURE CONTENT = ****");
    EXPECT_EQ(records.back(), DASHES);
}

}  // namespace
}  // namespace velmora

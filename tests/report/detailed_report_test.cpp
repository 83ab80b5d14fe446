// "Answer.txt" record by record. Every value of the case below is chosen so
// that its field text can be written down by hand; the expected records are
// those texts placed by the column rules of each layout.

#include "report/detailed_report.hpp"
#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::make_scratch_folder;
using testing::read_file;

// Sixty-two hyphens. This rule separates the ply blocks of both stress tables and closes the
// report. The overflow test reads it as the last record to show that the file ends where the
// report ends.
const std::string DASHES(62, '-');

// Every argument of write_detailed_report, with defaults chosen so that each printed field can be
// written by hand. A test changes one member and calls write. Material 2 is listed and gets a [Q]
// block, but no ply uses it.
struct ReportCase {
    // Equals 22 − 177, the service temperature minus the stress-free temperature, so the three
    // temperature records agree: 177.0, 22.0 and -155.0.
    float delta_temperature = -155.0f;
    float delta_moisture = 0.5f;
    // Two plies of material 1 at 0.000125 each give 0.00025. The laminate record prints this as "
    // 0.000250".
    float total_thickness = 0.00025f;
    MaterialProperties materials{};
    PerInterface z_coord{};
    PerPly angle_degrees{};
    LoadVector failure_loads{};
    LoadVector thermal_resultants{};
    LoadVector moisture_resultants{};
    // Entries are set from index 1, which matches the report's numbering. Ply k prints material[k]
    // in the ply table.
    OneBased<int, MAX_PLIES> material{};
    // Two materials give two rows in each materials table and two [Q] blocks.
    int material_count = 2;
    // Two plies give two ply-table rows, two [QBAR] blocks and two blocks in each stress table.
    int ply_count = 2;
    OneBased<Matrix3, MAX_MATERIALS> q_matrix{};
    OneBased<Matrix3, MAX_PLIES> qbar_matrix{};
    Matrix6 abd_matrix{};
    Matrix6 abd_inverse{};
    StrainVector midplane_strains{};
    FaceStresses ply_stresses_xy{};
    FaceStresses ply_stresses_12{};
    LoadVector unit_loads{};
    // The symmetry test shows that only 'y' and 'Y' give "LAMINATE IS SYMMETRIC".
    char symmetric_answer = 'y';
    float stress_free_temperature = 177.0f;
    float service_temperature = 22.0f;
    // Printed to three significant digits as "0.123E+05" in the failure-factor record.
    float load_factor = 12345.6f;
    // Printed as "PLY NUMBER  2".
    int failed_ply = 2;

    // The constructor fills the indexed members from index 1. Pattern-filled matrices make each
    // expected number derivable from its position.
    ReportCase() {
        MaterialProperties& m = materials;
        // The materials table keeps three mantissa digits, so 1.81e11 prints as " 0.181E+12" and
        // 7.17e9 as " 0.717E+10".
        m.e11[1] = 1.81e11f, m.e22[1] = 1.03e10f, m.nu12[1] = 0.28f, m.g12[1] = 7.17e9f;
        m.alp11[1] = -0.3e-6f, m.alp22[1] = 2.25e-5f, m.beta11[1] = 0.0f, m.beta22[1] = 0.006f;
        // Printed as " 0.000125" in the materials table and as "0.000125" in the ply table. The
        // overflow test relies on the different widths of these two fields.
        m.thickness[1] = 0.000125f;
        // Material 2 is used by no ply.
        m.e11[2] = 5.0e10f, m.e22[2] = 2.5e10f, m.nu12[2] = 0.3f, m.g12[2] = 1.0e10f;
        // The negative ALP22 fills the blank column in front of its field. The expected record
        // therefore has "-0.150E-05" directly after the previous field, with no separating piece.
        m.alp11[2] = 1.0e-6f, m.alp22[2] = -1.5e-6f, m.beta11[2] = 0.0f, m.beta22[2] = 0.0f;
        m.thickness[2] = 0.00025f;
        // Both plies use material 1, so each ply row shows material 1 and thickness 0.000125.
        material[1] = 1, material[2] = 1;
        // -45.5 checks that the angle keeps two decimals and its sign: "  -45.50".
        angle_degrees[1] = 45.0f, angle_degrees[2] = -45.5f;
        // Three interfaces bound two plies. Ply 1 runs from -0.000125 to 0 and ply 2 from 0 to
        // 0.000125. These are the Z-COORD values printed on each ply's two face lines.
        z_coord[1] = -0.000125f, z_coord[2] = 0.0f, z_coord[3] = 0.000125f;
        // Index 1 is Nxx and index 4 is Mxx. The rest stay zero and print as " 0.000E+00".
        unit_loads[1] = 1.0f, unit_loads[4] = -2.5f;
        // The unit loads times the factor 12345.6 (12345.6 × -2.5 = -30864) print as " 0.123E+05"
        // and "-0.309E+05".
        failure_loads[1] = 12345.6f, failure_loads[4] = -30864.0f;
        // The negative Nxx takes the first column, so this resultant record starts with "-" rather
        // than a blank.
        thermal_resultants[1] = -123.4f, thermal_resultants[2] = -123.4f;
        moisture_resultants[1] = 45.6f, moisture_resultants[2] = 45.6f;
        // Extra significant digits (1.8181e11, 1.0359e10) show that the [Q] fields keep six
        // mantissa digits: " 0.181810E+12".
        q_matrix[1] = Matrix3{{Triple{{1.8181e11f, 2.9e9f, 0.0f}}, Triple{{2.9e9f, 1.0359e10f, 0.0f}},
                               Triple{{0.0f, 0.0f, 7.17e9f}}}};
        // The negative (3, 3) entry checks the sign column of the last field of a row:
        // "-0.100000E+11".
        q_matrix[2] = Matrix3{{Triple{{5.0e10f, 7.5e9f, 0.0f}}, Triple{{7.5e9f, 2.5e10f, 0.0f}},
                               Triple{{0.0f, 0.0f, -1.0e10f}}}};
        // QBAR(k)(r, c) = (100 k + 10 r + c) 1e7, the (1, 3) entry negative.
        for (int k = 1; k <= 2; ++k)
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c)
                    qbar_matrix[k][r][c] = static_cast<float>((r == 1 && c == 3 ? -1 : 1) * (100 * k + 10 * r + c)) * 1.0e7f;
        // [ABD](r, c) = 10 r + c; [abd](r, c) = -(10 r + c) 1e-9.
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c) {
                // For example, entry (2, 3) is 23 and prints as " 0.23000E+02". matrix6_row builds
                // the expected rows from the same rule.
                abd_matrix[r][c] = static_cast<float>(10 * r + c);
                // Entry (2, 3) is -23e-9 and prints as "-0.23000E-07".
                abd_inverse[r][c] = static_cast<float>(-(10 * r + c)) * 1.0e-9f;
            }
        // The third and sixth values are zero. The curvatures 1.5 and -2.25 check that the
        // six-decimal field also holds values beyond 1.
        midplane_strains = StrainVector{{0.001234f, -0.000567f, 0.0f, 1.5f, -2.25f, 0.0f}};
        // x-y: (100 k + 10 f + i) 1e5, SIGyy negative; 1-2: (100 k + 10 f + i) 1e3, TAU12 negative.
        for (int k = 1; k <= 2; ++k)
            for (int f = 1; f <= 2; ++f)
                for (int i = 1; i <= 3; ++i) {
                    // Face f = 1 pairs with z_coord[k] and f = 2 with z_coord[k + 1]. For ply 2,
                    // face 1, component 3 the base is 213, so the x-y stress is 2.13e7 ("
                    // 0.21300E+08") and the 1-2 stress is -2.13e5 ("-0.21300E+06").
                    const float base = static_cast<float>(100 * k + 10 * f + i);
                    // Only component 2 (SIGyy) is negative, so a sign error in one column shows up
                    // alone.
                    ply_stresses_xy[k][f][i] = (i == 2 ? -base : base) * 1.0e5f;
                    // Only component 3 (TAU12) is negative in the 1-2 system.
                    ply_stresses_12[k][f][i] = (i == 3 ? -base : base) * 1.0e3f;
                }
    }

    // Passes every member in the order the function takes them and returns its result. Messages go
    // to err, and the tests read the report as "Answer.txt" in folder.
    bool write(const std::filesystem::path& folder, std::ostream& err) const {
        const MaterialProperties& m = materials;
        return write_detailed_report(delta_temperature, delta_moisture, total_thickness, m.e11, m.e22, m.nu12,
                                     m.g12, m.alp11, m.alp22, m.beta11, m.beta22, z_coord, m.thickness,
                                     angle_degrees, failure_loads, thermal_resultants, moisture_resultants,
                                     material, material_count, ply_count, q_matrix, qbar_matrix, abd_matrix,
                                     abd_inverse, midplane_strains, ply_stresses_xy, ply_stresses_12, unit_loads,
                                     symmetric_answer, stress_free_temperature, service_temperature, load_factor,
                                     failed_ply, folder, err);
    }
};

// Splits a file's text at each CR LF. Text that ends in CR LF yields no empty last record. A last
// piece without CR LF is kept with "<no CR LF>" appended, so a missing record end fails the
// comparison. Empty text gives no records.
std::vector<std::string> file_records(const std::string& text) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < text.size()) {
        // Only a CR LF pair ends a record. A lone LF or CR stays inside the record's text, so such
        // line ends also fail.
        const std::size_t at = text.find("\r\n", start);
        if (at == std::string::npos) {
            records.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        records.push_back(text.substr(start, at - start));
        // Skip both characters of the CR LF.
        start = at + 2;
    }
    return records;
}

// Concatenates the pieces so that an expected record can be written field by field, with each
// field's width visible.
std::string join(std::initializer_list<std::string> pieces) {
    std::string s;
    for (const std::string& p : pieces) s += p;
    return s;
}

// (3(3X,E13.6)): three blanks before each 13-column field.
std::string matrix3_row(const std::string& a, const std::string& b, const std::string& c) {
    // Three 13-column fields, each preceded by three blanks, give a 48-column record.
    return join({"   ", a, "   ", b, "   ", c});
}

// (6(E12.5,1X)): one blank after each field but the last.
std::string matrix6_row(int r, bool inverse) {
    // Builds an [ABD] or [abd] row from the 10 r + c pattern. For r = 3 and c = 4 the digits are
    // "34", giving " 0.34000E+02" (34) or "-0.34000E-07" (-34e-9). This holds because 10 r + c is
    // two digits for r and c from 1 to 6.
    std::string row;
    for (int c = 1; c <= 6; ++c) {
        const std::string digits = std::to_string(10 * r + c);
        row += inverse ? "-0." + digits + "000E-07" : " 0." + digits + "000E+02";
        // No blank after the sixth field, so each row is 6 × 12 + 5 = 77 columns.
        if (c < 6) row += " ";
    }
    return row;
}

// 5X,4(2X,E12.5): five blanks, then two before each field.
std::string face_line(const std::string& z, const std::string& a, const std::string& b, const std::string& c) {
    // The z-coordinate and the three stresses, each 12 columns, behind seven leading blanks in
    // all.
    return join({"     ", "  ", z, "  ", a, "  ", b, "  ", c});
}

// Every record of the report for ReportCase's defaults, in file order, including blank records. It
// is built in three parts because the twelve matrix rows are generated rather than written out.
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
    // Six [ABD] rows, then a blank record, the [abd] heading and another blank record, then six
    // [abd] rows.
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
    // The hygrothermal, failure, strain and stress records follow the [abd] rows.
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

TEST(ReportDetailed, EveryRecordInOrder) {
    const auto folder = make_scratch_folder("report-records");
    std::ostringstream err;
    // ASSERT stops the test before it reads a report that may not have been written.
    ASSERT_TRUE(ReportCase{}.write(folder, err));
    EXPECT_EQ(err.str(), "");
    const std::vector<std::string> actual = file_records(read_file(folder / "Answer.txt"));
    const std::vector<std::string> expected = expected_report();
    // Comparing only up to the shorter length keeps the indexing in range, and the message names
    // the 1-based record. A missing or extra record is caught by the size check that follows.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "record " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

// Only 'y' and 'Y' give the symmetric line. 'N', 'n' and a blank all give the other one.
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
        const auto folder = make_scratch_folder("report-symmetry");
        ReportCase report;
        report.symmetric_answer = c.answer;
        std::ostringstream err;
        ASSERT_TRUE(report.write(folder, err));
        // Index 22 is the 23rd record, which is the symmetry line of the laminate description in
        // expected_report.
        EXPECT_EQ(file_records(read_file(folder / "Answer.txt"))[22], c.line);
    }
}

TEST(ReportDetailed, OverflowingFieldsShowAsterisksAndAnEarlierReportIsReplaced) {
    const auto folder = make_scratch_folder("report-overflow");
    // A file of 100000 characters, longer than any report here. A report written over it without
    // truncation would leave its tail, which would change the record count and the last record.
    testing::write_file(folder / "Answer.txt", std::string(100000, 'x'));
    ReportCase report;
    // "12.500000" needs nine columns. It fits the materials table but not the eight-column ply
    // table, which therefore shows eight asterisks.
    report.materials.thickness[1] = 12.5f;  // F8.6 of the ply table overflows, F9.6 holds it
    // "100.0" needs five columns against four, so the field prints "****".
    report.delta_moisture = 100.0f;         // F4.1 overflows
    std::ostringstream err;
    ASSERT_TRUE(report.write(folder, err));
    const std::vector<std::string> records = file_records(read_file(folder / "Answer.txt"));
    // Overflowing fields change only field text, so the record count stays that of the default
    // report.
    ASSERT_EQ(records.size(), expected_report().size());
    // Record 15 is material 1's row of expansion coefficients and thickness.
    EXPECT_EQ(records[15], "  1 -0.300E-06 0.225E-04 0.000E+00 0.600E-02 12.500000");
    // Record 29 is ply 1's row.
    EXPECT_EQ(records[29], "      1      1     ********      45.00");
    EXPECT_EQ(records[46], " CHANGE IN MOISTURE CONTENT = ****");
    // The last record is the closing rule, so nothing of the earlier 'x' text remains after it.
    EXPECT_EQ(records.back(), DASHES);
}

// A directory named Answer.txt makes opening the file fail. write must return false and name the
// file in quotes with the system's reason.
TEST(ReportDetailed, FileThatCannotBeCreatedGivesAMessageNamingIt) {
    const auto folder = make_scratch_folder("report-unwritable");
    std::filesystem::create_directory(folder / "Answer.txt");
    std::ostringstream err;
    EXPECT_FALSE(ReportCase{}.write(folder, err));
    EXPECT_NE(err.str().find("\"Answer.txt\""), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Is a directory"), std::string::npos) << err.str();
}

// The symlink points the report at /dev/full, which can be opened but whose writes fail with "No
// space left on device". The failure therefore comes while writing, not at creation. The test is
// skipped where no such device exists.
TEST(ReportDetailed, FileThatCannotBeWrittenGivesAMessageNamingIt) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to write into";
    const auto folder = make_scratch_folder("report-full");
    std::filesystem::create_symlink("/dev/full", folder / "Answer.txt");
    std::ostringstream err;
    EXPECT_FALSE(ReportCase{}.write(folder, err));
    EXPECT_NE(err.str().find("\"Answer.txt\""), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("No space left on device"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace velmora

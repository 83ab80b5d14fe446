// Modes 1 and 2 through the real program with scripted keyboard input in a
// scratch folder, as a user at a terminal would run them.

#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velmora::testing::make_scratch_folder;
using velmora::testing::read_file;
using velmora::testing::run_velmora;
using velmora::testing::write_file;

// Each successful run ends its screen output with this prompt; a run that stops early does not
// print it.
const std::string PAUSE_PROMPT = "  PRESS ENTER TO CONTINUE\n";

// One carbon/epoxy in SI units, a [0/90]s laminate of 0.125 mm plies.
const std::string MATERIALS =
    "N\n" "1\n" "181e9 10.3e9 0.28 7.17e9\n" "0.02e-6 22.5e-6\n" "0 0.6\n" "0.000125\n" "Y\n"
    "N\n" "1500e6 1500e6 40e6 246e6 68e6\n" "Y\n"
    "N\n" "Y\n" "2\n" "1 0\n" "1 90\n" "Y\n";

// The scripted answers are the mode choice, the shared material and laminate answers, then a unit
// Nxx load with the other five resultants zero, confirmed with Y. Then come the three temperature
// and moisture answers, a confirmation, the criterion number, and a final empty line that answers
// the pause prompt.
std::string mode1_input(const std::string& temperatures, int criterion) {
    return "1\n" + MATERIALS + "1 0 0 0 0 0\n" "Y\n" + temperatures + "Y\n" + std::to_string(criterion) +
           "\n" "\n";
}

// The answers "1" and "2" choose Nxx and Nyy as the envelope's two axes, which Envelop.txt shows
// in its heading. Mode 2 asks for no load vector.
std::string mode2_input(const std::string& temperatures, int criterion) {
    return "2\n" + MATERIALS + "1\n" "2\n" + temperatures + "Y\n" + std::to_string(criterion) + "\n" "\n";
}

// Three zero answers, so the stress-free temperature and the moisture change both come out as zero
// in the report and no residual stress arises.
const std::string NO_CHANGE = "0\n0\n0\n";
// A cure drop of 1000 degrees cracks the 90-degree plies before any load.
const std::string HUGE_DROP = "500\n-500\n0\n";

// Splits on CR LF only. A trailing piece with no CR LF is kept with "<no CR LF>" appended, so an
// unterminated last line fails any exact comparison. For example, "a\r\nb" gives {"a", "b<no CR
// LF>"}. Text that ends in CR LF yields no empty last record, and empty text yields none at all.
std::vector<std::string> file_records(const std::string& text) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t at = text.find("\r\n", start);
        if (at == std::string::npos) {
            records.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        records.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    return records;
}

bool ends_with(const std::string& text, const std::string& tail) {
    // The size check comes first, so the compare offset text.size() - tail.size() cannot wrap
    // around.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(EndToEnd, FirstPlyFailureSummaryAndReport) {
    const auto folder = make_scratch_folder("e2e-mode1");
    const auto run = run_velmora(folder, mode1_input(NO_CHANGE, 1));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The factor worked out by hand for transverse tension of a 90-degree
    // ply is 187139 N/m.
    const std::string summary =
        "\n\n"
        "  PLY NUMBER  2 IS PREDICTED TO FAIL IF UNIT\n"
        "  LOADS ARE INCREASED BY A FACTOR OF   0.187E+06\n"
        "\n"
        "  THAT IS, PLY  2 WILL FAIL IF LOADS ARE INCREASED\n"
        "  TO THE FOLLOWING VALUES:\n"
        "\n"
        "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy\n"
        " 0.187E+06  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00\n"
        "\n"
        "\n"
        "  A DETAILED DESCRIPTION OF RESULTS HAVE BEEN\n"
        "  WRITTEN TO THE FILE \"Answer.txt\"\n"
        "\n";
    // On failure, shows at most the last 900 characters of output, which is enough to see the
    // summary.
    EXPECT_TRUE(ends_with(run.out, summary + PAUSE_PROMPT)) << run.out.substr(run.out.size() > 900 ? run.out.size() - 900 : 0);

    // Title 7, materials 4 + 1 + 2 + 1, laminate 5 + 1 + 4 + 2 + 4,
    // loading 17, stiffness 4 + 6 + 3 + 4 x 6 + 3 + 18, resultants 12,
    // failure 12, strains and stresses 8 + 8 + 4 x 4 + 1 + 8 + 4 x 4 + 1.
    const std::vector<std::string> report = file_records(read_file(folder / "Answer.txt"));
    // The sections sum to 188 records: 7 + 8 + 16 + 17 = 48 before the stiffness section, 58 for
    // stiffness, 12 for resultants, 12 for failure, and 58 for strains and stresses.
    ASSERT_EQ(report.size(), 7u + 8u + 16u + 17u + (4u + 6u + 3u + 24u + 3u + 18u) + 12u + 12u +
                                 (8u + 8u + 16u + 1u + 8u + 16u + 1u));
    EXPECT_EQ(report[0], "               ***PROGRAM VELMORA*****");
    EXPECT_EQ(report[11], "  1  0.181E+12  0.103E+11  0.28  0.717E+10");
    EXPECT_EQ(report[14], "  1  0.200E-07 0.225E-04 0.000E+00 0.600E+00  0.000125");
    EXPECT_EQ(report[20], "     LAMINATE IS SYMMETRIC");
    EXPECT_EQ(report[21], "     TOTAL NUMBER OF PLIES =   4");
    EXPECT_EQ(report[22], "     TOTAL LAMINATE THICKNESS =  0.000500");
    // The [0/90]s input expands to four plies, 0/90/90/0, so record 28 is ply 2 at 90 degrees and
    // record 30 is ply 4 at 0 degrees.
    EXPECT_EQ(report[28], "      2      1     0.000125      90.00");
    EXPECT_EQ(report[30], "      4      1     0.000125       0.00");
    EXPECT_EQ(report[40], " 0.100E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00");
    EXPECT_EQ(report[42], " STRESS-FREE TEMPERATURE =     0.0");
    EXPECT_EQ(report[46], " CHANGE IN MOISTURE CONTENT =  0.0");
    // The failure section starts after the first 48 records, the 58 stiffness records and the 12
    // resultant records, at index 118.
    const std::size_t failure = 48 + 58 + 12;
    EXPECT_EQ(report[failure + 3], "    ARE INCREASED BY A FACTOR OF   0.187E+06");
    EXPECT_EQ(report[failure + 8], " 0.187E+06  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00");
    EXPECT_EQ(report[failure + 11], "   THE PLY PREDICTED TO FAIL FIRST IS PLY NUMBER  2");
    // The last record must match exactly, so it must also end in CR LF; otherwise the "<no CR LF>"
    // marker would be attached.
    EXPECT_EQ(report.back(), std::string(62, '-'));
}

TEST(EndToEnd, ResidualFailureLeavesAnExistingReportUntouched) {
    const char* const headings[] = {"MAXIMUM STRESS", "TSAI-HILL", "TSAI-WU"};
    // Each criterion gets a fresh folder holding a prior report. Failure before any load must
    // print the criterion's name in the apology and must not rewrite Answer.txt.
    for (int criterion = 1; criterion <= 3; ++criterion) {
        SCOPED_TRACE(criterion);
        const auto folder = make_scratch_folder("e2e-mode1-residual");
        write_file(folder / "Answer.txt", "an earlier report\r\n");
        const auto run = run_velmora(folder, mode1_input(HUGE_DROP, criterion));
        EXPECT_EQ(run.exit_status, 0) << run.err;
        const std::string tail = "                     ***SORRY!!***\n\n   ACCORDING TO THE " +
                                 std::string(headings[criterion - 1]) +
                                 " FAILURE CRITERION,\n"
                                 "   AND BASED ON THE MATERIAL PROPERTIES, STACKING SEQUENCE,\n"
                                 "   CHANGE IN TEMPERATURE, AND CHANGE IN MOISTURE CONTENT YOU\n"
                                 "   HAVE DEFINED, FIRST-PLY FAILURE IS PREDICTED BEFORE\n"
                                 "   APPLICATION OF ANY EXTERNAL LOADS\n\n"
                                 "   THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS FOR THIS PROBLEM\n\n\n" +
                                 PAUSE_PROMPT;
        EXPECT_TRUE(ends_with(run.out, tail)) << run.out.substr(run.out.size() > 700 ? run.out.size() - 700 : 0);
        EXPECT_EQ(read_file(folder / "Answer.txt"), "an earlier report\r\n");
    }
}

TEST(EndToEnd, UnwritableReportEndsWithExitStatusOne) {
    const auto folder = make_scratch_folder("e2e-mode1-unwritable");
    // A directory named Answer.txt makes the report impossible to open as a file. The run must
    // then exit with status 1, name the file on the error stream, and print neither the failure
    // summary nor the pause prompt.
    std::filesystem::create_directory(folder / "Answer.txt");
    const auto run = run_velmora(folder, mode1_input(NO_CHANGE, 3));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("\"Answer.txt\""), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("PLY NUMBER"), std::string::npos);
    EXPECT_FALSE(ends_with(run.out, PAUSE_PROMPT));
}

TEST(EndToEnd, FailureEnvelopeFile) {
    const auto folder = make_scratch_folder("e2e-mode2");
    const auto run = run_velmora(folder, mode2_input(NO_CHANGE, 1));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(ends_with(run.out,
                          "\n JOB ENDED NORMALLY\n ANSWERS WRITTEN TO FILE \"Envelop.txt\"\n"
                          " (PLOT THE RESULTS IN THIS FILE TO CREATE A FAILURE ENVELOPE)\n" +
                              PAUSE_PROMPT));
    const std::vector<std::string> records = file_records(read_file(folder / "Envelop.txt"));
    // The file holds 13 heading records, indices 0 to 12, followed by 2001 point records.
    ASSERT_EQ(records.size(), 2014u);
    EXPECT_EQ(records[2], "     MAXIMUM STRESS FAILURE CRITERION");
    EXPECT_EQ(records[12], "        Nxx             Nyy         PLY    TYPE");
    // Every point record has the fixed width of 49 characters. Numbering in the message is
    // 1-based, counting records.
    for (std::size_t r = 13; r < records.size(); ++r) ASSERT_EQ(records[r].size(), 49u) << r + 1;
    // Point 1 is the first axis run: transverse tension of ply 2 at 187139 N/m.
    EXPECT_EQ(records[13].substr(0, 9), "   0.1871");
    // From column 16 the record holds the Nyy value (zero on this axis run), the failing ply and
    // the failure type.
    EXPECT_EQ(records[13].substr(16), "   0.0000000E+00     2     MATRIX");
}

TEST(EndToEnd, FailureEnvelopeWithoutFailureTypeAndResidualFailure) {
    const auto folder = make_scratch_folder("e2e-mode2-tsai-wu");
    const auto run = run_velmora(folder, mode2_input(NO_CHANGE, 3));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::vector<std::string> records = file_records(read_file(folder / "Envelop.txt"));
    ASSERT_EQ(records.size(), 2014u);
    // Under Tsai-Wu the point records are 11 characters shorter than the 49 of the maximum stress
    // run, because they carry no failure type.
    for (std::size_t r = 13; r < records.size(); ++r) ASSERT_EQ(records[r].size(), 38u) << r + 1;

    const std::string before = read_file(folder / "Envelop.txt");
    // A second run in the same folder whose cure drop fails a ply before any load. It must still
    // exit with status 0 and end with the pause prompt, and it must leave the earlier Envelop.txt
    // unchanged byte for byte.
    const auto failed = run_velmora(folder, mode2_input(HUGE_DROP, 2));
    EXPECT_EQ(failed.exit_status, 0);
    EXPECT_NE(failed.out.find("ACCORDING TO THE TSAI-HILL FAILURE CRITERION,"), std::string::npos);
    EXPECT_TRUE(ends_with(failed.out, PAUSE_PROMPT));
    EXPECT_EQ(read_file(folder / "Envelop.txt"), before);
}

}  // namespace

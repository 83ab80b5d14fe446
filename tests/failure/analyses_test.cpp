// Modes 1 and 2 driven directly on filled cases: console output, result
// files, residual failure, and result files that cannot be written.

#include "failure/analysis_steps.hpp"
#include "failure/failure_envelope.hpp"
#include "failure/first_ply_failure.hpp"
#include "failure/laminate_case.hpp"
#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::CarbonEpoxy;
using testing::make_case;
using testing::make_scratch_folder;
using testing::read_file;
using testing::write_file;

// Splits text at each occurrence of end, dropping the terminators. Text that ends in a terminator
// gives no empty last record, so "a\nb\n" gives {"a", "b"}. Text left over without one is kept
// with "<unterminated>" appended, so "a\nb" gives {"a", "b<unterminated>"} and a missing final
// line end fails any comparison visibly. Empty text gives no records.
std::vector<std::string> split_records(const std::string& text, const std::string& end) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t at = text.find(end, start);
        if (at == std::string::npos) {
            records.push_back(text.substr(start) + "<unterminated>");
            break;
        }
        records.push_back(text.substr(start, at - start));
        start = at + end.size();
    }
    return records;
}

// Members are built in declaration order, so in, out and err exist before console is built with
// references to them; console must stay last.
struct Streams {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    text::Console console{in, out, err};
};

// A case whose cure temperature drop alone cracks the 90-degree plies.
AnalysisCase residual_failure_case(FailureCriterion criterion) {
    // In the argument order the envelope header test shows (stress-free, then service
    // temperature), 500 and -500 give a temperature change of -1000 degrees.
    return make_case({0, 90, 90, 0}, criterion, {}, 500.0f, -500.0f);
}

// Indexed by criterion - 1, so the order must match the numbering 1 maximum stress, 2 Tsai-Hill, 3
// Tsai-Wu that the tests cast to FailureCriterion.
const char* const SORRY_HEADINGS[] = {
    "   ACCORDING TO THE MAXIMUM STRESS FAILURE CRITERION,",
    "   ACCORDING TO THE TSAI-HILL FAILURE CRITERION,",
    "   ACCORDING TO THE TSAI-WU FAILURE CRITERION,",
};

// The two trailing empty records mean the console ends "PROBLEM\n\n\n".
const std::vector<std::string> COMMON_PARAGRAPH = {
    "   AND BASED ON THE MATERIAL PROPERTIES, STACKING SEQUENCE,",
    "   CHANGE IN TEMPERATURE, AND CHANGE IN MOISTURE CONTENT YOU",
    "   HAVE DEFINED, FIRST-PLY FAILURE IS PREDICTED BEFORE",
    "   APPLICATION OF ANY EXTERNAL LOADS",
    "",
    "   THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS FOR THIS PROBLEM",
    "",
    "",
};

// The whole console output is compared, so the test also fails if anything else is printed besides
// this message.
void expect_residual_failure_message(const std::string& console, int criterion) {
    std::vector<std::string> expected = {"                     ***SORRY!!***", "",
                                         SORRY_HEADINGS[criterion - 1]};
    expected.insert(expected.end(), COMMON_PARAGRAPH.begin(), COMMON_PARAGRAPH.end());
    EXPECT_EQ(split_records(console, "\n"), expected);
}

// ---- mode 1 ---------------------------------------------------------------

TEST(FailureFirstPly, SummaryFailureLoadsAndStateAtFailure) {
    const auto folder = make_scratch_folder("first-ply-summary");
    // Resultants are indexed 1 to 6 (Nxx, Nyy, Nxy, Mxx, Myy, Mxy), so this loads Nxx = 2 and Nyy
    // = -1. The copy lets the test check that the inputs come back unchanged.
    AnalysisCase analysis = make_case({0, 90, 90, 0}, FailureCriterion::maximum_stress, {}, 0.0f, -150.0f);
    analysis.unit_loads[1] = 2.0f;
    analysis.unit_loads[2] = -1.0f;
    const AnalysisCase before = analysis;

    Streams s;
    EXPECT_EQ(run_first_ply_failure(analysis, s.console, folder), AnalysisEnding::pause);
    EXPECT_EQ(s.err.str(), "");

    // Transverse tension of an inner 90-degree ply governs.
    ASSERT_TRUE(analysis.failed_ply == 2 || analysis.failed_ply == 3) << analysis.failed_ply;
    // Each failure load must equal the factor times the unit load, multiplied in double and
    // rounded once to float; the comparison is exact.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(analysis.failure_loads[i],
                  static_cast<float>(static_cast<double>(analysis.load_factor) * static_cast<double>(before.unit_loads[i])));
    }
    EXPECT_EQ(analysis.unit_loads, before.unit_loads);
    EXPECT_EQ(analysis.delta_temperature, before.delta_temperature);
    EXPECT_EQ(analysis.thermal_resultants, before.thermal_resultants);
    EXPECT_EQ(analysis.moisture_resultants, before.moisture_resultants);

    // The state left for the report is the total run: at the failed face the
    // transverse stress is the strength itself.
    const float sig22 = analysis.ply_stresses_12[analysis.failed_ply][1][2];
    // A relative tolerance of 1e-5 around 40 MPa allows only float rounding in the stress.
    EXPECT_NEAR(sig22, 40.0e6f, 40.0e6f * 1.0e-5f);

    // The ply number gets one leading space, e.g. " 2", so the lines read "PLY NUMBER  2" with two
    // spaces.
    const std::string ply = std::string(1, ' ').append(std::to_string(analysis.failed_ply));
    const std::vector<std::string> records = split_records(s.out.str(), "\n");
    ASSERT_EQ(records.size(), 15u);
    EXPECT_EQ(records[0], "");
    EXPECT_EQ(records[1], "");
    EXPECT_EQ(records[2], "  PLY NUMBER " + ply + " IS PREDICTED TO FAIL IF UNIT");
    // The factor is printed in the 0.dddE+ee form with three digits. The first 41 characters end
    // in "0.", 48 is the full width, and from column 37 on the text still parses with stof.
    // Rounding to three digits is why the value is checked against a relative band rather than for
    // equality.
    EXPECT_EQ(records[3].substr(0, 41), "  LOADS ARE INCREASED BY A FACTOR OF   0.");
    EXPECT_EQ(records[3].size(), 48u);
    EXPECT_NEAR(std::stof(records[3].substr(37)), analysis.load_factor, 2.5e-3f * analysis.load_factor);
    EXPECT_EQ(records[4], "");
    EXPECT_EQ(records[5], "  THAT IS, PLY " + ply + " WILL FAIL IF LOADS ARE INCREASED");
    EXPECT_EQ(records[6], "  TO THE FOLLOWING VALUES:");
    EXPECT_EQ(records[7], "");
    EXPECT_EQ(records[8], "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy");
    // Fields three to six (Nxy, Mxx, Myy, Mxy) had zero unit loads, so only they have a fixed
    // text; the first two depend on the factor and Nyy's sign.
    EXPECT_EQ(records[9].size(), 65u);
    EXPECT_EQ(records[9].substr(22), " 0.000E+00  0.000E+00  0.000E+00  0.000E+00");
    EXPECT_EQ(records[10], "");
    EXPECT_EQ(records[11], "");
    EXPECT_EQ(records[12], "  A DETAILED DESCRIPTION OF RESULTS HAVE BEEN");
    EXPECT_EQ(records[13], "  WRITTEN TO THE FILE \"Answer.txt\"");
    EXPECT_EQ(records[14], "");

    // The report uses CRLF line ends, unlike the console's "\n".
    const std::string report = read_file(folder / "Answer.txt");
    EXPECT_NE(report.find("   THE PLY PREDICTED TO FAIL FIRST IS PLY NUMBER " + ply + "\r\n"), std::string::npos);
}

// 187139 rounded to three digits in this form reads 0.187E+06, in both the factor line and the Nxx
// field.
TEST(FailureFirstPly, FactorAndLoadsAsTheSummaryPrintsThem) {
    // Unit Nxx on [0/90]s with no temperature change: the factor is
    // 187139 N/m by hand (transverse tension of a 90-degree ply).
    const auto folder = make_scratch_folder("first-ply-format");
    AnalysisCase analysis = make_case({0, 90, 90, 0}, FailureCriterion::maximum_stress);
    analysis.unit_loads[1] = 1.0f;
    Streams s;
    EXPECT_EQ(run_first_ply_failure(analysis, s.console, folder), AnalysisEnding::pause);
    const std::vector<std::string> records = split_records(s.out.str(), "\n");
    ASSERT_GE(records.size(), 10u);
    EXPECT_EQ(records[3], "  LOADS ARE INCREASED BY A FACTOR OF   0.187E+06");
    EXPECT_EQ(records[9], " 0.187E+06  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00");
}

// Each criterion in turn: a pre-existing report must survive byte for byte, so on residual failure
// the report is not rewritten.
TEST(FailureFirstPly, ResidualFailureLeavesAnExistingReportUntouched) {
    for (int criterion = 1; criterion <= 3; ++criterion) {
        SCOPED_TRACE(criterion);
        const auto folder = make_scratch_folder("first-ply-residual");
        write_file(folder / "Answer.txt", "an earlier report\r\n");
        AnalysisCase analysis = residual_failure_case(static_cast<FailureCriterion>(criterion));
        analysis.unit_loads[1] = 1.0f;
        Streams s;
        EXPECT_EQ(run_first_ply_failure(analysis, s.console, folder), AnalysisEnding::pause);
        EXPECT_EQ(analysis.failed_ply, RESIDUAL_FAILURE_PLY);
        expect_residual_failure_message(s.out.str(), criterion);
        EXPECT_EQ(read_file(folder / "Answer.txt"), "an earlier report\r\n");
    }
}

// A directory in place of the report makes creating the file fail. The error names the file and
// carries the system's reason, which the test expects to read "Is a directory". An empty out shows
// that no part of the summary reaches the console.
TEST(FailureFirstPly, ReportThatCannotBeCreatedEndsWithAMessage) {
    const auto folder = make_scratch_folder("first-ply-unwritable");
    std::filesystem::create_directory(folder / "Answer.txt");
    AnalysisCase analysis = make_case({0, 90, 90, 0}, FailureCriterion::tsai_wu);
    analysis.unit_loads[1] = 1.0f;
    Streams s;
    EXPECT_EQ(run_first_ply_failure(analysis, s.console, folder), AnalysisEnding::result_file_failed);
    EXPECT_NE(s.err.str().find("\"Answer.txt\""), std::string::npos) << s.err.str();
    EXPECT_NE(s.err.str().find("Is a directory"), std::string::npos) << s.err.str();
    EXPECT_EQ(s.out.str(), "") << "nothing further on the console";
}

// ---- mode 2 ---------------------------------------------------------------

struct EnvelopeRun {
    AnalysisEnding ending;
    std::string console;
    std::string error;
    // The lines of Envelop.txt, split at CRLF.
    std::vector<std::string> records;
};

// Each call uses its own scratch folder. The case is passed by reference, so the caller can check
// which fields the run left unchanged.
EnvelopeRun run_envelope(AnalysisCase& analysis, const std::string& scratch) {
    const auto folder = make_scratch_folder(scratch);
    Streams s;
    EnvelopeRun run;
    run.ending = generate_failure_envelope(analysis, s.console, folder);
    run.console = s.out.str();
    run.error = s.err.str();
    run.records = split_records(read_file(folder / "Envelop.txt"), "\r\n");
    return run;
}

// first_column counts from 1, as fixed-format columns do: field(r, 4, 13) reads indexes 3 to 15,
// and field(r, 20, 13) reads indexes 19 to 31.
float field(const std::string& record, std::size_t first_column, std::size_t width) {
    return std::stof(record.substr(first_column - 1, width));
}

TEST(FailureEnvelope, MaximumStressFileLayoutAndPointOne) {
    // Stress-free 120 and service 20 give the change of -100 the header prints; 0.25 is the
    // moisture change in percent.
    AnalysisCase analysis = make_case({0, 90, 90, 0}, FailureCriterion::maximum_stress, {}, 120.0f, 20.0f, 0.25f);
    analysis.envelope_first = 4;   // Mxx
    analysis.envelope_second = 1;  // Nxx
    const AnalysisCase before = analysis;
    const EnvelopeRun run = run_envelope(analysis, "envelope-max-stress");
    EXPECT_EQ(run.ending, AnalysisEnding::pause);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.console,
              "\n JOB ENDED NORMALLY\n ANSWERS WRITTEN TO FILE \"Envelop.txt\"\n"
              " (PLOT THE RESULTS IN THIS FILE TO CREATE A FAILURE ENVELOPE)\n");

    // 13 header lines plus 2001 points: four edges of 500 steps, plus a last point that returns to
    // the start.
    ASSERT_EQ(run.records.size(), 2014u);
    const std::vector<std::string> header(run.records.begin(), run.records.begin() + 13);
    EXPECT_EQ(header, (std::vector<std::string>{
                          "          **PROGRAM VELMORA***",
                          " LAMINATE FAILURE PREDICTIONS BASED ON THE",
                          "     MAXIMUM STRESS FAILURE CRITERION",
                          "",
                          "",
                          "  STRESS-FREE TEMPERATURE =  120.0 DEGS",
                          "  SERVICE TEMPERATURE =   20.0 DEGS",
                          "  CHANGE IN TEMPERATURE = -100.0 DEGS",
                          "  CHANGE IN MOISTURE CONTENT = 0.25%",
                          "",
                          "",
                          "                                   FAILED  FAILURE",
                          "        Mxx             Nxx         PLY    TYPE",
                      }));
    // The point layout is 3 spaces, first value (indexes 3–15), 3 spaces, second value (19–31), 4
    // spaces, ply (36–37), 5 spaces, then the failure type in six characters (43–48), 49 in all.
    // The expected line built below gives the same widths.
    for (std::size_t r = 13; r < run.records.size(); ++r) {
        const std::string& record = run.records[r];
        ASSERT_EQ(record.size(), 49u) << "record " << r + 1;
        EXPECT_EQ(record.substr(0, 3), "   ");
        EXPECT_EQ(record.substr(16, 3), "   ");
        EXPECT_EQ(record.substr(32, 4), "    ");
        EXPECT_EQ(record.substr(38, 5), "     ");
        const std::string word = record.substr(43, 6);
        EXPECT_TRUE(word == "FIBER " || word == "MATRIX" || word == "SHEAR ") << word;
    }
    EXPECT_EQ(analysis.delta_temperature, before.delta_temperature);
    EXPECT_EQ(analysis.thermal_resultants, before.thermal_resultants);
    EXPECT_EQ(analysis.moisture_resultants, before.moisture_resultants);

    // Point 1 repeats the first axis run, +1 on Mxx.
    AnalysisCase axis = before;
    // Rebuilds the first axis run by hand from the entered case: residual stresses, then a unit
    // Mxx (index 4), the mechanical response and the criterion, giving the factor, ply and mode
    // that point 1 must show.
    compute_residual_stresses(axis);
    LoadVector loads{};
    loads[4] = 1.0f;
    run_mechanical_response(axis, loads);
    evaluate_criterion(axis);
    char expected[64];
    std::snprintf(expected, sizeof expected, "   %13.7E   0.0000000E+00    %2d     %s",
                  static_cast<double>(axis.load_factor), axis.failed_ply,
                  axis.failure_mode == FailureMode::fiber ? "FIBER " : axis.failure_mode == FailureMode::matrix ? "MATRIX" : "SHEAR ");
    // E13.7 of a positive value: "0.1234567E+02", the C form is "1.2345670E+01".
    const std::string point1 = run.records[13];
    // The first value is compared by its parsed value and its leading "0."; the text is compared
    // only from index 19 on. Zero prints as "0.0000000E+00" in both forms, so the second field can
    // be matched as text.
    EXPECT_EQ(field(point1, 4, 13), axis.load_factor);
    EXPECT_EQ(point1.substr(3, 2), "0.");
    EXPECT_EQ(point1.substr(19), std::string(expected).substr(19));
}

TEST(FailureEnvelope, EqualAxisFactorsTraceTheDiamondCorners) {
    // A cross-ply with equal strengths in tension and compression under Nxx
    // and Nyy fails at the same load F along all four half-axes.
    CarbonEpoxy material;
    // The first two and the next two entries are pairwise equal, which makes tension and
    // compression alike in both directions.
    material.strengths = {1500.0e6f, 1500.0e6f, 40.0e6f, 40.0e6f, 68.0e6f};
    AnalysisCase analysis = make_case({0, 90, 90, 0}, FailureCriterion::tsai_wu, material);
    analysis.envelope_first = 1;
    analysis.envelope_second = 2;
    const EnvelopeRun run = run_envelope(analysis, "envelope-diamond");
    ASSERT_EQ(run.records.size(), 2014u);
    // Tsai-Wu records carry no failure type: the header stops at FAILED / PLY and each point ends
    // after the two-character ply field, 38 characters.
    EXPECT_EQ(run.records[11], "                                   FAILED");
    EXPECT_EQ(run.records[12], "        Nxx             Nyy         PLY");
    for (std::size_t r = 13; r < run.records.size(); ++r) ASSERT_EQ(run.records[r].size(), 38u) << r + 1;

    const float f = field(run.records[13], 4, 13);
    ASSERT_GT(f, 1.0e4f);
    const struct {
        int point;
        float first, second;
    } corners[] = {{1, f, 0}, {501, 0, f}, {1001, -f, 0}, {1501, 0, -f}, {2001, f, 0}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.point);
        const std::string& record = run.records[static_cast<std::size_t>(13 + corner.point - 1)];
        EXPECT_NEAR(field(record, 4, 13), corner.first, 2.0e-3f * f);
        EXPECT_NEAR(field(record, 20, 13), corner.second, 2.0e-3f * f);
    }
    // Every point lies in the quadrant of its edge.
    for (int k = 2; k <= 2000; ++k) {
        const std::string& record = run.records[static_cast<std::size_t>(13 + k - 1)];
        const float x = field(record, 4, 13), y = field(record, 20, 13);
        // Points 2–500 lie in (+,+), 502–1000 in (-,+), 1002–1500 in (-,-) and 1502–2000 in (+,-).
        const bool first_positive = k < 501 || k > 1501;
        const bool second_positive = k < 1001;
        // At the corners one coordinate is near zero, so its sign may go either way.
        if (k == 501 || k == 1001 || k == 1501) continue;
        EXPECT_EQ(x >= 0, first_positive) << k;
        EXPECT_EQ(y >= 0, second_positive) << k;
    }
}

// Factor of one half-axis run on a fresh copy of the case.
float axis_factor(const AnalysisCase& entered, int resultant, float load) {
    // A copy, so the same three steps as an envelope's axis run leave the caller's case untouched;
    // load is +1 or -1 on the one resultant.
    AnalysisCase analysis = entered;
    compute_residual_stresses(analysis);
    LoadVector loads{};
    loads[resultant] = load;
    run_mechanical_response(analysis, loads);
    evaluate_criterion(analysis);
    return analysis.load_factor;
}

TEST(FailureEnvelope, MidEdgePointsAimAtTheMiddleOfEachDiamondEdge) {
    // An unbalanced [0/45]s under Nxx and Nxy, with unequal tensile and
    // compressive strengths: the four half-axis factors all differ, so each
    // edge must use its own steps and carry over the right one from the edge
    // before. After 250 steps of an edge the walk stands at the middle of that
    // edge, and point 251 of the edge points there.
    CarbonEpoxy material;
    material.strengths = {1500.0e6f, 1200.0e6f, 40.0e6f, 246.0e6f, 68.0e6f};
    AnalysisCase analysis = make_case({0, 45, 45, 0}, FailureCriterion::maximum_stress, material, 0.0f, -80.0f);
    analysis.envelope_first = 1;
    analysis.envelope_second = 3;
    const float first_plus = axis_factor(analysis, 1, 1.0f);
    const float first_minus = axis_factor(analysis, 1, -1.0f);
    const float second_plus = axis_factor(analysis, 3, 1.0f);
    const float second_minus = axis_factor(analysis, 3, -1.0f);
    // Ratios more than 5% from one make sure that using the wrong edge's factor would move the
    // mid-edge directions enough to fail.
    ASSERT_GT(std::fabs(first_plus / first_minus - 1.0f), 0.05f);
    ASSERT_GT(std::fabs(second_plus / second_minus - 1.0f), 0.05f);

    const EnvelopeRun run = run_envelope(analysis, "envelope-mid-edges");
    ASSERT_EQ(run.records.size(), 2014u);
    const struct {
        int point;
        float towards_first, towards_second;
    } middles[] = {{251, first_plus, second_plus},
                   {751, -first_minus, second_plus},
                   {1251, -first_minus, -second_minus},
                   {1751, first_plus, -second_minus}};
    for (const auto& middle : middles) {
        SCOPED_TRACE(middle.point);
        const std::string& record = run.records[static_cast<std::size_t>(13 + middle.point - 1)];
        const float first = field(record, 4, 13), second = field(record, 20, 13);
        EXPECT_GT(first * middle.towards_first, 0.0f);
        EXPECT_NEAR(second / first, middle.towards_second / middle.towards_first,
                    1.0e-4f * std::fabs(middle.towards_second / middle.towards_first));
    }
}

TEST(FailureEnvelope, ResidualFailureInAPointRunShowsAsAsterisks) {
    // One ply of unit thickness with fibers weak against the transverse
    // strength (Y > 2X): Tsai-Hill has no real root for stress ratios
    // s22 / s11 between about 1 and 99, which only diagonal directions of
    // Nxx and Nyy reach; the axis runs give the factors 10 and 100.
    CarbonEpoxy material;
    material.thickness = 1.0f;
    material.strengths = {10.0f, 10.0f, 100.0f, 100.0f, 1000.0f};
    // One 0-degree ply of thickness 1: Nxx loads the fiber direction against 10 and Nyy the
    // transverse direction against 100, which gives the axis factors 10 and 100.
    AnalysisCase analysis = make_case({0}, FailureCriterion::tsai_hill, material);
    analysis.envelope_first = 1;
    analysis.envelope_second = 2;
    const EnvelopeRun run = run_envelope(analysis, "envelope-asterisks");
    ASSERT_EQ(run.records.size(), 2014u);
    EXPECT_FLOAT_EQ(field(run.records[13], 4, 13), 10.0f);
    // Without a failure type the two-character ply field ends the record at index 36; "**" there
    // marks a point whose run failed before loading.
    EXPECT_EQ(run.records[13].substr(36), " 1");
    int asterisks = 0;
    for (std::size_t r = 13; r < run.records.size(); ++r) {
        if (run.records[r].substr(36) == "**") ++asterisks;
    }
    EXPECT_GT(asterisks, 0);
    // Point 251 aims at (5, 50), a stress ratio s22 / s11 of 10, inside the range with no real
    // root.
    EXPECT_EQ(run.records[13 + 250].substr(36), "**");
}

TEST(FailureEnvelope, ResidualFailureInAnAxisRunLeavesAnExistingFileUntouched) {
    for (int criterion = 1; criterion <= 3; ++criterion) {
        SCOPED_TRACE(criterion);
        const auto folder = make_scratch_folder("envelope-residual");
        write_file(folder / "Envelop.txt", "an earlier envelope\r\n");
        AnalysisCase analysis = residual_failure_case(static_cast<FailureCriterion>(criterion));
        analysis.envelope_first = 1;
        // Index 6 is Mxy. The residual failure shows in the first axis run, before any point, with
        // the same message as mode 1.
        analysis.envelope_second = 6;
        Streams s;
        EXPECT_EQ(generate_failure_envelope(analysis, s.console, folder), AnalysisEnding::pause);
        expect_residual_failure_message(s.out.str(), criterion);
        EXPECT_EQ(read_file(folder / "Envelop.txt"), "an earlier envelope\r\n");
    }
}

TEST(FailureEnvelope, FileThatCannotBeCreatedEndsWithAMessage) {
    const auto folder = make_scratch_folder("envelope-unwritable");
    // A directory in place of Envelop.txt makes the file impossible to create. The empty out shows
    // that the normal ending lines are not printed.
    std::filesystem::create_directory(folder / "Envelop.txt");
    AnalysisCase analysis = make_case({0, 90, 90, 0}, FailureCriterion::tsai_hill);
    analysis.envelope_first = 1;
    analysis.envelope_second = 2;
    Streams s;
    EXPECT_EQ(generate_failure_envelope(analysis, s.console, folder), AnalysisEnding::result_file_failed);
    EXPECT_NE(s.err.str().find("\"Envelop.txt\""), std::string::npos) << s.err.str();
    EXPECT_EQ(s.out.str(), "");
}

}  // namespace
}  // namespace velmora

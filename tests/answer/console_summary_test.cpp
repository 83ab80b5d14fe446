// The console lines that close an analysis, built from result values: the
// first-ply failure summary, the message of a residual failure, and the
// envelope's closing lines.

#include "criteria/maximum_stress.hpp"
#include "answer/console_summary.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using model::FailureCriterion;
using testing::split_records;

// Builds a failing result from only a ply, a factor and the failure loads; the other at_unit_loads
// values are the same for every test, and every other field stays value-initialised by the {}.
model::FirstPlyResult failed_at(int ply, float factor, const model::LoadVector& failure_loads) {
    model::FirstPlyResult result{};
    result.at_unit_loads = {model::CriterionResult::Outcome::ply_fails, factor, ply, 1, criteria::MaximumStress::MATRIX};
    result.failure_loads = failure_loads;
    return result;
}

// Runs the writer into a string stream so a test can compare its exact text, blank records and
// final newline included.
std::string summary_of(const model::FirstPlyResult& result) {
    std::ostringstream out;
    report::write_first_ply_summary(out, result);
    return out.str();
}

TEST(ReportConsoleSummary, FirstPlySummary) {
    // Unit Nxx on [0/90]s: transverse tension of ply 2 at 187139 N/m.
    const std::string expected =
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
    // The factor and the Nxx load of 187139 both print as 0.187E+06: the mantissa keeps three
    // digits, and 0.187139 rounds down to 0.187.
    EXPECT_EQ(summary_of(failed_at(2, 187139.0f, model::LoadVector{{187139.0f, 0, 0, 0, 0, 0}})), expected);
}

TEST(ReportConsoleSummary, FirstPlySummaryFields) {
    // The ply number twice in two columns, the factor to three digits, and
    // the six failure loads in one record, negative ones filling their field.
    const struct {
        const char* name;
        int ply;
        float factor;
        model::LoadVector loads;
        std::vector<std::string> records;  // records 3, 4, 6 and 10
    } cases[] = {
        {"one-digit ply, loads of both signs", 3, 123456.7f, {{246913.4f, -123456.7f, 0, 0, 0, 0}},
         {"  PLY NUMBER  3 IS PREDICTED TO FAIL IF UNIT", "  LOADS ARE INCREASED BY A FACTOR OF   0.123E+06",
          "  THAT IS, PLY  3 WILL FAIL IF LOADS ARE INCREASED",
          " 0.247E+06 -0.123E+06  0.000E+00  0.000E+00  0.000E+00  0.000E+00"}},
        {"two-digit ply, moments", 12, 250.0f, {{0, 0, 0, 250.0f, -0.5f, 25.0f}},
         {"  PLY NUMBER 12 IS PREDICTED TO FAIL IF UNIT", "  LOADS ARE INCREASED BY A FACTOR OF   0.250E+03",
          "  THAT IS, PLY 12 WILL FAIL IF LOADS ARE INCREASED",
          " 0.000E+00  0.000E+00  0.000E+00  0.250E+03 -0.500E+00  0.250E+02"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs the whole writer; SCOPED_TRACE adds the case name to any failure reported
        // in this iteration.
        const std::vector<std::string> records = split_records(summary_of(failed_at(c.ply, c.factor, c.loads)));
        // The record count does not change with the ply number or the loads, so the fixed indices
        // 2, 3, 5 and 9 pick records 3, 4, 6 and 10.
        ASSERT_EQ(records.size(), 15u);
        EXPECT_EQ(records[2], c.records[0]);
        EXPECT_EQ(records[3], c.records[1]);
        EXPECT_EQ(records[5], c.records[2]);
        // In the first case 246913.4 rounds up to 0.247E+06, while 123456.7 rounds down to
        // 0.123E+06 in both the factor and the loads.
        EXPECT_EQ(records[9], c.records[3]);
        // Six ten-column fields with one blank between them make 65 columns; a minus sign takes
        // the field's leading blank, so negative loads do not widen the record.
        EXPECT_EQ(records[9].size(), 65u);
    }
}

TEST(ReportConsoleSummary, ResidualFailureMessageForEachCriterion) {
    // Every criterion shares these eight records after its own heading, including the two empty
    // records that end the message.
    const std::vector<std::string> common_paragraph = {
        "   AND BASED ON THE MATERIAL PROPERTIES, STACKING SEQUENCE,",
        "   CHANGE IN TEMPERATURE, AND CHANGE IN MOISTURE CONTENT YOU",
        "   HAVE DEFINED, FIRST-PLY FAILURE IS PREDICTED BEFORE",
        "   APPLICATION OF ANY EXTERNAL LOADS",
        "",
        "   THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS FOR THIS PROBLEM",
        "",
        "",
    };
    const struct {
        FailureCriterion criterion;
        const char* heading;
    } cases[] = {
        {FailureCriterion::maximum_stress, "   ACCORDING TO THE MAXIMUM STRESS FAILURE CRITERION,"},
        {FailureCriterion::tsai_hill, "   ACCORDING TO THE TSAI-HILL FAILURE CRITERION,"},
        {FailureCriterion::tsai_wu, "   ACCORDING TO THE TSAI-WU FAILURE CRITERION,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        std::ostringstream out;
        report::write_residual_failure(out, c.criterion);
        // The banner, an empty record and the criterion's heading come first; comparing the whole
        // vector also catches any extra or missing record.
        std::vector<std::string> expected = {"                     ***SORRY!!***", "", c.heading};
        expected.insert(expected.end(), common_paragraph.begin(), common_paragraph.end());
        EXPECT_EQ(split_records(out.str()), expected);
    }
}

TEST(ReportConsoleSummary, EnvelopeClosingLines) {
    std::ostringstream out;
    report::write_envelope_done(out);
    // The exact text is compared: it opens with a newline, which gives an empty record before the
    // job line, and each record after it starts with a blank.
    EXPECT_EQ(out.str(),
              "\n JOB ENDED NORMALLY\n ANSWERS WRITTEN TO FILE \"Envelop.txt\"\n"
              " (PLOT THE RESULTS IN THIS FILE TO CREATE A FAILURE ENVELOPE)\n");
}

}  // namespace
}  // namespace velmora

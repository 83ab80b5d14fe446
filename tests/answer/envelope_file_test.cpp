// "Envelop.txt" record by record, built from envelope results: the heading
// of each criterion, the column titles with the chosen resultants, and the
// data records with their ply and failure type columns.

#include "criteria/maximum_stress.hpp"
#include "answer/envelope_file.hpp"
#include "support/case_builder.hpp"
#include "support/records.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using model::EnvelopePoint;
using model::EnvelopeResult;
using model::FailureCriterion;
using model::FailureMode;

// Thirteen records come before the data: the program title, two lines naming the criterion, two
// blank lines, four environment lines, two more blank lines and two column-title lines.
constexpr std::size_t HEADING_RECORDS = 13;

// Builds a four-ply case run as a failure envelope. first and second are resultant numbers: 1 to 6
// give Nxx, Nyy, Nxy, Mxx, Myy and Mxy, so (4, 1) titles the columns Mxx then Nxx.
model::AnalysisCase envelope_case(FailureCriterion criterion, int first, int second) {
    model::AnalysisCase analysis = testing::make_case({0, 90, 90, 0});
    // The heading echoes these values: stress-free 120, service 20 and moisture 0.25, with the
    // change in temperature worked out as 20 - 120 = -100.0.
    testing::set_environment(analysis, 120.0f, 20.0f, 0.25f);
    analysis.mode = model::AnalysisMode::failure_envelope;
    analysis.criterion = criterion;
    analysis.envelope = {first, second};
    return analysis;
}

// Writes the file into memory and cuts it at CRLF, so each element is one record without its line
// end.
std::vector<std::string> file_records(const model::AnalysisCase& analysis, const EnvelopeResult& envelope) {
    std::ostringstream out;
    report::write_envelope_file(out, analysis, envelope);
    return testing::split_records(out.str(), "\r\n");
}

// For each criterion the heading is checked record by record against the environment that
// envelope_case sets.
TEST(ReportEnvelopeFile, HeadingOfEachCriterion) {
    const struct {
        FailureCriterion criterion;
        const char* criterion_line;
        const char* first_title;
        const char* second_title;
    } cases[] = {
        {FailureCriterion::maximum_stress, "     MAXIMUM STRESS FAILURE CRITERION",
         "                                   FAILED  FAILURE", "        Mxx             Nxx         PLY    TYPE"},
        {FailureCriterion::tsai_hill, "      TSAI-HILL FAILURE CRITERION", "                                   FAILED",
         "        Mxx             Nxx         PLY"},
        {FailureCriterion::tsai_wu, "         TSAI-WU FAILURE CRITERION", "                                   FAILED",
         "        Mxx             Nxx         PLY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criterion_line);
        const std::vector<std::string> records = file_records(envelope_case(c.criterion, 4, 1), EnvelopeResult{});
        // A default EnvelopeResult still gives one data record per envelope point after the
        // heading.
        ASSERT_EQ(records.size(), HEADING_RECORDS + model::ENVELOPE_POINTS);
        const std::vector<std::string> heading(records.begin(), records.begin() + HEADING_RECORDS);
        // Only the criterion line and the two column titles change with the criterion; Tsai-Hill
        // and Tsai-Wu have no FAILURE TYPE column.
        EXPECT_EQ(heading, (std::vector<std::string>{
                               "          **PROGRAM VELMORA***",
                               " LAMINATE FAILURE PREDICTIONS BASED ON THE",
                               c.criterion_line,
                               "",
                               "",
                               "  STRESS-FREE TEMPERATURE =  120.0 DEGS",
                               "  SERVICE TEMPERATURE =   20.0 DEGS",
                               "  CHANGE IN TEMPERATURE = -100.0 DEGS",
                               "  CHANGE IN MOISTURE CONTENT = 0.25%",
                               "",
                               "",
                               c.first_title,
                               c.second_title,
                           }));
    }
}

TEST(ReportEnvelopeFile, ColumnTitlesNameTheChosenResultants) {
    const struct {
        int first, second;
        const char* title;
    } cases[] = {
        {1, 2, "        Nxx             Nyy         PLY"},
        {3, 6, "        Nxy             Mxy         PLY"},
        {5, 4, "        Myy             Mxx         PLY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<std::string> records =
            file_records(envelope_case(FailureCriterion::tsai_wu, c.first, c.second), EnvelopeResult{});
        ASSERT_GT(records.size(), HEADING_RECORDS);
        // The second column-title record is the last of the heading, and it names the resultants
        // in the order first, second.
        EXPECT_EQ(records[HEADING_RECORDS - 1], c.title);
    }
}

// Takes the fields in EnvelopePoint's order, except that the residual flag comes last here so that
// it can default to false.
EnvelopePoint point(float first, float second, int ply, FailureMode mode, bool residual_failure = false) {
    return {first, second, residual_failure, ply, mode};
}

TEST(ReportEnvelopeFile, MaximumStressRecordsCarryTheFailureType) {
    EnvelopeResult envelope{};
    // Point i is written as record HEADING_RECORDS + i - 1, so points[1] becomes records[13].
    envelope.points[1] = point(187139.0f, 0.0f, 2, criteria::MaximumStress::MATRIX);
    envelope.points[2] = point(-187139.0f, 2.5e-3f, 12, criteria::MaximumStress::FIBER);
    // A residual failure in a point run: the ply shows as "**", and without a
    // failure type of its own the point repeats the one written last.
    envelope.points[3] = point(1.0e20f, -1.0e20f, 1, FailureMode::none, true);
    envelope.points[4] = point(3.0f, -4.0f, 3, criteria::MaximumStress::SHEAR);
    // Points 5 to 2001 are left without a failure type: all carry "SHEAR ".
    const std::vector<std::string> records =
        file_records(envelope_case(FailureCriterion::maximum_stress, 4, 1), envelope);
    ASSERT_EQ(records.size(), HEADING_RECORDS + model::ENVELOPE_POINTS);

    // Each value is a 13-character E format with a leading 0., and a minus sign takes the place of
    // that 0., as in -.1871390E+06, so both numeric columns keep their width.
    EXPECT_EQ(records[13], "   0.1871390E+06   0.0000000E+00     2     MATRIX");
    EXPECT_EQ(records[14], "   -.1871390E+06   0.2500000E-02    12     FIBER ");
    // 1e20 shows as 0.1000000E+21, and the FIBER here is carried over from point 2.
    EXPECT_EQ(records[15], "   0.1000000E+21   -.1000000E+21    **     FIBER ");
    EXPECT_EQ(records[16], "   0.3000000E+01   -.4000000E+01     3     SHEAR ");
    // The last point is all zeros with ply 0, yet it still carries SHEAR from point 4.
    EXPECT_EQ(records.back(), "   0.0000000E+00   0.0000000E+00     0     SHEAR ");
    // Every maximum-stress record has this layout: 3 spaces, a 13-character value, 3 spaces, a
    // 13-character value, 4 spaces, a 2-character ply field, 5 spaces and a 6-character failure
    // type, 49 characters in all.
    for (std::size_t r = HEADING_RECORDS; r < records.size(); ++r) {
        const std::string& record = records[r];
        ASSERT_EQ(record.size(), 49u) << "record " << r + 1;
        EXPECT_EQ(record.substr(0, 3), "   ");
        EXPECT_EQ(record.substr(16, 3), "   ");
        EXPECT_EQ(record.substr(32, 4), "    ");
        EXPECT_EQ(record.substr(38, 5), "     ");
    }
}

TEST(ReportEnvelopeFile, FailureTypeColumnIsBlankUntilAPointNamesOne) {
    EnvelopeResult envelope{};
    envelope.points[2] = point(1.0f, 0.0f, 1, criteria::MaximumStress::FIBER);
    const std::vector<std::string> records =
        file_records(envelope_case(FailureCriterion::maximum_stress, 1, 2), envelope);
    ASSERT_EQ(records.size(), HEADING_RECORDS + model::ENVELOPE_POINTS);
    // points[1] names no mode, so its type field is six spaces and the record keeps its 49
    // characters; points[3] then repeats FIBER from points[2].
    EXPECT_EQ(records[13], "   0.0000000E+00   0.0000000E+00     0           ");
    EXPECT_EQ(records[14], "   0.1000000E+01   0.0000000E+00     1     FIBER ");
    EXPECT_EQ(records[15], "   0.0000000E+00   0.0000000E+00     0     FIBER ");
}

// For Tsai-Hill and Tsai-Wu each record stops at the ply field, 38 characters, and the failure
// mode given to points[1] never appears.
TEST(ReportEnvelopeFile, QuadraticCriteriaRecordsEndAfterThePly) {
    for (const FailureCriterion criterion : {FailureCriterion::tsai_hill, FailureCriterion::tsai_wu}) {
        SCOPED_TRACE(criterion.number);
        EnvelopeResult envelope{};
        // A failure mode, were one given, is not written.
        envelope.points[1] = point(10.0f, 0.0f, 1, criteria::MaximumStress::FIBER);
        envelope.points[251] = point(-1.0e20f, 1.0e20f, 1, FailureMode::none, true);
        const std::vector<std::string> records = file_records(envelope_case(criterion, 1, 2), envelope);
        ASSERT_EQ(records.size(), HEADING_RECORDS + model::ENVELOPE_POINTS);
        EXPECT_EQ(records[13], "   0.1000000E+02   0.0000000E+00     1");
        // points[251] lands in record 13 + 250, and its residual failure still shows the ply as
        // **.
        EXPECT_EQ(records[13 + 250], "   -.1000000E+21   0.1000000E+21    **");
        for (std::size_t r = HEADING_RECORDS; r < records.size(); ++r)
            ASSERT_EQ(records[r].size(), 38u) << "record " << r + 1;
    }
}

}  // namespace
}  // namespace velmora

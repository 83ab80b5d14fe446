// The envelope table: its header, the cells of points that fail, of
// directions that fail on the residual stresses alone and of criteria without
// an envelope, a round trip that keeps every float, and the strict reading
// that refuses anything but a whole, consistent table.

#include "criteria/maximum_stress.hpp"
#include "report/envelope_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using model::CriterionEnvelope;
using model::FailureCriterion;
using model::FailureMode;
using report::PointStatus;

// An envelope of made-up points: point k at (k + 0.1, -k / 3), ply 1 + k % 7,
// for a criterion that names modes its mode 1 + k % (its number of modes).
CriterionEnvelope made_up(FailureCriterion criterion) {
    // For example, point 1 is (1.1, -0.33333334) on ply 2. Maximum stress has three modes, so
    // point 1 gets mode 1 + 1 % 3 = 2 (MATRIX), point 2 gets 3 (SHEAR) and point 2001 gets 1
    // (FIBER).
    CriterionEnvelope envelope;
    envelope.criterion = criterion;
    for (int k = 1; k <= model::ENVELOPE_POINTS; ++k) {
        model::EnvelopePoint& p = envelope.envelope.points[k];
        p.first_value = static_cast<float>(k) + 0.1f;
        p.second_value = -static_cast<float>(k) / 3.0f;
        p.failed_ply = 1 + k % 7;
        const auto modes = static_cast<int>(criteria::row_of(criterion).modes().size());
        // A criterion that names no modes gets FailureMode::none.
        p.failure_mode = modes == 0 ? FailureMode::none : FailureMode{1 + k % modes};
    }
    return envelope;
}

// Only the criterion and the status are set. The points keep their defaults.
CriterionEnvelope without_envelope(FailureCriterion criterion, model::EnvelopeResult::Status status) {
    CriterionEnvelope envelope;
    envelope.criterion = criterion;
    envelope.envelope.status = status;
    return envelope;
}

// The default pair {1, 6} gives the columns Nxx and Mxy.
std::string table_text(const std::array<CriterionEnvelope, 3>& envelopes, model::ResultantPair pair = {1, 6}) {
    std::ostringstream out;
    report::write_envelope_table(out, report::envelope_table(pair, envelopes));
    return out.str();
}

// Splits at each CR LF. The tests pass it text whose lines all end in CR LF.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Tsai-Wu first makes it the chosen criterion.
std::array<CriterionEnvelope, 3> three_found() {
    return {made_up(FailureCriterion::tsai_wu), made_up(FailureCriterion::maximum_stress),
            made_up(FailureCriterion::tsai_hill)};
}

// Each group holds angle, the two resultants, ply, a mode column only for a criterion with modes
// (here only max_stress) and status. The resultant columns follow the pair's order, so {5, 3}
// names Myy before Nxy.
TEST(EnvelopeTable, HeaderNamesEveryColumnChosenCriterionFirst) {
    EXPECT_EQ(lines_of(table_text(three_found())).front(),
              "point,"
              "tsai_wu_angle,tsai_wu_Nxx,tsai_wu_Mxy,tsai_wu_ply,tsai_wu_status,"
              "max_stress_angle,max_stress_Nxx,max_stress_Mxy,max_stress_ply,max_stress_mode,max_stress_status,"
              "tsai_hill_angle,tsai_hill_Nxx,tsai_hill_Mxy,tsai_hill_ply,tsai_hill_status");
    const std::array<CriterionEnvelope, 3> max_first{made_up(FailureCriterion::maximum_stress),
                                                     made_up(FailureCriterion::tsai_hill),
                                                     made_up(FailureCriterion::tsai_wu)};
    EXPECT_EQ(lines_of(table_text(max_first, {5, 3})).front(),
              "point,"
              "max_stress_angle,max_stress_Myy,max_stress_Nxy,max_stress_ply,max_stress_mode,max_stress_status,"
              "tsai_hill_angle,tsai_hill_Myy,tsai_hill_Nxy,tsai_hill_ply,tsai_hill_status,"
              "tsai_wu_angle,tsai_wu_Myy,tsai_wu_Nxy,tsai_wu_ply,tsai_wu_status");
}

// A table holds the criteria its run computed: any of those the program
// knows, one or more, in any order, reads back as written.
TEST(EnvelopeTable, ReadsTheCriteriaATableHoldsWhicheverTheyAre) {
    // The criteria are looked up by key and dereferenced directly, so both names must be known.
    const FailureCriterion puck = *criteria::criterion_named("puck");
    const FailureCriterion hoffman = *criteria::criterion_named("hoffman");
    const std::vector<std::vector<CriterionEnvelope>> tables = {
        {made_up(FailureCriterion::tsai_wu)},
        {made_up(puck), made_up(FailureCriterion::maximum_stress)},
        {without_envelope(hoffman, model::EnvelopeResult::Status::unanalysable), made_up(puck)},
    };
    // Tables of one or two groups, one of them led by a criterion without an envelope. Each must
    // read back with its groups in written order.
    for (const std::vector<CriterionEnvelope>& envelopes : tables) {
        SCOPED_TRACE(envelopes.front().criterion.number);
        std::ostringstream out;
        report::write_envelope_table(out, report::envelope_table({1, 2}, envelopes));
        std::istringstream in(out.str());
        const report::EnvelopeTable table = report::read_envelope_table(in);
        ASSERT_EQ(table.criteria.size(), envelopes.size());
        for (std::size_t g = 0; g < envelopes.size(); ++g) {
            EXPECT_EQ(table.criteria[g].criterion, envelopes[g].criterion);
            EXPECT_NE(table.of(envelopes[g].criterion), nullptr);
            for (int k = 1; k <= model::ENVELOPE_POINTS; ++k) {
                const report::TablePoint& point = table.criteria[g].points[static_cast<std::size_t>(k - 1)];
                // Only failing points carry a mode to compare.
                if (point.status != PointStatus::fails) continue;
                ASSERT_EQ(point.mode, envelopes[g].envelope.points[k].failure_mode) << k;
            }
        }
        // Tsai-Hill is in none of these tables, so of finds no group.
        EXPECT_EQ(table.of(FailureCriterion::tsai_hill), nullptr);
    }
    // Puck's modes are written as their keys in capitals.
    std::ostringstream out;
    report::write_envelope_table(out, report::envelope_table({1, 2}, std::vector{made_up(puck)}));
    // Point 1 of the made-up Puck envelope: angle 343.1416, ply 2, mode 2.
    EXPECT_EQ(lines_of(out.str())[1], "1,343.1416,1.1,-0.33333334,2,FIBER_COMPRESSION,fails");
    // A header of no group at all is not a table.
    std::istringstream none("point\r\n1\r\n");
    // The header names only the point column.
    EXPECT_THROW(report::read_envelope_table(none), report::TableError);
}

TEST(EnvelopeTable, RowsHoldShortestRealsAndMarkWhatHasNoFailureLoad) {
    std::array<CriterionEnvelope, 3> envelopes{
        made_up(FailureCriterion::maximum_stress),
        without_envelope(FailureCriterion::tsai_hill, model::EnvelopeResult::Status::residual_failure),
        without_envelope(FailureCriterion::tsai_wu, model::EnvelopeResult::Status::unanalysable)};
    // A direction whose residual stresses alone fail a ply, after a smaller
    // factor had been found on an earlier face: its values are no failure load.
    model::EnvelopePoint& residual = envelopes[0].envelope.points[3];
    // Point 3 keeps its values in the envelope, but the table writes only its angle, 342.1213, and
    // the status residual.
    residual.residual_failure = true;
    residual.failure_mode = FailureMode::none;
    // One that fails before any load: at the origin, without a direction.
    model::EnvelopePoint& unloaded = envelopes[0].envelope.points[4];
    // At the origin there is no direction, so row 4 leaves the angle cell empty as well.
    unloaded = {0.0f, -0.0f, true, 1, FailureMode::none};
    // Zero loads are written without a sign.
    envelopes[0].envelope.points[5].second_value = -0.0f;

    const std::vector<std::string> lines = lines_of(table_text(envelopes));
    // One header line and one line per point.
    ASSERT_EQ(lines.size(), 1u + model::ENVELOPE_POINTS);
    // The angle is the direction of the point: atan(0.30303) = 16.8584 degrees below the first axis.
    EXPECT_EQ(lines[1], "1,343.1416,1.1,-0.33333334,2,MATRIX,fails,,,,,residual,,,,,unanalysable");
    // Point 2 is (2.1, -0.6666667). atan(0.31746) = 17.61 degrees below the axis, giving
    // 342.38742. The ply is 1 + 2 % 7 = 3.
    EXPECT_EQ(lines[2], "2,342.38742,2.1,-0.6666667,3,SHEAR,fails,,,,,residual,,,,,unanalysable");
    // Point 3 also shows that a group without an envelope writes its status with empty cells on
    // every row.
    EXPECT_EQ(lines[3], "3,342.1213,,,,,residual,,,,,residual,,,,,unanalysable");
    EXPECT_EQ(lines[4], "4,,,,,,residual,,,,,residual,,,,,unanalysable");
    EXPECT_EQ(lines[5], "5,0,5.1,0,6,SHEAR,fails,,,,,residual,,,,,unanalysable");
    // Point 2001 is (2001.1, -667), since 2001 / 3 is exactly 667. The ply is 1 + 2001 % 7 = 7.
    EXPECT_EQ(lines[2001], "2001,341.56592,2001.1,-667,7,FIBER,fails,,,,,residual,,,,,unanalysable");
    // Nothing a spreadsheet would take for anything but plain cells.
    const std::string text = table_text(envelopes);
    // No quote, blank, semicolon or tab anywhere, and the text ends with CR LF.
    EXPECT_EQ(text.find_first_of("\" ;\t"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(EnvelopeTable, ReadsBackEveryValueAndMark) {
    std::array<CriterionEnvelope, 3> envelopes{
        made_up(FailureCriterion::tsai_hill), made_up(FailureCriterion::maximum_stress),
        without_envelope(FailureCriterion::tsai_wu, model::EnvelopeResult::Status::residual_failure)};
    envelopes[0].envelope.points[7].residual_failure = true;
    // The largest finite float, and a value that rounds to the smallest positive subnormal. Exact
    // equality below shows that both extremes survive the text.
    envelopes[0].envelope.points[8].first_value = 3.4028235e38f;
    envelopes[0].envelope.points[9].second_value = 1.0e-45f;
    // The pair {2, 1} must read back in that order.
    std::istringstream in(table_text(envelopes, {2, 1}));
    const report::EnvelopeTable table = report::read_envelope_table(in);

    EXPECT_EQ(table.resultants.first, 2);
    EXPECT_EQ(table.resultants.second, 1);
    // The chosen criterion is the first group.
    EXPECT_EQ(table.chosen(), FailureCriterion::tsai_hill);
    for (std::size_t g = 0; g < 2; ++g) {
        const report::TableCriterion& read = table.criteria[g];
        ASSERT_EQ(read.criterion, envelopes[g].criterion);
        ASSERT_EQ(read.points.size(), static_cast<std::size_t>(model::ENVELOPE_POINTS));
        for (int k = 1; k <= model::ENVELOPE_POINTS; ++k) {
            const model::EnvelopePoint& written = envelopes[g].envelope.points[k];
            const report::TablePoint& point = read.points[static_cast<std::size_t>(k - 1)];
            // The angle is the direction of the point from the origin.
            ASSERT_TRUE(point.has_angle);
            double direction = std::atan2(static_cast<double>(written.second_value),
                                          static_cast<double>(written.first_value)) * 180.0 / 3.141592653589793;
            // atan2 gives -180 to 180 degrees, and the table writes 0 to 360.
            if (direction < 0.0) direction += 360.0;
            // The angle is written with fewer digits than the loads, hence a tolerance rather than
            // equality.
            ASSERT_NEAR(point.angle, direction, 1e-4) << k;
            if (written.residual_failure) {
                ASSERT_EQ(point.status, PointStatus::residual) << k;
                continue;
            }
            ASSERT_EQ(point.status, PointStatus::fails) << k;
            ASSERT_EQ(point.first, written.first_value) << k;
            ASSERT_EQ(point.second, written.second_value) << k;
            ASSERT_EQ(point.ply, written.failed_ply) << k;
            ASSERT_EQ(point.mode, written.failure_mode) << k;
        }
    }
    // Point 7 sits at index 6 of the 0-based points.
    EXPECT_EQ(table.criteria[0].points[6].status, PointStatus::residual);
    EXPECT_TRUE(table.criteria[0].has_failure_loads());
    // The Tsai-Wu group has the status residual_failure, so it has neither failure loads nor
    // angles.
    const report::TableCriterion& none = *table.of(FailureCriterion::tsai_wu);
    EXPECT_FALSE(none.has_failure_loads());
    EXPECT_FALSE(none.points.front().has_angle);

    // What is read back is the table the run wrote, cell for cell.
    const report::EnvelopeTable written = report::envelope_table({2, 1}, envelopes);
    for (std::size_t g = 0; g < written.criteria.size(); ++g) {
        for (std::size_t k = 0; k < written.criteria[g].points.size(); ++k) {
            const report::TablePoint& a = written.criteria[g].points[k];
            const report::TablePoint& b = table.criteria[g].points[k];
            ASSERT_TRUE(a.status == b.status && a.has_angle == b.has_angle && a.angle == b.angle &&
                        a.first == b.first && a.second == b.second && a.ply == b.ply && a.mode == b.mode)
                << "group " << g << ", point " << k + 1;
        }
    }
}

// A table's text with one line replaced (line 1 is the header).
std::string with_line(const std::string& text, std::size_t number, const std::string& line) {
    // number is 1-based, and at throws for a line the text lacks. Every line, the last included,
    // is rejoined with CR LF.
    std::vector<std::string> lines = lines_of(text);
    lines.at(number - 1) = line;
    std::string joined;
    for (const std::string& l : lines) joined += l + "\r\n";
    return joined;
}

// n commas give n + 1 cells, and empty cells are kept: "a,,b" gives "a", "" and "b".
std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string joined(const std::vector<std::string>& cells) {
    std::string line;
    // Puts cells back together with commas, the inverse of cells_of.
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i == 0 ? "" : ",") + cells[i];
    return line;
}

// The cells of `line` with some replaced: {index, new text}.
std::string changed(const std::string& line, std::initializer_list<std::pair<std::size_t, std::string>> changes) {
    // at throws for an index beyond the row's cells.
    std::vector<std::string> cells = cells_of(line);
    for (const auto& [index, text] : changes) cells.at(index) = text;
    return joined(cells);
}

TEST(EnvelopeTable, RefusesWhatIsNotAWholeConsistentTable) {
    std::array<CriterionEnvelope, 3> envelopes{
        made_up(FailureCriterion::maximum_stress), made_up(FailureCriterion::tsai_hill),
        without_envelope(FailureCriterion::tsai_wu, model::EnvelopeResult::Status::unanalysable)};
    const std::string good = table_text(envelopes);
    const std::vector<std::string> lines = lines_of(good);
    const std::string header = lines[0];
    // Row of point 5, cells: 0 point; 1-6 maximum stress angle, Nxx, Mxy,
    // ply, mode, status; 7-11 Tsai-Hill; 12-16 Tsai-Wu.
    const std::string row = lines[5];
    // One cell fewer than the 17 the header names.
    std::vector<std::string> shorter = cells_of(row);
    shorter.pop_back();
    // Keeps the text through the CR LF that ends point 2000's row, so only the last point is
    // missing.
    std::string truncated = good.substr(0, good.find("\r\n2001,") + 2);

    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty file", "", "the file is empty"},
        {"the fixed-layout file", "          **PROGRAM VELMORA***\r\n", "line 1 does not name the columns"},
        {"another header", "x,y\r\n1,2\r\n", "line 1 does not name the columns"},
        {"unknown criterion", with_line(good, 1, changed(header, {{12, "buckling_angle"}})), "line 1"},
        {"a criterion twice",
         with_line(good, 1, changed(header, {{12, "tsai_hill_angle"}, {13, "tsai_hill_Nxx"}, {14, "tsai_hill_Mxy"},
                                             {15, "tsai_hill_ply"}, {16, "tsai_hill_status"}})),
         "line 1"},
        {"groups of other resultants", with_line(good, 1, changed(header, {{9, "tsai_hill_Nyy"}})), "line 1"},
        {"one resultant twice", with_line(good, 1, changed(header, {{3, "max_stress_Nxx"}})), "line 1"},
        {"a column more", with_line(good, 1, header + ",note"), "line 1"},
        {"a point missing", truncated, "the table ends after 2000 of its 2001 points"},
        {"a point more", good + changed(row, {{0, "2002"}}) + "\r\n", "line 2003: more than 2001 points"},
        {"points out of order", with_line(good, 6, changed(row, {{0, "6"}})),
         "line 6: the point number is \"6\", not 5"},
        {"a cell missing", with_line(good, 6, joined(shorter)), "line 6: holds 16 cells, the header names 17"},
        {"a value that is not a number", with_line(good, 6, changed(row, {{3, "abc"}})),
         "line 6: max_stress_Mxy is \"abc\", not a finite number"},
        {"an infinite value", with_line(good, 6, changed(row, {{2, "inf"}})),
         "line 6: max_stress_Nxx is \"inf\", not a finite number"},
        {"a number and more", with_line(good, 6, changed(row, {{8, "5.1x"}})),
         "line 6: tsai_hill_Nxx is \"5.1x\", not a finite number"},
        {"an angle beyond a turn", with_line(good, 6, changed(row, {{1, "361"}})),
         "line 6: max_stress_angle \"361\" is not a direction"},
        {"a ply out of range", with_line(good, 6, changed(row, {{4, "61"}})),
         "line 6: max_stress_ply is \"61\", not a ply number from 1 to 60"},
        {"a ply that is no integer", with_line(good, 6, changed(row, {{10, "2.5"}})),
         "line 6: tsai_hill_ply is \"2.5\""},
        {"an unknown failure mode", with_line(good, 6, changed(row, {{5, "BUCKLE"}})),
         "line 6: max_stress_mode is \"BUCKLE\", not FIBER, MATRIX or SHEAR"},
        {"an unknown status", with_line(good, 6, changed(row, {{6, "broken"}})),
         "line 6: max_stress_status is \"broken\""},
        {"a residual point with failure loads", with_line(good, 6, changed(row, {{6, "residual"}})),
         "line 6: a point of status residual of max_stress holds failure loads"},
        {"a failing point without values", with_line(good, 6, changed(row, {{2, ""}, {3, ""}, {4, ""}, {5, ""}})),
         "line 6: max_stress_Nxx is \"\", not a finite number"},
        {"an unanalysable point with an angle", with_line(good, 6, changed(row, {{12, "3"}})),
         "line 6: an unanalysable point of tsai_wu holds an angle"},
        {"only some points unanalysable", with_line(good, 6, changed(row, {{16, "residual"}})),
         "the tsai_wu columns mark only some points unanalysable"},
        {"a line without end", std::string(5000, '7'), "line 1 is longer than 4096 characters"},
    };
    // Each text must raise TableError of kind unusable_input with the given text in its message. A
    // read that returns is a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        try {
            (void)report::read_envelope_table(in);
            ADD_FAILURE() << "read without complaint";
        } catch (const report::TableError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_EQ(error.kind(), model::ErrorKind::unusable_input);
        }
    }
}

TEST(EnvelopeTable, AcceptsLineFeedsAndAByteOrderMark) {
    // As an editor may save it: LF line ends, a byte-order mark, no end on the last line.
    std::string text = table_text(three_found());
    std::string unix_text;
    for (const char c : text)
        if (c != '\r') unix_text += c;
    // After the CRs are dropped, removing the final LF leaves the last line without an end.
    unix_text.pop_back();
    // A byte-order mark in front of the text.
    std::istringstream in("\xEF\xBB\xBF" + unix_text);
    const report::EnvelopeTable table = report::read_envelope_table(in);
    EXPECT_EQ(table.chosen(), FailureCriterion::tsai_wu);
    // Group 2 is Tsai-Hill, and its last point, 2001, has ply 1 + 2001 % 7 = 7.
    EXPECT_EQ(table.criteria[2].points.back().ply, 1 + 2001 % 7);
}

}  // namespace
}  // namespace velmora

/*
 * Converts criterion envelopes to and from a CSV table with one row per envelope point and one
 * column group per criterion. To write, envelope_table builds the table through table_criterion
 * and table_point, and write_envelope_table or write_envelope_rows then fills each group's cells
 * with a GroupWriter. To read, read_line and read_header parse the header and a RowReader parses
 * each row, followed by checks on the point count and on unanalysable points. The header and the
 * groups share one field list, group_fields, so the columns written and the columns expected on
 * reading come from one place. Each criterion holds exactly ENVELOPE_POINTS points, and both
 * directions throw otherwise.
 */
#include "report/envelope_table.hpp"

#include "model/limits.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace velmora::report {

using model::FailureCriterion;
using model::FailureMode;

namespace {

// criterion_cells searches these in order; the status words differ, so at most one matches.
constexpr PointStatus ALL_STATUSES[] = {PointStatus::fails, PointStatus::residual, PointStatus::unanalysable};

// A table line is at most a few hundred characters, a hundred or so for each
// criterion; anything much longer is not one, and is not read to its end.
constexpr std::size_t MAX_LINE = 4096;

bool has_mode_column(FailureCriterion criterion) { return !criteria::row_of(criterion).modes().empty(); }

std::string_view criterion_key(FailureCriterion criterion) { return criteria::row_of(criterion).column_key; }

// The field names of one criterion's group, without the key.
std::vector<std::string> group_fields(FailureCriterion criterion, const model::ResultantPair& resultants) {
    // A criterion with modes gets angle, <first>, <second>, ply, mode and status, six fields; one
    // without modes gets five. Each field is written as "<key>_<field>".
    std::vector<std::string> fields{"angle", std::string(model::RESULTANT_NAMES[resultants.first]),
                                    std::string(model::RESULTANT_NAMES[resultants.second]), "ply"};
    if (has_mode_column(criterion)) fields.emplace_back("mode");
    fields.emplace_back("status");
    return fields;
}

// --- writing --------------------------------------------------------------------

// The direction of a point's loads, degrees from the first resultant's
// positive half-axis towards the second's, 0 to 360: the failure loads are
// the factor times the loads, so they lie along it. A point at the origin
// (failure before any load) shows no direction.
std::optional<float> direction_of(const model::EnvelopePoint& point) {
    if (point.first_value == 0.0f && point.second_value == 0.0f) return std::nullopt;
    // Infinite or NaN loads give no direction, so table_point leaves their angle cell empty.
    if (!std::isfinite(point.first_value) || !std::isfinite(point.second_value)) return std::nullopt;
    double degrees = std::atan2(static_cast<double>(point.second_value), static_cast<double>(point.first_value)) *
                     180.0 / std::numbers::pi;
    // atan2 gives −180 to 180 degrees; adding 360 to negative results maps, for example, the point
    // (0, −1) from −90 to 270.
    if (degrees < 0.0) degrees += 360.0;
    return static_cast<float>(degrees);
}

// A point of a found envelope. A direction whose residual stresses alone fail
// a ply has no failure load: its cells stay empty rather than show the origin
// (or whatever smaller factor was found before the failing face) as one.
TablePoint table_point(const model::EnvelopePoint& point) {
    TablePoint cells;
    if (const std::optional<float> angle = direction_of(point)) {
        cells.has_angle = true;
        cells.angle = *angle;
    }
    // A non-finite load is written as residual rather than fails, so a row with status fails holds
    // only finite loads, which reading requires.
    const bool fails =
        !point.residual_failure && std::isfinite(point.first_value) && std::isfinite(point.second_value);
    // A residual point keeps its angle when it has one; reading allows an angle on residual points
    // but not on unanalysable ones.
    cells.status = fails ? PointStatus::fails : PointStatus::residual;
    if (fails) {
        cells.first = point.first_value;
        cells.second = point.second_value;
        cells.ply = point.failed_ply;
        cells.mode = point.failure_mode;
    }
    return cells;
}

TableCriterion table_criterion(const model::CriterionEnvelope& envelope) {
    TableCriterion columns{envelope.criterion, {}};
    columns.points.reserve(model::ENVELOPE_POINTS);
    using Status = model::EnvelopeResult::Status;
    switch (envelope.envelope.status) {
    case Status::found:
        // The points are copied as they come, in any number; write_envelope_rows rejects any count
        // other than ENVELOPE_POINTS.
        for (const model::EnvelopePoint& point : envelope.envelope.points) columns.points.push_back(table_point(point));
        break;
    case Status::residual_failure:
    case Status::unanalysable: {
        // No directions at all: only the status says why.
        TablePoint none;
        none.status = envelope.envelope.status == Status::residual_failure ? PointStatus::residual
                                                                           : PointStatus::unanalysable;
        // Every point is a copy of `none`: no angle, empty cells, and only the status set.
        columns.points.assign(model::ENVELOPE_POINTS, none);
        break;
    }
    }
    return columns;
}

// The word of a mode in the table: its key in capitals.
std::string table_word(const criteria::ModeRow& mode) {
    std::string word(mode.key);
    // Only ASCII a to z change case; every other byte passes through unchanged.
    for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return word;
}

// One criterion's columns as the rows write them: its row, and the words of
// its modes.
struct GroupWriter {
    const criteria::CriterionRow* row;
    std::vector<std::string> mode_words;

    // The criterion's row and its mode words are looked up once per group rather than once per
    // row.
    GroupWriter(FailureCriterion criterion, ModeWords words) : row(&criteria::row_of(criterion)) {
        for (const criteria::ModeRow& mode : row->modes())
            mode_words.push_back(words == ModeWords::capitals ? table_word(mode) : std::string(mode.key));
    }

    void write(CsvRows& csv, const TablePoint& point) const {
        const bool mode_column = !row->modes().empty();
        if (point.has_angle) csv.real(point.angle); else csv.empty();
        if (point.status == PointStatus::fails) {
            csv.real(point.first);
            csv.real(point.second);
            csv.integer(point.ply);
            if (mode_column) {
                // Mode numbers are 1-based indices into mode_words; 0, or a number past the end of
                // the list, writes an empty mode cell.
                const bool named = point.mode.number >= 1 &&
                                   static_cast<std::size_t>(point.mode.number) <= mode_words.size();
                if (named) csv.text(mode_words[static_cast<std::size_t>(point.mode.number - 1)]); else csv.empty();
            }
        } else {
            // Three or four empty cells take the places of first, second, ply and the mode column
            // when there is one, so the status stays in its own column.
            for (int cell = mode_column ? 4 : 3; cell > 0; --cell) csv.empty();
        }
        csv.text(status_word(point.status));
    }
};

// --- reading --------------------------------------------------------------------

std::string quoted(std::string_view text) {
    // Messages show at most 60 characters, with control bytes replaced by '?'; a 70-character cell
    // shows its first 60 characters followed by "...".
    constexpr std::size_t SHOWN = 60;
    std::string shown;
    for (const char c : text.substr(0, SHOWN)) {
        const auto code = static_cast<unsigned char>(c);
        shown += code < 0x20 || code == 0x7f ? '?' : c;
    }
    return '"' + shown + (text.size() > SHOWN ? "...\"" : "\"");
}

std::vector<std::string_view> split_cells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        // No quoting is recognised, so every comma separates cells: "a,,b" gives three cells with
        // an empty middle one, and an empty line gives one empty cell.
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Reads one line without its end (LF or CR LF); false at the end of the text.
bool read_line(std::istream& in, std::string& line, int number) {
    line.clear();
    char c = '\0';
    bool any = false;
    // `any` becomes true once a byte is read, so a last line without LF is still returned, and a
    // text ending in LF yields no extra empty line.
    while (in.get(c)) {
        any = true;
        if (c == '\n') break;
        // The length is checked before the append: 4096 characters pass, and the 4097th throws
        // without reading further.
        if (line.size() == MAX_LINE)
            throw TableError("line " + std::to_string(number) + " is longer than " + std::to_string(MAX_LINE) +
                             " characters");
        line += c;
    }
    // Only a CR directly before the LF is dropped; a CR anywhere else stays in the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

std::optional<float> real_of(std::string_view cell) {
    float value = 0.0f;
    const char* end = cell.data() + cell.size();
    const std::from_chars_result result = std::from_chars(cell.data(), end, value);
    // from_chars must consume the whole cell, so spaces and a leading '+' are refused; infinities
    // and NaN, which from_chars can parse, are refused as well.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> integer_of(std::string_view cell) {
    int value = 0;
    const char* end = cell.data() + cell.size();
    const std::from_chars_result result = std::from_chars(cell.data(), end, value);
    // An out-of-range number fails through ec, just as text that is not a number does.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// The header: "point", then one group or more, each naming another criterion
// and the same two different resultants.
struct Header {
    model::ResultantPair resultants;
    std::vector<FailureCriterion> order;
    std::size_t columns = 0;
};

std::optional<int> resultant_named(std::string_view name) {
    // Only indices 1 to 6 are searched; an unknown name gives none.
    for (int r = 1; r <= 6; ++r)
        if (model::RESULTANT_NAMES[r] == name) return r;
    return std::nullopt;
}

std::optional<FailureCriterion> criterion_of_angle_column(std::string_view cell) {
    for (const criteria::CriterionRow& row : criteria::CRITERIA)
        if (cell == std::string(row.column_key) + "_angle") return row.criterion;
    return std::nullopt;
}

Header read_header(std::string_view line) {
    const std::vector<std::string_view> cells = split_cells(line);
    const TableError not_a_table("line 1 does not name the columns of an envelope table: " + quoted(line));
    // At least four cells are needed: "point", then the first group's angle column and its two
    // value columns, from which the resultants are read.
    if (cells.size() < 4 || cells[0] != "point") throw not_a_table;
    // The resultants come from the first group's value columns, "<key>_<name>".
    const std::optional<FailureCriterion> first_criterion = criterion_of_angle_column(cells[1]);
    if (!first_criterion) throw not_a_table;
    const std::string prefix = std::string(criterion_key(*first_criterion)) + "_";
    std::optional<int> first, second;
    // With key k, a cell "k_<name>" yields the index of <name>; a different prefix or an unknown
    // name leaves it empty.
    if (cells[2].starts_with(prefix)) first = resultant_named(cells[2].substr(prefix.size()));
    if (cells[3].starts_with(prefix)) second = resultant_named(cells[3].substr(prefix.size()));
    if (!first || !second || *first == *second) throw not_a_table;

    Header header;
    header.resultants = {*first, *second};
    // The loop starts again at column 1, so the first group is checked field by field like every
    // other group.
    std::size_t column = 1;
    while (column < cells.size()) {
        const std::optional<FailureCriterion> criterion = criterion_of_angle_column(cells[column]);
        if (!criterion) throw not_a_table;
        // A criterion named twice is refused, so EnvelopeTable::of finds at most one group per
        // criterion.
        if (std::find(header.order.begin(), header.order.end(), *criterion) != header.order.end())
            throw not_a_table;
        header.order.push_back(*criterion);
        for (const std::string& field : group_fields(*criterion, header.resultants)) {
            if (column >= cells.size() || cells[column] != std::string(criterion_key(*criterion)) + "_" + field)
                throw not_a_table;
            ++column;
        }
    }
    // The total column count, which every data row must then match.
    header.columns = column;
    return header;
}

class RowReader {
public:
    // Keeps a reference to `cells`, so the vector must outlive the reader.
    RowReader(const std::vector<std::string_view>& cells, int line, const model::ResultantPair& resultants)
        : cells_(cells), line_(line), resultants_(resultants) {}

    TablePoint criterion_cells(FailureCriterion criterion, std::size_t& column) const {
        const std::string key(criterion_key(criterion));
        // Cells are indexed without bounds checks; read_envelope_table compares the row's cell
        // count with the header first. `column` advances by one group on each call, so groups are
        // read in header order.
        const std::string_view angle = cells_[column];
        const std::string_view first = cells_[column + 1];
        const std::string_view second = cells_[column + 2];
        const std::string_view ply = cells_[column + 3];
        const bool mode_column = has_mode_column(criterion);
        const std::string_view mode = mode_column ? cells_[column + 4] : std::string_view();
        const std::string_view status = cells_[column + (mode_column ? 5 : 4)];
        column += mode_column ? 6 : 5;

        TablePoint point;
        bool known_status = false;
        for (const PointStatus s : ALL_STATUSES) {
            if (status == status_word(s)) {
                point.status = s;
                known_status = true;
            }
        }
        if (!known_status) fail(key + "_status is " + quoted(status) + ", not fails, residual or unanalysable");

        if (!angle.empty()) {
            point.angle = real(angle, key + "_angle");
            point.has_angle = true;
            // Both 0 and 360 degrees are accepted.
            if (point.angle < 0.0f || point.angle > 360.0f)
                fail(key + "_angle " + quoted(angle) + " is not a direction from 0 to 360 degrees");
        }
        switch (point.status) {
        case PointStatus::fails:
            point.first = real(first, key + "_" + std::string(model::RESULTANT_NAMES[resultants_.first]));
            point.second = real(second, key + "_" + std::string(model::RESULTANT_NAMES[resultants_.second]));
            point.ply = ply_number(ply, key + "_ply");
            if (mode_column) {
                const std::span<const criteria::ModeRow> modes = criteria::row_of(criterion).modes();
                bool known_mode = false;
                std::string words;
                for (std::size_t m = 0; m < modes.size(); ++m) {
                    const std::string word = table_word(modes[m]);
                    if (mode == word) {
                        // Stored 1-based, the same numbering GroupWriter::write uses to turn the
                        // number back into a word.
                        point.mode = model::FailureMode{static_cast<std::int32_t>(m + 1)};
                        known_mode = true;
                    }
                    // The list in the message reads "A", "A or B", or "A, B or C" for one, two or
                    // three modes.
                    words += m == 0 ? "" : m + 1 == modes.size() ? " or " : ", ";
                    words += word;
                }
                if (!known_mode) fail(key + "_mode is " + quoted(mode) + ", not " + words);
            }
            break;
        case PointStatus::residual:
        case PointStatus::unanalysable:
            // A residual or unanalysable point may hold no loads, no ply and no mode.
            if (!first.empty() || !second.empty() || !ply.empty() || !mode.empty())
                fail("a point of status " + std::string(status) + " of " + key + " holds failure loads");
            // A residual point may keep its direction, as table_point writes it, but an
            // unanalysable point must not have one.
            if (point.status == PointStatus::unanalysable && point.has_angle)
                fail("an unanalysable point of " + key + " holds an angle");
            break;
        }
        return point;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw TableError("line " + std::to_string(line_) + ": " + what);
    }

private:
    float real(std::string_view cell, const std::string& what) const {
        const std::optional<float> value = real_of(cell);
        if (!value) fail(what + " is " + quoted(cell) + ", not a finite number");
        return *value;
    }

    int ply_number(std::string_view cell, const std::string& what) const {
        const std::optional<int> value = integer_of(cell);
        if (!value || *value < 1 || *value > model::MAX_PLIES)
            fail(what + " is " + quoted(cell) + ", not a ply number from 1 to " + std::to_string(model::MAX_PLIES));
        return *value;
    }

    const std::vector<std::string_view>& cells_;
    int line_;
    model::ResultantPair resultants_;
};

}  // namespace

std::string_view status_word(PointStatus status) {
    switch (status) {
    case PointStatus::fails: return "fails";
    case PointStatus::residual: return "residual";
    case PointStatus::unanalysable: return "unanalysable";
    }
    // Reached only for a value outside the three statuses.
    return "";
}

EnvelopeTable envelope_table(const model::ResultantPair& resultants,
                             std::span<const model::CriterionEnvelope> envelopes) {
    EnvelopeTable table;
    table.resultants = resultants;
    table.criteria.reserve(envelopes.size());
    // One group per envelope, in span order; this order becomes the group order of the header.
    for (const model::CriterionEnvelope& envelope : envelopes) table.criteria.push_back(table_criterion(envelope));
    return table;
}

std::vector<std::string> envelope_table_columns(const EnvelopeTable& table) {
    std::vector<model::FailureCriterion> criteria;
    for (const TableCriterion& criterion : table.criteria) criteria.push_back(criterion.criterion);
    return envelope_table_columns(table.resultants, criteria);
}

std::vector<std::string> envelope_table_columns(const model::ResultantPair& resultants,
                                                std::span<const model::FailureCriterion> criteria) {
    std::vector<std::string> columns{"point"};
    for (const FailureCriterion criterion : criteria)
        for (const std::string& field : group_fields(criterion, resultants))
            columns.push_back(std::string(criterion_key(criterion)) + "_" + field);
    return columns;
}

void write_envelope_table(std::ostream& out, const EnvelopeTable& table) {
    CsvRows csv(out);
    for (const std::string& column : envelope_table_columns(table)) csv.text(column);
    csv.end_row();
    // Mode words are written in capitals, the form read_envelope_table expects, and no cell is
    // written before the point number.
    write_envelope_rows(csv, table, std::nullopt, ModeWords::capitals);
    csv.spill();
}

void write_envelope_rows(CsvRows& csv, const EnvelopeTable& table, std::optional<std::string_view> first_cell,
                         ModeWords words) {
    std::vector<GroupWriter> groups;
    groups.reserve(table.criteria.size());
    for (const TableCriterion& criterion : table.criteria) {
        // Every count is checked before the first row is written, so a bad table writes no rows at
        // all.
        if (criterion.points.size() != model::ENVELOPE_POINTS)
            throw std::length_error("an envelope of " + std::to_string(criterion.points.size()) + " points, not " +
                                    std::to_string(model::ENVELOPE_POINTS));
        groups.emplace_back(criterion.criterion, words);
    }
    for (std::size_t k = 0; k < model::ENVELOPE_POINTS; ++k) {
        if (first_cell) csv.text(*first_cell);
        // Points are numbered from 1, the number read_envelope_table expects in the first cell of
        // each row.
        csv.integer(static_cast<int>(k + 1));
        for (std::size_t c = 0; c < groups.size(); ++c) groups[c].write(csv, table.criteria[c].points[k]);
        csv.end_row();
    }
}

bool TableCriterion::has_failure_loads() const {
    for (const TablePoint& point : points)
        if (point.status == PointStatus::fails) return true;
    return false;
}

const TableCriterion* EnvelopeTable::of(FailureCriterion criterion) const {
    for (const TableCriterion& c : criteria)
        if (c.criterion == criterion) return &c;
    return nullptr;
}

EnvelopeTable read_envelope_table(std::istream& in) {
    std::string line;
    // Line numbers in messages count from 1, the header line.
    if (!read_line(in, line, 1)) throw TableError("the file is empty");
    // A byte-order mark, as some editors put before the text, is not part of
    // the header.
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    const Header header = read_header(line);

    EnvelopeTable table;
    table.resultants = header.resultants;
    table.criteria.resize(header.order.size());
    for (std::size_t g = 0; g < table.criteria.size(); ++g) {
        table.criteria[g].criterion = header.order[g];
        table.criteria[g].points.reserve(model::ENVELOPE_POINTS);
    }
    int number = 1;
    while (read_line(in, line, number + 1)) {
        ++number;
        const int point = number - 1;
        // Checked before the row is parsed, so any extra line, even a blank one at the end, raises
        // this error.
        if (point > model::ENVELOPE_POINTS)
            throw TableError("line " + std::to_string(number) + ": more than " +
                             std::to_string(model::ENVELOPE_POINTS) + " points");
        const std::vector<std::string_view> cells = split_cells(line);
        const RowReader row(cells, number, header.resultants);
        // This must come before criterion_cells, which indexes the cells without checking.
        if (cells.size() != header.columns)
            row.fail("holds " + std::to_string(cells.size()) + " cells, the header names " +
                     std::to_string(header.columns));
        // A cell that is not a number gives an empty optional, which never equals `point`.
        if (integer_of(cells[0]) != point)
            row.fail("the point number is " + quoted(cells[0]) + ", not " + std::to_string(point));
        std::size_t column = 1;
        for (std::size_t g = 0; g < table.criteria.size(); ++g)
            table.criteria[g].points.push_back(row.criterion_cells(header.order[g], column));
    }
    // A table with fewer than ENVELOPE_POINTS rows, including one that holds only a header, is
    // refused.
    if (number - 1 != model::ENVELOPE_POINTS)
        throw TableError("the table ends after " + std::to_string(number - 1) + " of its " +
                         std::to_string(model::ENVELOPE_POINTS) + " points");
    // A criterion cannot be analysed as a whole or not at all.
    for (const TableCriterion& criterion : table.criteria) {
        // Every point is compared with the first, which lets curve_of and has_envelope test only
        // the first status.
        const bool first_unanalysable = criterion.points.front().status == PointStatus::unanalysable;
        for (const TablePoint& point : criterion.points)
            if ((point.status == PointStatus::unanalysable) != first_unanalysable)
                throw TableError("the " + std::string(criterion_key(criterion.criterion)) +
                                 " columns mark only some points unanalysable");
    }
    return table;
}

}  // namespace velmora::report

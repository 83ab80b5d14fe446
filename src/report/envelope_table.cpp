#include "report/envelope_table.hpp"

#include "model/limits.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <ostream>

namespace velmora::report {

using model::FailureCriterion;
using model::FailureMode;

namespace {

constexpr PointStatus ALL_STATUSES[] = {PointStatus::fails, PointStatus::residual, PointStatus::unanalysable};

// A table line is at most a few hundred characters; anything much longer is
// not one, and is not read to its end.
constexpr std::size_t MAX_LINE = 4096;

bool has_mode_column(FailureCriterion criterion) { return !criteria::row_of(criterion).modes.empty(); }

std::string_view criterion_key(FailureCriterion criterion) { return criteria::row_of(criterion).column_key; }

// The field names of one criterion's group, without the key.
std::vector<std::string> group_fields(FailureCriterion criterion, const model::ResultantPair& resultants) {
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
    if (!std::isfinite(point.first_value) || !std::isfinite(point.second_value)) return std::nullopt;
    double degrees = std::atan2(static_cast<double>(point.second_value), static_cast<double>(point.first_value)) *
                     180.0 / std::numbers::pi;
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
    const bool fails =
        !point.residual_failure && std::isfinite(point.first_value) && std::isfinite(point.second_value);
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
        for (const model::EnvelopePoint& point : envelope.envelope.points) columns.points.push_back(table_point(point));
        break;
    case Status::residual_failure:
    case Status::unanalysable: {
        // No directions at all: only the status says why.
        TablePoint none;
        none.status = envelope.envelope.status == Status::residual_failure ? PointStatus::residual
                                                                           : PointStatus::unanalysable;
        columns.points.assign(model::ENVELOPE_POINTS, none);
        break;
    }
    }
    return columns;
}

// The rows of the table, gathered in a buffer of their own and passed to the
// stream in large pieces; a number is written straight into it.
class RowBuffer {
public:
    explicit RowBuffer(std::ostream& out) : out_(out) {}
    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;
    ~RowBuffer() { spill(); }

    void text(std::string_view text) {
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    void character(char c) { *end_++ = c; }
    void integer(std::size_t value) { end_ = std::to_chars(end_, limit(), value).ptr; }
    // A finite real: its shortest text, a zero without a sign.
    void real(float value) {
        if (value == 0.0f)
            character('0');
        else
            end_ = std::to_chars(end_, limit(), value).ptr;
    }
    // Ends a row; the buffer goes to the stream once it cannot hold another.
    void end_row() {
        text("\r\n");
        if (limit() - end_ < static_cast<std::ptrdiff_t>(MAX_ROW)) spill();
    }

private:
    // A row holds the point number and three groups of at most four numbers
    // and two words: far less than this.
    static constexpr std::size_t MAX_ROW = 512;

    char* limit() { return bytes_.data() + bytes_.size(); }
    void spill() {
        out_.write(bytes_.data(), end_ - bytes_.data());
        end_ = bytes_.data();
    }

    std::ostream& out_;
    std::array<char, 1 << 15> bytes_{};
    char* end_ = bytes_.data();
};

void write_cells(RowBuffer& row, const criteria::CriterionRow& criterion, const TablePoint& point) {
    const bool mode_column = !criterion.modes.empty();
    row.character(',');
    if (point.has_angle) row.real(point.angle);
    if (point.status == PointStatus::fails) {
        row.character(',');
        row.real(point.first);
        row.character(',');
        row.real(point.second);
        row.character(',');
        row.integer(static_cast<std::size_t>(point.ply));
        if (mode_column) {
            const criteria::ModeName* name = criteria::mode_name(criterion, point.mode);
            row.character(',');
            if (name != nullptr) row.text(name->word);
        }
    } else {
        row.text(mode_column ? ",,,," : ",,,");
    }
    row.character(',');
    row.text(status_word(point.status));
}

// --- reading --------------------------------------------------------------------

std::string quoted(std::string_view text) {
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
    while (in.get(c)) {
        any = true;
        if (c == '\n') break;
        if (line.size() == MAX_LINE)
            throw TableError("line " + std::to_string(number) + " is longer than " + std::to_string(MAX_LINE) +
                             " characters");
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

std::optional<float> real_of(std::string_view cell) {
    float value = 0.0f;
    const char* end = cell.data() + cell.size();
    const std::from_chars_result result = std::from_chars(cell.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> integer_of(std::string_view cell) {
    int value = 0;
    const char* end = cell.data() + cell.size();
    const std::from_chars_result result = std::from_chars(cell.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// The header: "point", then three groups naming each criterion once and the
// same two different resultants.
struct Header {
    model::ResultantPair resultants;
    std::array<FailureCriterion, criteria::CRITERION_COUNT> order{};
    std::size_t columns = 0;
};

std::optional<int> resultant_named(std::string_view name) {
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
    if (cells.size() < 4 || cells[0] != "point") throw not_a_table;
    // The resultants come from the first group's value columns, "<key>_<name>".
    const std::optional<FailureCriterion> first_criterion = criterion_of_angle_column(cells[1]);
    if (!first_criterion) throw not_a_table;
    const std::string prefix = std::string(criterion_key(*first_criterion)) + "_";
    std::optional<int> first, second;
    if (cells[2].starts_with(prefix)) first = resultant_named(cells[2].substr(prefix.size()));
    if (cells[3].starts_with(prefix)) second = resultant_named(cells[3].substr(prefix.size()));
    if (!first || !second || *first == *second) throw not_a_table;

    Header header;
    header.resultants = {*first, *second};
    std::size_t column = 1;
    for (std::size_t group = 0; group < header.order.size(); ++group) {
        const std::optional<FailureCriterion> criterion =
            column < cells.size() ? criterion_of_angle_column(cells[column]) : std::nullopt;
        if (!criterion) throw not_a_table;
        for (std::size_t earlier = 0; earlier < group; ++earlier)
            if (header.order[earlier] == *criterion) throw not_a_table;
        header.order[group] = *criterion;
        for (const std::string& field : group_fields(*criterion, header.resultants)) {
            if (column >= cells.size() || cells[column] != std::string(criterion_key(*criterion)) + "_" + field)
                throw not_a_table;
            ++column;
        }
    }
    if (column != cells.size()) throw not_a_table;
    header.columns = column;
    return header;
}

class RowReader {
public:
    RowReader(const std::vector<std::string_view>& cells, int line, const model::ResultantPair& resultants)
        : cells_(cells), line_(line), resultants_(resultants) {}

    TablePoint criterion_cells(FailureCriterion criterion, std::size_t& column) const {
        const std::string key(criterion_key(criterion));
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
            if (point.angle < 0.0f || point.angle > 360.0f)
                fail(key + "_angle " + quoted(angle) + " is not a direction from 0 to 360 degrees");
        }
        switch (point.status) {
        case PointStatus::fails:
            point.first = real(first, key + "_" + std::string(model::RESULTANT_NAMES[resultants_.first]));
            point.second = real(second, key + "_" + std::string(model::RESULTANT_NAMES[resultants_.second]));
            point.ply = ply_number(ply, key + "_ply");
            if (mode_column) {
                const criteria::CriterionRow& row = criteria::row_of(criterion);
                bool known_mode = false;
                std::string words;
                for (const criteria::ModeName& name : row.modes) {
                    if (mode == name.word) {
                        point.mode = name.mode;
                        known_mode = true;
                    }
                    words += words.empty() ? "" : &name == &row.modes.back() ? " or " : ", ";
                    words += name.word;
                }
                if (!known_mode) fail(key + "_mode is " + quoted(mode) + ", not " + words);
            }
            break;
        case PointStatus::residual:
        case PointStatus::unanalysable:
            if (!first.empty() || !second.empty() || !ply.empty() || !mode.empty())
                fail("a point of status " + std::string(status) + " of " + key + " holds failure loads");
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
    return "";
}

EnvelopeTable envelope_table(const model::ResultantPair& resultants,
                             std::span<const model::CriterionEnvelope> envelopes) {
    EnvelopeTable table;
    table.resultants = resultants;
    for (std::size_t c = 0; c < table.criteria.size() && c < envelopes.size(); ++c)
        table.criteria[c] = table_criterion(envelopes[c]);
    return table;
}

std::vector<std::string> envelope_table_columns(const EnvelopeTable& table) {
    std::vector<std::string> columns{"point"};
    for (const TableCriterion& criterion : table.criteria)
        for (const std::string& field : group_fields(criterion.criterion, table.resultants))
            columns.push_back(std::string(criterion_key(criterion.criterion)) + "_" + field);
    return columns;
}

void write_envelope_table(std::ostream& out, const EnvelopeTable& table) {
    const std::vector<std::string> columns = envelope_table_columns(table);
    for (std::size_t c = 0; c < columns.size(); ++c) out << (c == 0 ? "" : ",") << columns[c];
    out << "\r\n";
    std::array<const criteria::CriterionRow*, criteria::CRITERION_COUNT> rows{};
    for (std::size_t c = 0; c < rows.size(); ++c) rows[c] = &criteria::row_of(table.criteria[c].criterion);
    RowBuffer row(out);
    for (std::size_t k = 0; k < model::ENVELOPE_POINTS; ++k) {
        row.integer(k + 1);
        for (std::size_t c = 0; c < rows.size(); ++c) write_cells(row, *rows[c], table.criteria[c].points[k]);
        row.end_row();
    }
}

bool TableCriterion::has_failure_loads() const {
    for (const TablePoint& point : points)
        if (point.status == PointStatus::fails) return true;
    return false;
}

const TableCriterion& EnvelopeTable::of(FailureCriterion criterion) const {
    for (const TableCriterion& c : criteria)
        if (c.criterion == criterion) return c;
    return criteria[0];  // not reached: a table holds every criterion
}

EnvelopeTable read_envelope_table(std::istream& in) {
    std::string line;
    if (!read_line(in, line, 1)) throw TableError("the file is empty");
    // A byte-order mark, as some editors put before the text, is not part of
    // the header.
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    const Header header = read_header(line);

    EnvelopeTable table;
    table.resultants = header.resultants;
    for (std::size_t g = 0; g < table.criteria.size(); ++g) {
        table.criteria[g].criterion = header.order[g];
        table.criteria[g].points.reserve(model::ENVELOPE_POINTS);
    }
    int number = 1;
    while (read_line(in, line, number + 1)) {
        ++number;
        const int point = number - 1;
        if (point > model::ENVELOPE_POINTS)
            throw TableError("line " + std::to_string(number) + ": more than " +
                             std::to_string(model::ENVELOPE_POINTS) + " points");
        const std::vector<std::string_view> cells = split_cells(line);
        const RowReader row(cells, number, header.resultants);
        if (cells.size() != header.columns)
            row.fail("holds " + std::to_string(cells.size()) + " cells, the header names " +
                     std::to_string(header.columns));
        if (integer_of(cells[0]) != point)
            row.fail("the point number is " + quoted(cells[0]) + ", not " + std::to_string(point));
        std::size_t column = 1;
        for (std::size_t g = 0; g < table.criteria.size(); ++g)
            table.criteria[g].points.push_back(row.criterion_cells(header.order[g], column));
    }
    if (number - 1 != model::ENVELOPE_POINTS)
        throw TableError("the table ends after " + std::to_string(number - 1) + " of its " +
                         std::to_string(model::ENVELOPE_POINTS) + " points");
    // A criterion cannot be analysed as a whole or not at all.
    for (const TableCriterion& criterion : table.criteria) {
        const bool first_unanalysable = criterion.points.front().status == PointStatus::unanalysable;
        for (const TablePoint& point : criterion.points)
            if ((point.status == PointStatus::unanalysable) != first_unanalysable)
                throw TableError("the " + std::string(criterion_key(criterion.criterion)) +
                                 " columns mark only some points unanalysable");
    }
    return table;
}

}  // namespace velmora::report

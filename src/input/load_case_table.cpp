/*
 * Turns the text of a comma-separated load-case table into LoadCase values appended to the
 * caller's vector. The first non-blank line is the header; its cells are checked in order and fix
 * which optional columns every later row must carry. Each later non-blank line becomes a Row that
 * hands out its cells one by one and remembers where the current cell starts, so a failure names
 * the file, the line and the column. Cases already in the vector are kept. On a throw, the rows
 * read before the faulty one have already been appended.
 */
#include "input/load_case_table.hpp"

#include "input/case_file_error.hpp"
#include "text/real_text.hpp"

#include <array>
#include <cmath>

namespace velmora::input {

namespace {

// These are indices into FIELD_NAMES: 0 is the name, 1 to 6 the resultants, 7 the factor and 8 the
// progressive flag.
constexpr std::size_t RESULTANTS = 6;
constexpr std::size_t FACTOR = RESULTANTS + 1;
constexpr std::size_t PROGRESSIVE = RESULTANTS + 2;
constexpr std::array<std::string_view, 9> FIELD_NAMES = {"name", "Nxx", "Nyy", "Nxy", "Mxx",
                                                         "Myy",  "Mxy", "ultimate_factor", "progressive"};

// Only blanks and tabs are trimmed; a line's CR is removed separately, before any cell is cut.
std::string_view trimmed(std::string_view cell) {
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
    return cell;
}

// One line of the table, split at its commas as it is read.
class Row {
public:
    Row(std::string_view line, std::string_view file_name, std::size_t number)
        : line_(line), file_name_(file_name), number_(number) {}

    // The next cell, or false when the line has no more.
    bool next(std::string_view& cell) {
        // done_ is set once a cell with no comma after it has been handed out. So "a,b," yields
        // "a", "b" and an empty third cell, and only the next call returns false.
        if (done_) return false;
        cell_start_ = at_;
        const std::size_t comma = line_.find(',', at_);
        if (comma == std::string_view::npos) {
            cell = line_.substr(at_);
            done_ = true;
        } else {
            cell = line_.substr(at_, comma - at_);
            at_ = comma + 1;
        }
        ++cells_;
        return true;
    }

    std::size_t cells() const { return cells_; }

    [[noreturn]] void fail(std::string_view what) const {
        // The column is the 1-based byte offset of the current cell's first character before
        // trimming. In "c1, 2" the second cell starts at offset 3, giving column 4.
        throw CaseFileError(located(file_name_, number_, cell_start_ + 1, what));
    }
    [[noreturn]] void fail_field(std::size_t field, std::string_view what) const {
        std::string text("field ");
        text.append(FIELD_NAMES[field]).append(": ").append(what);
        fail(text);
    }

private:
    std::string_view line_;
    std::string_view file_name_;
    std::size_t number_;
    std::size_t at_ = 0;
    std::size_t cell_start_ = 0;
    std::size_t cells_ = 0;
    bool done_ = false;
};

std::string in_quotes(std::string_view cell) { return std::string("\"").append(cell).append("\""); }

float resultant(Row& row, std::size_t field, std::string_view cell) {
    // The checks run in order: empty, then not a number, then not finite. A value real_from_text
    // reads as infinite or NaN is refused here.
    const std::string_view text = trimmed(cell);
    if (text.empty()) row.fail_field(field, "the value is missing");
    const std::optional<float> value = text::real_from_text(text);
    if (!value) row.fail_field(field, in_quotes(text) + " is not a number");
    if (!std::isfinite(*value)) row.fail_field(field, in_quotes(text) + " is not finite");
    return *value;
}

}  // namespace

void read_load_case_table(std::string_view text, std::string_view file_name, const model::LoadCase& defaults,
                          std::vector<model::LoadCase>& cases) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    const std::string header_rule = std::string("the header must be \"").append(LOAD_CASE_TABLE_HEADER).append(
        "\", optionally followed by \",ultimate_factor\" and \",progressive\"");
    bool header_read = false;
    // The optional columns the table has, in order.
    std::vector<std::size_t> optional_columns;
    std::size_t line_number = 0;
    while (!text.empty()) {
        // Blank lines are still counted, so reported line numbers match the lines of the file.
        ++line_number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimmed(line).empty()) continue;
        Row row(line, file_name, line_number);
        if (!header_read) {
            std::string_view cell;
            std::size_t field = 0;
            while (row.next(cell)) {
                const std::string_view name = trimmed(cell);
                // The first seven header cells must match exactly and in order. After them,
                // ultimate_factor may come only first and progressive only first or after the
                // factor. So "...,Mxy,progressive,ultimate_factor" and a repeated column both
                // fail.
                if (field <= RESULTANTS) {
                    if (name != FIELD_NAMES[field]) row.fail(header_rule);
                } else if (name == FIELD_NAMES[FACTOR] && optional_columns.empty()) {
                    optional_columns.push_back(FACTOR);
                } else if (name == FIELD_NAMES[PROGRESSIVE] &&
                           (optional_columns.empty() || optional_columns.back() == FACTOR)) {
                    optional_columns.push_back(PROGRESSIVE);
                } else {
                    row.fail(header_rule);
                }
                ++field;
            }
            // A header with fewer than seven cells fails too.
            if (field <= RESULTANTS) row.fail(header_rule);
            header_read = true;
            continue;
        }
        model::LoadCase load_case;
        // The defaults are copied first, so an empty optional cell or an absent column keeps them.
        load_case.ultimate_factor = defaults.ultimate_factor;
        load_case.progressive = defaults.progressive;
        std::string_view cell;
        // A non-blank line always has a first cell, so this call cannot return false.
        row.next(cell);
        const std::string_view name = trimmed(cell);
        if (name.empty()) row.fail_field(0, "the load case has no name");
        if (name.find('"') != std::string_view::npos) row.fail_field(0, "a name cannot hold quotes");
        load_case.name = std::string(name);
        for (std::size_t field = 1; field <= RESULTANTS; ++field) {
            if (!row.next(cell)) row.fail_field(field, "the row ends before this field");
            // The index into loads is the field number itself, 1 to 6.
            load_case.loads[static_cast<int>(field)] = resultant(row, field, cell);
        }
        for (const std::size_t field : optional_columns) {
            if (!row.next(cell)) row.fail_field(field, "the row ends before this field");
            const std::string_view value = trimmed(cell);
            if (value.empty()) continue;
            if (field == FACTOR) {
                const std::optional<float> factor = text::real_from_text(value);
                // The check !(x > 0) also refuses NaN, and isfinite refuses infinity: "0" and "-2"
                // fail, while "1.5" is accepted.
                if (!factor || !(*factor > 0.0f) || !std::isfinite(*factor))
                    row.fail_field(field, in_quotes(value) + " is not a positive finite number");
                load_case.ultimate_factor = *factor;
            } else if (value == "true" || value == "false") {
                load_case.progressive = value == "true";
            } else {
                row.fail_field(field, in_quotes(value) + " is neither true nor false");
            }
        }
        // Any cell beyond the header's columns fails, even an empty one left by a trailing comma,
        // and the column points at it.
        if (row.next(cell)) row.fail("the row has more fields than the header");
        cases.push_back(std::move(load_case));
    }
    if (!header_read)
        throw CaseFileError(located(file_name, 1, 0,
                                    std::string("the table is empty; it must start with the header \"")
                                        .append(LOAD_CASE_TABLE_HEADER)
                                        .append("\"")));
}

}  // namespace velmora::input

#include "cases/load_case_table.hpp"

#include "cases/case_file_error.hpp"
#include "text/real_text.hpp"
#include "unicode/characters.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace velmora::input {

namespace {

constexpr std::size_t RESULTANTS = 6;
constexpr std::size_t FACTOR = RESULTANTS + 1;
constexpr std::size_t PROGRESSIVE = RESULTANTS + 2;
constexpr std::array<std::string_view, 9> FIELD_NAMES = {"name", "Nxx", "Nyy", "Nxy", "Mxx",
                                                         "Myy",  "Mxy", "ultimate_factor", "progressive"};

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

    [[noreturn]] void fail(std::string_view what) const { fail_at(cell_start_, what); }
    // At byte `offset` of the line.
    [[noreturn]] void fail_at(std::size_t offset, std::string_view what) const {
        throw CaseFileError(located(file_name_, number_, offset + 1, what));
    }
    std::size_t offset_of(std::string_view part) const { return static_cast<std::size_t>(part.data() - line_.data()); }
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
    const std::string_view text = trimmed(cell);
    if (text.empty()) row.fail_field(field, "the value is missing");
    const std::optional<float> value = text::real_from_text(text);
    if (!value) row.fail_field(field, in_quotes(text) + " is not a number");
    if (!std::isfinite(*value)) row.fail_field(field, in_quotes(text) + " is not finite");
    return *value;
}

// The table's lines, one at a time: the header, then one load case per row.
class TableReader {
public:
    TableReader(std::string_view file_name, const model::LoadCase& defaults, std::vector<model::LoadCase>& cases,
                std::vector<std::size_t>* row_lines)
        : file_name_(file_name), defaults_(defaults), cases_(cases), row_lines_(row_lines) {}

    // The next line, without its LF.
    void line(std::string_view line) {
        ++line_number_;
        if (line_number_ == 1) {
            constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
            if (line.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) line.remove_prefix(BYTE_ORDER_MARK.size());
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimmed(line).empty()) return;
        Row row(line, file_name_, line_number_);
        if (header_read_) load_case(row);
        else header(row);
    }

    // `size` bytes of the table have been read.
    void bytes_read(std::size_t size) const {
        if (size > LOAD_CASE_TABLE_MAX_BYTES)
            throw CaseFileError(located(file_name_, line_number_ + 1, 0,
                                        "the table is larger than " + std::to_string(LOAD_CASE_TABLE_MAX_BYTES >> 20) +
                                            " MiB; split its load cases over several runs"));
    }

    void finish() const {
        if (!header_read_)
            throw CaseFileError(located(file_name_, 1, 0,
                                        std::string("the table is empty; it must start with the header \"")
                                            .append(LOAD_CASE_TABLE_HEADER)
                                            .append("\"")));
    }

private:
    void header(Row& row) {
        const std::string header_rule = std::string("the header must be \"").append(LOAD_CASE_TABLE_HEADER).append(
            "\", optionally followed by \",ultimate_factor\" and \",progressive\"");
        std::string_view cell;
        std::size_t field = 0;
        while (row.next(cell)) {
            const std::string_view name = trimmed(cell);
            if (field <= RESULTANTS) {
                if (name != FIELD_NAMES[field]) row.fail(header_rule);
            } else if (name == FIELD_NAMES[FACTOR] && optional_columns_.empty()) {
                optional_columns_.push_back(FACTOR);
            } else if (name == FIELD_NAMES[PROGRESSIVE] &&
                       (optional_columns_.empty() || optional_columns_.back() == FACTOR)) {
                optional_columns_.push_back(PROGRESSIVE);
            } else {
                row.fail(header_rule);
            }
            ++field;
        }
        if (field <= RESULTANTS) row.fail(header_rule);
        header_read_ = true;
    }

    void load_case(Row& row) {
        model::LoadCase load_case;
        load_case.ultimate_factor = defaults_.ultimate_factor;
        load_case.progressive = defaults_.progressive;
        std::string_view cell;
        row.next(cell);
        const std::string_view name = trimmed(cell);
        if (name.empty()) row.fail_field(0, "the load case has no name");
        if (name.find('"') != std::string_view::npos) row.fail_field(0, "a name cannot hold quotes");
        if (const std::size_t bad = unicode::first_ill_formed(name); bad != std::string_view::npos) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(name[bad])));
            row.fail_at(row.offset_of(name) + bad,
                        std::string("field name: the name is not UTF-8 text (byte ").append(byte).append(")"));
        }
        if (cases_.size() >= MAX_LOAD_CASES)
            row.fail("a study holds at most " + std::to_string(MAX_LOAD_CASES) + " load cases");
        load_case.name = std::string(name);
        for (std::size_t field = 1; field <= RESULTANTS; ++field) {
            if (!row.next(cell)) row.fail_field(field, "the row ends before this field");
            load_case.loads[static_cast<int>(field)] = resultant(row, field, cell);
        }
        for (const std::size_t field : optional_columns_) {
            if (!row.next(cell)) row.fail_field(field, "the row ends before this field");
            const std::string_view value = trimmed(cell);
            if (value.empty()) continue;
            if (field == FACTOR) {
                const std::optional<float> factor = text::real_from_text(value);
                if (!factor || !ultimate_factor_in_range(*factor))
                    row.fail_field(field, in_quotes(value) + " is not a number " + std::string(ULTIMATE_FACTOR_RANGE));
                load_case.ultimate_factor = *factor;
            } else if (value == "true" || value == "false") {
                load_case.progressive = value == "true";
            } else {
                row.fail_field(field, in_quotes(value) + " is neither true nor false");
            }
        }
        if (row.next(cell)) row.fail("the row has more fields than the header");
        cases_.push_back(std::move(load_case));
        if (row_lines_) row_lines_->push_back(line_number_);
    }

    std::string_view file_name_;
    const model::LoadCase& defaults_;
    std::vector<model::LoadCase>& cases_;
    std::vector<std::size_t>* row_lines_;
    std::size_t line_number_ = 0;
    bool header_read_ = false;
    // The optional columns the table has, in order.
    std::vector<std::size_t> optional_columns_;
};

}  // namespace

void read_load_case_table(std::string_view text, std::string_view file_name, const model::LoadCase& defaults,
                          std::vector<model::LoadCase>& cases, std::vector<std::size_t>* row_lines) {
    TableReader reader(file_name, defaults, cases, row_lines);
    reader.bytes_read(text.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader.line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    reader.finish();
}

void read_load_case_table(std::istream& in, std::string_view file_name, const model::LoadCase& defaults,
                          std::vector<model::LoadCase>& cases, std::vector<std::size_t>* row_lines) {
    TableReader reader(file_name, defaults, cases, row_lines);
    // Block by block; a line that spans blocks is gathered in `pending`.
    std::array<char, 1 << 16> block;
    std::string pending;
    std::size_t size = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())), in.gcount() > 0) {
        std::string_view chunk(block.data(), static_cast<std::size_t>(in.gcount()));
        size += chunk.size();
        reader.bytes_read(size);
        for (std::size_t end = chunk.find('\n'); end != std::string_view::npos; end = chunk.find('\n')) {
            if (pending.empty()) {
                reader.line(chunk.substr(0, end));
            } else {
                pending.append(chunk.substr(0, end));
                reader.line(pending);
                pending.clear();
            }
            chunk.remove_prefix(end + 1);
        }
        pending.append(chunk);
    }
    if (!pending.empty()) reader.line(pending);
    reader.finish();
}

}  // namespace velmora::input

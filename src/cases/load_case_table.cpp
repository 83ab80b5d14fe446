/*
 * Turns a comma-separated load-case table into model::LoadCase values appended to the caller's
 * vector. Both read_load_case_table overloads cut the input into LF-ended lines and hand each one
 * to a single TableReader. The reader drops a leading byte order mark and a trailing CR, skips
 * blank lines, takes the first non-blank line as the header and each later one as a load case;
 * finish then rejects a table that had no header. Row splits one line into cells, undoing
 * spreadsheet quoting, and remembers where each cell starts, so every CaseFileError names the
 * file, the line and a 1-based byte column.
 */
#include "cases/load_case_table.hpp"

#include "cases/case_file_error.hpp"
#include "text/real_text.hpp"
#include "unicode/characters.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace velmora::input {

namespace {

// Indexes into FIELD_NAMES: name first, the six resultants Nxx to Mxy at 1 through RESULTANTS,
// then the optional ultimate_factor and progressive, so `field <= RESULTANTS` picks out the
// required columns.
constexpr std::size_t NAME = 0;
constexpr std::size_t RESULTANTS = 6;
constexpr std::size_t FACTOR = RESULTANTS + 1;
constexpr std::size_t PROGRESSIVE = RESULTANTS + 2;
constexpr std::size_t FIELDS = PROGRESSIVE + 1;
constexpr std::array<std::string_view, FIELDS> FIELD_NAMES = {"name", "Nxx", "Nyy", "Nxy", "Mxx",
                                                              "Myy",  "Mxy", "ultimate_factor", "progressive"};

// Only spaces and tabs count as blanks; the result is a view into the same text.
std::string_view trimmed(std::string_view cell) {
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
    return cell;
}

// Folds ASCII letters only, so any byte outside A to Z must match exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A header cell's column name: a unit in brackets after it (`Nxx [N/m]`) is
// only a note for the reader.
std::string_view column_name(std::string_view cell) {
    // "Nxx [N/m]" gives "Nxx", and "[N/m]" alone gives an empty name that header rejects. A ']'
    // with no '[' is left in place, and the name is then unknown.
    if (!cell.empty() && cell.back() == ']') {
        const std::size_t opening = cell.rfind('[');
        if (opening != std::string_view::npos) cell = trimmed(cell.substr(0, opening));
    }
    return cell;
}

std::string in_quotes(std::string_view cell) { return std::string("\"").append(cell).append("\""); }

// One line of the table, split into its cells as it is read. A cell may be
// quoted, as spreadsheets write it: within the quotes a comma is text and a
// doubled quote stands for one.
class Row {
public:
    // Row keeps views of the line and file name, which must outlive it.
    Row(std::string_view line, std::string_view file_name, std::size_t number)
        : line_(line), file_name_(file_name), number_(number) {}

    // The next cell, blanks around it removed and its quotes undone, or false
    // when the line has no more. The cell stays valid until the next call.
    bool next(std::string_view& cell) {
        // done_ is set once a cell with no comma after it has been taken, so a line ending in a
        // comma yields one more, empty, cell.
        if (done_) return false;
        quoted_ = false;
        std::size_t first = at_;
        while (first < line_.size() && (line_[first] == ' ' || line_[first] == '\t')) ++first;
        // Only a quote that opens a cell starts quoting; a quote later in a cell is ordinary text.
        if (first < line_.size() && line_[first] == '"') {
            cell_start_ = first;
            cell = quoted(first);
        } else {
            const std::size_t comma = line_.find(',', at_);
            cell = trimmed(line_.substr(at_, comma == std::string_view::npos ? std::string_view::npos : comma - at_));
            // trimmed returns a view into line_, so offset_of finds where the value itself starts,
            // and errors point at the value instead of the blanks before it.
            cell_start_ = cell.empty() ? at_ : offset_of(cell);
            step_past(comma);
        }
        return true;
    }

    [[noreturn]] void fail(std::string_view what) const { fail_at(cell_start_, what); }
    // At byte `offset` of the line.
    [[noreturn]] void fail_at(std::size_t offset, std::string_view what) const {
        throw CaseFileError(located(file_name_, number_, offset + 1, what));
    }
    // The offset of byte `index` of the last cell within the line: the cell's
    // text is the line's own unless quotes were undone.
    std::size_t offset_in_cell(std::size_t index) const { return cell_start_ + (quoted_ ? index + 1 : index); }
    [[noreturn]] void fail_field(std::size_t field, std::string_view what) const {
        std::string text("field ");
        text.append(FIELD_NAMES[field]).append(": ").append(what);
        fail(text);
    }

private:
    std::size_t offset_of(std::string_view part) const { return static_cast<std::size_t>(part.data() - line_.data()); }

    void step_past(std::size_t comma) {
        if (comma == std::string_view::npos) done_ = true;
        else at_ = comma + 1;
    }

    // The text of the quoted cell that opens at `opening`.
    std::string_view quoted(std::size_t opening) {
        // unquoted_ is reused for each quoted cell, which is why a returned cell is valid only
        // until the next call.
        quoted_ = true;
        unquoted_.clear();
        std::size_t at = opening + 1;
        while (true) {
            const std::size_t quote = line_.find('"', at);
            if (quote == std::string_view::npos)
                fail_at(opening, "the quote is not closed on its line; a cell cannot hold a line break");
            unquoted_.append(line_.substr(at, quote - at));
            // A doubled quote is one quote character: "a ""b"", c" gives a "b", c.
            if (quote + 1 < line_.size() && line_[quote + 1] == '"') {
                unquoted_.push_back('"');
                at = quote + 2;
                continue;
            }
            at = quote + 1;
            break;
        }
        while (at < line_.size() && (line_[at] == ' ' || line_[at] == '\t')) ++at;
        // Only blanks may follow the closing quote before the comma or the end of the line.
        if (at < line_.size() && line_[at] != ',') fail_at(at, "text after a quoted cell's closing quote");
        step_past(at < line_.size() ? at : std::string_view::npos);
        return unquoted_;
    }

    std::string_view line_;
    std::string_view file_name_;
    std::size_t number_;
    std::size_t at_ = 0;
    std::size_t cell_start_ = 0;
    bool done_ = false;
    bool quoted_ = false;
    std::string unquoted_;
};

// Missing, unreadable and infinite values each get their own message, all naming the field.
float resultant(Row& row, std::size_t field, std::string_view text) {
    if (text.empty()) row.fail_field(field, "the value is missing");
    const std::optional<float> value = text::real_from_text(text);
    if (!value) row.fail_field(field, in_quotes(text) + " is not a number");
    if (!std::isfinite(*value)) row.fail_field(field, in_quotes(text) + " is not finite");
    return *value;
}

// The list of the table's column names, for messages.
std::string column_list() {
    std::string list;
    for (const std::string_view name : FIELD_NAMES) list.append(list.empty() ? "" : ", ").append(name);
    return list;
}

// The table's lines, one at a time: the header, then one load case per row.
class TableReader {
public:
    // The reader keeps references: defaults and cases must outlive it. row_lines may be null when
    // line numbers are not wanted.
    TableReader(std::string_view file_name, const model::LoadCase& defaults, std::vector<model::LoadCase>& cases,
                std::vector<std::size_t>* row_lines)
        : file_name_(file_name), defaults_(defaults), cases_(cases), row_lines_(row_lines) {}

    // The next line, without its LF.
    void line(std::string_view line) {
        // Every line is counted, blank ones too, so the numbers in messages are those of the file.
        ++line_number_;
        if (line_number_ == 1) {
            constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
            if (line.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) line.remove_prefix(BYTE_ORDER_MARK.size());
        }
        // Removing the CR lets files with CRLF line ends read like LF ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped anywhere, before the header as well.
        if (trimmed(line).empty()) return;
        Row row(line, file_name_, line_number_);
        if (header_read_) load_case(row);
        else header(row);
    }

    // `size` bytes of the table have been read.
    void bytes_read(std::size_t size) const {
        // The line reported is the next one to be read, with no column. The limit is shown in
        // whole MiB by shifting out 20 bits.
        if (size > LOAD_CASE_TABLE_MAX_BYTES)
            throw CaseFileError(located(file_name_, line_number_ + 1, 0,
                                        "the table is larger than " + std::to_string(LOAD_CASE_TABLE_MAX_BYTES >> 20) +
                                            " MiB; split its load cases over several runs"));
    }

    void finish() const {
        // A table that was empty or held only blank lines never reached its header.
        if (!header_read_)
            throw CaseFileError(located(file_name_, 1, 0,
                                        std::string("the table is empty; it must start with a header naming its "
                                                    "columns, such as \"")
                                            .append(LOAD_CASE_TABLE_HEADER)
                                            .append("\"")));
    }

private:
    // The header names the columns, in any order, in any case, each with a
    // unit in brackets or none.
    void header(Row& row) {
        std::array<bool, FIELDS> named{};
        std::string_view cell;
        while (row.next(cell)) {
            const std::string_view name = column_name(cell);
            std::size_t field = 0;
            while (field < FIELDS && !same_ignoring_case(name, FIELD_NAMES[field])) ++field;
            if (name.empty()) row.fail("a column has no name; the columns are " + column_list());
            if (field == FIELDS) row.fail("unknown column " + in_quotes(name) + "; the columns are " + column_list());
            if (named[field]) row.fail("the column " + std::string(FIELD_NAMES[field]) + " is named twice");
            named[field] = true;
            columns_.push_back(field);
        }
        std::string missing;
        // Only name and the six resultants are required; ultimate_factor and progressive may be
        // left out.
        for (std::size_t field = 0; field <= RESULTANTS; ++field)
            if (!named[field]) missing.append(missing.empty() ? "" : ", ").append(FIELD_NAMES[field]);
        if (!missing.empty())
            row.fail_at(0, "the header has no column " + missing + "; a table needs the columns name, Nxx, Nyy, "
                                                                   "Nxy, Mxx, Myy and Mxy, and may have "
                                                                   "ultimate_factor and progressive");
        header_read_ = true;
    }

    void load_case(Row& row) {
        model::LoadCase load_case;
        // Each row starts from the defaults; an optional cell that is absent or empty keeps them.
        load_case.ultimate_factor = defaults_.ultimate_factor;
        load_case.progressive = defaults_.progressive;
        std::string_view cell;
        for (const std::size_t field : columns_) {
            // The cells are read in the header's column order, so a row with fewer cells than the
            // header fails at the first missing field.
            if (!row.next(cell)) row.fail_field(field, "the row ends before this field");
            if (field == NAME) name(row, cell, load_case);
            else if (field <= RESULTANTS) load_case.loads[static_cast<int>(field)] = resultant(row, field, cell);
            else if (cell.empty()) continue;
            else if (field == FACTOR) factor(row, cell, load_case);
            else progressive(row, cell, load_case);
        }
        // A trailing comma counts as one more cell, so "...,6," fails here.
        if (row.next(cell)) row.fail("the row has more fields than the header");
        cases_.push_back(std::move(load_case));
        // row_lines is filled in step with cases, with 1-based file lines, and only once a row has
        // been fully read.
        if (row_lines_) row_lines_->push_back(line_number_);
    }

    void name(Row& row, std::string_view name, model::LoadCase& load_case) const {
        if (name.empty()) row.fail_field(NAME, "the load case has no name");
        // The error column points at the offending byte itself, shown in hex, for example 0xE9 for
        // byte 233.
        if (const std::size_t bad = unicode::first_ill_formed(name); bad != std::string_view::npos) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(name[bad])));
            row.fail_at(row.offset_in_cell(bad),
                        std::string("field name: the name is not UTF-8 text (byte ").append(byte).append(")"));
        }
        // The limit counts every case already in the caller's vector, including any it held before
        // this table, and is checked when each name is read.
        if (cases_.size() >= MAX_LOAD_CASES)
            row.fail("a study holds at most " + std::to_string(MAX_LOAD_CASES) + " load cases");
        load_case.name = std::string(name);
    }

    static void factor(Row& row, std::string_view value, model::LoadCase& load_case) {
        const std::optional<float> factor = text::real_from_text(value);
        // An unreadable value and an out-of-range one give the same message.
        if (!factor || !ultimate_factor_in_range(*factor))
            row.fail_field(FACTOR, in_quotes(value) + " is not a number " + std::string(ULTIMATE_FACTOR_RANGE));
        load_case.ultimate_factor = *factor;
    }

    static void progressive(Row& row, std::string_view value, model::LoadCase& load_case) {
        // Only the exact lowercase words are accepted, so "True" fails.
        if (value != "true" && value != "false")
            row.fail_field(PROGRESSIVE, in_quotes(value) + " is neither true nor false");
        load_case.progressive = value == "true";
    }

    std::string_view file_name_;
    const model::LoadCase& defaults_;
    std::vector<model::LoadCase>& cases_;
    std::vector<std::size_t>* row_lines_;
    std::size_t line_number_ = 0;
    bool header_read_ = false;
    // The field of each column, in the header's order.
    std::vector<std::size_t> columns_;
};

}  // namespace

void read_load_case_table(std::string_view text, std::string_view file_name, const model::LoadCase& defaults,
                          std::vector<model::LoadCase>& cases, std::vector<std::size_t>* row_lines) {
    TableReader reader(file_name, defaults, cases, row_lines);
    // The whole text is checked against the size limit before any line is read.
    reader.bytes_read(text.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader.line(text.substr(0, end));
        // Text ending in LF gives no extra empty line, and a last line without LF is still read.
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
    // A short last read sets the stream's fail state but still reports its byte count; the next
    // read reports 0 and ends the loop.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())), in.gcount() > 0) {
        std::string_view chunk(block.data(), static_cast<std::size_t>(in.gcount()));
        size += chunk.size();
        // The running total is checked before this block's lines are read, so an oversized stream
        // stops after at most one block beyond the limit.
        reader.bytes_read(size);
        for (std::size_t end = chunk.find('\n'); end != std::string_view::npos; end = chunk.find('\n')) {
            // A line that lies wholly within the block is passed as a view without copying;
            // pending holds the start of a line begun in earlier blocks.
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
    // A final line with no LF after it is still read.
    if (!pending.empty()) reader.line(pending);
    reader.finish();
}

}  // namespace velmora::input

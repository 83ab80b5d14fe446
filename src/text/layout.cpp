/*
 * Writes the records of a parsed layout. write_records hands a RecordWriter to walk_layout, which
 * calls literal, skip, field and end_record in layout order. The writer builds each record in one
 * RecordBuffer, keeping a target column so that skipped columns become blanks only when later text
 * follows, and writes the record out at each record end.
 */
#include "text/layout.hpp"

#include "text/record_buffer.hpp"

namespace velmora::text {

namespace detail {

// Empty and not constexpr: a call met while a layout is checked at compile time stops the
// compilation there.
void the_layout_cannot_be_read(const char*) {}
void a_value_is_of_another_kind_than_its_field(const char*) {}
void the_layout_never_takes_some_values() {}

}  // namespace detail

namespace {

// Writes the records of a walk over a layout, one record at a time.
class RecordWriter {
public:
    RecordWriter(std::string_view text, std::ostream& out, RecordEnd end, std::span<const LayoutValue> values)
        : text_(text), out_(out), end_(end), values_(values) {}

    void literal(const LayoutItem& item) {
        move_to_column();
        const std::string_view quoted = text_.substr(item.text_begin, item.text_length);
        if (!item.doubled_quote) {
            record_.append(quoted);
        } else {
            // A doubled quote collapses to one: the text it''s is written as it's, since the
            // second quote is stepped over.
            for (std::size_t k = 0; k < quoted.size(); ++k) {
                record_.append(quoted[k]);
                if (quoted[k] == '\'' && k + 1 < quoted.size() && quoted[k + 1] == '\'') ++k;
            }
        }
        // The next item starts right after this text, undoing any skip still pending.
        column_ = record_.length();
    }

    // Only the target column moves; the blanks appear when a later literal or field calls
    // move_to_column, so a skip at the end of a record writes nothing.
    void skip(int count) { column_ += count; }

    void field(const LayoutItem& item, std::size_t index) {
        const LayoutValue& value = values_[index];
        move_to_column();
        switch (item.descriptor) {
        case 'I': edit_integer(record_, item.width, value.integer); break;
        case 'F': edit_fixed(record_, item.width, item.decimals, value.real); break;
        case 'E': edit_exponent(record_, item.width, item.decimals, value.real); break;
        default: edit_text(record_, item.width, value.text); break;
        }
        column_ = record_.length();
    }

    // The record and its line end in one write, where the buffer has room.
    void end_record() {
        const std::string_view line_end = end_ == RecordEnd::file ? "\r\n" : "\n";
        if (record_.length() + static_cast<int>(line_end.size()) <= RecordBuffer::CAPACITY) {
            record_.append(line_end);
            out_.write(record_.view().data(), static_cast<std::streamsize>(record_.length()));
        } else {
            out_.write(record_.view().data(), static_cast<std::streamsize>(record_.length()));
            out_.write(line_end.data(), static_cast<std::streamsize>(line_end.size()));
        }
        record_.clear();
        column_ = 0;
    }

private:
    void move_to_column() {
        if (record_.length() < column_) record_.append_repeated(' ', column_ - record_.length());
    }

    std::string_view text_;
    std::ostream& out_;
    RecordEnd end_;
    std::span<const LayoutValue> values_;
    RecordBuffer record_;
    int column_ = 0;
};

}  // namespace

void detail::write_records(std::ostream& out, RecordEnd end, const ParsedLayout& layout,
                           std::span<const LayoutValue> values) {
    RecordWriter writer(layout.text, out, end, values);
    walk_layout(layout, values.size(), writer);
}

void write_numbered(std::ostream& out, RecordEnd end, NumberLayout layout, int number) {
    const LayoutValue given[] = {LayoutValue(number)};
    // With number 0, or a layout without a field, no value is given: the walk stops at the first
    // data field and the record ends there.
    const std::size_t count = number != 0 && layout.takes_number() ? 1 : 0;
    detail::write_records(out, end, parse_layout(layout.text()), std::span<const LayoutValue>(given, count));
}

}  // namespace velmora::text

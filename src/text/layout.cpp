#include "text/layout.hpp"

#include "text/field_editing.hpp"
#include "text/record_buffer.hpp"

#include <cassert>
#include <sstream>

namespace velmora::text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Index just past the quoted literal that starts at `at` (a doubled quote
// inside does not end it).
std::size_t skip_literal(std::string_view layout, std::size_t at) {
    std::size_t i = at + 1;
    while (i < layout.size()) {
        if (layout[i] == '\'') {
            if (i + 1 < layout.size() && layout[i + 1] == '\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Index of the parenthesis that closes the one at `open`.
std::size_t matching_parenthesis(std::string_view layout, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < layout.size();) {
        const char c = layout[i];
        if (c == '\'') {
            i = skip_literal(layout, i);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
        ++i;
    }
    return layout.size();
}

// Executes a layout against a list of values, one record at a time.
class LayoutWriter {
public:
    LayoutWriter(std::ostream& out, RecordEnd end, std::span<const LayoutValue> values)
        : out_(out), end_(end), values_(values) {}

    void run(std::string_view layout) {
        layout_ = layout;
        const std::size_t open = layout.find('(');
        if (open == std::string_view::npos) return;
        const std::size_t close = matching_parenthesis(layout, open);
        const std::size_t restart = reversion_point(open, close);
        std::size_t before = next_value_;
        run_items(open + 1, close);
        // A pass that took no value (a layout without data fields) is not
        // repeated for the values left over.
        while (!stopped_ && next_value_ < values_.size() && next_value_ != before) {
            before = next_value_;
            end_record();
            run_items(restart, close);
        }
        end_record();
    }

private:
    // Where processing resumes when the layout ends with values left: the
    // repeat count of the last top-level group, or the start of the layout.
    std::size_t reversion_point(std::size_t open, std::size_t close) const {
        std::size_t restart = open + 1;
        std::size_t item_start = open + 1;
        for (std::size_t i = open + 1; i < close;) {
            const char c = layout_[i];
            if (c == '\'') {
                i = skip_literal(layout_, i);
            } else if (c == ',') {
                item_start = ++i;
            } else if (c == '(') {
                restart = item_start;
                i = matching_parenthesis(layout_, i) + 1;
            } else {
                ++i;
            }
        }
        return restart;
    }

    // Runs the items between `begin` and `end` (exclusive), once.
    void run_items(std::size_t begin, std::size_t end) {
        std::size_t i = begin;
        while (i < end && !stopped_) {
            const char c = layout_[i];
            if (c == ' ' || c == ',') {
                ++i;
            } else if (c == '\'') {
                const std::size_t after = skip_literal(layout_, i);
                write_literal(layout_.substr(i + 1, after - i - 2));
                i = after;
            } else if (c == '/') {
                end_record();
                ++i;
            } else {
                i = run_counted_item(i, end);
            }
        }
    }

    // An item that may carry a count: k(...), nX, kIw, kFw.d, kEw.d, kAw.
    std::size_t run_counted_item(std::size_t i, std::size_t end) {
        int count = 1;
        if (is_digit(layout_[i])) {
            count = read_number(i);
        }
        const char c = upper(layout_[i]);
        if (c == '(') {
            const std::size_t close = matching_parenthesis(layout_, i);
            for (int k = 0; k < count && !stopped_; ++k) run_items(i + 1, close);
            return close + 1;
        }
        if (c == 'X') {
            column_ += count;
            return i + 1;
        }
        ++i;
        const int width = read_number(i);
        int decimals = 0;
        if (i < end && layout_[i] == '.') {
            ++i;
            decimals = read_number(i);
        }
        for (int k = 0; k < count && !stopped_; ++k) write_field(c, width, decimals);
        return i;
    }

    int read_number(std::size_t& i) const {
        int n = 0;
        while (i < layout_.size() && is_digit(layout_[i])) n = n * 10 + (layout_[i++] - '0');
        return n;
    }

    void move_to_column() {
        if (record_.length() < column_) record_.append_repeated(' ', column_ - record_.length());
    }

    void write_literal(std::string_view quoted) {
        move_to_column();
        for (std::size_t k = 0; k < quoted.size(); ++k) {
            record_.append(quoted[k]);
            if (quoted[k] == '\'' && k + 1 < quoted.size() && quoted[k + 1] == '\'') ++k;
        }
        column_ = record_.length();
    }

    void write_field(char descriptor, int width, int decimals) {
        if (next_value_ >= values_.size()) {
            stopped_ = true;
            return;
        }
        const LayoutValue& value = values_[next_value_++];
        move_to_column();
        switch (descriptor) {
            case 'I':
                assert(value.kind == LayoutValue::Kind::integer);
                edit_integer(record_, width, value.integer);
                break;
            case 'F':
                assert(value.kind == LayoutValue::Kind::real);
                edit_fixed(record_, width, decimals, value.real);
                break;
            case 'E':
                assert(value.kind == LayoutValue::Kind::real);
                edit_exponent(record_, width, decimals, value.real);
                break;
            case 'A':
                assert(value.kind == LayoutValue::Kind::text);
                edit_text(record_, width, value.text);
                break;
            default:
                assert(false && "unknown edit descriptor");
                record_.append_repeated('*', width);
        }
        column_ = record_.length();
    }

    void end_record() {
        out_.write(record_.view().data(), static_cast<std::streamsize>(record_.length()));
        out_ << (end_ == RecordEnd::file ? "\r\n" : "\n");
        record_.clear();
        column_ = 0;
    }

    std::ostream& out_;
    RecordEnd end_;
    std::span<const LayoutValue> values_;
    std::string_view layout_;
    std::size_t next_value_ = 0;
    bool stopped_ = false;
    RecordBuffer record_;
    int column_ = 0;
};

}  // namespace

void write_layout(std::ostream& out, RecordEnd end, std::string_view layout,
                  std::span<const LayoutValue> values) {
    LayoutWriter(out, end, values).run(layout);
}

void write_layout(std::ostream& out, RecordEnd end, std::string_view layout,
                  std::initializer_list<LayoutValue> values) {
    write_layout(out, end, layout, std::span<const LayoutValue>(values.begin(), values.size()));
}

std::string render_layout(std::string_view layout, std::span<const LayoutValue> values) {
    std::ostringstream out;
    write_layout(out, RecordEnd::console, layout, values);
    return out.str();
}

std::string render_layout(std::string_view layout, std::initializer_list<LayoutValue> values) {
    return render_layout(layout, std::span<const LayoutValue>(values.begin(), values.size()));
}

}  // namespace velmora::text

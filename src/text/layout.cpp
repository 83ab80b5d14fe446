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

int read_number(std::string_view layout, std::size_t& i) {
    int n = 0;
    while (i < layout.size() && is_digit(layout[i])) n = n * 10 + (layout[i++] - '0');
    return n;
}

using Item = Layout::Item;

// Writes records with a read layout and a list of values, one record at a time.
class LayoutWriter {
public:
    LayoutWriter(const Layout& layout, std::ostream& out, RecordEnd end, std::span<const LayoutValue> values)
        : text_(layout.text()), items_(layout.items()), out_(out), end_(end), values_(values) {}

    void run(int restart) {
        const int last = static_cast<int>(items_.size());
        std::size_t before = next_value_;
        run_items(0, last);
        // A pass that took no value (a layout without data fields) is not
        // repeated for the values left over.
        while (!stopped_ && next_value_ < values_.size() && next_value_ != before) {
            before = next_value_;
            end_record();
            run_items(restart, last);
        }
        end_record();
    }

private:
    // Runs the items from `begin` up to (not including) `end`, once.
    void run_items(int begin, int end) {
        for (int i = begin; i < end && !stopped_;) {
            const Item& item = items_[static_cast<std::size_t>(i)];
            switch (item.kind) {
            case Item::Kind::literal: write_literal(item); break;
            case Item::Kind::skip: column_ += item.count; break;
            case Item::Kind::slash: end_record(); break;
            case Item::Kind::field:
                for (int k = 0; k < item.count && !stopped_; ++k) write_field(item);
                break;
            case Item::Kind::group:
                for (int k = 0; k < item.count && !stopped_; ++k) run_items(i + 1, item.end);
                i = item.end;
                continue;
            }
            ++i;
        }
    }

    void move_to_column() {
        if (record_.length() < column_) record_.append_repeated(' ', column_ - record_.length());
    }

    void write_literal(const Item& item) {
        move_to_column();
        const std::string_view quoted = text_.substr(item.text_begin, item.text_length);
        if (!item.doubled_quote) {
            record_.append(quoted);
        } else {
            for (std::size_t k = 0; k < quoted.size(); ++k) {
                record_.append(quoted[k]);
                if (quoted[k] == '\'' && k + 1 < quoted.size() && quoted[k + 1] == '\'') ++k;
            }
        }
        column_ = record_.length();
    }

    void write_field(const Item& item) {
        if (next_value_ >= values_.size()) {
            stopped_ = true;
            return;
        }
        const LayoutValue& value = values_[next_value_++];
        move_to_column();
        switch (item.descriptor) {
            case 'I':
                assert(value.kind == LayoutValue::Kind::integer);
                edit_integer(record_, item.width, value.integer);
                break;
            case 'F':
                assert(value.kind == LayoutValue::Kind::real);
                edit_fixed(record_, item.width, item.decimals, value.real);
                break;
            case 'E':
                assert(value.kind == LayoutValue::Kind::real);
                edit_exponent(record_, item.width, item.decimals, value.real);
                break;
            case 'A':
                assert(value.kind == LayoutValue::Kind::text);
                edit_text(record_, item.width, value.text);
                break;
            default:
                assert(false && "unknown edit descriptor");
                record_.append_repeated('*', item.width);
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

    std::string_view text_;
    std::span<const Item> items_;
    std::ostream& out_;
    RecordEnd end_;
    std::span<const LayoutValue> values_;
    std::size_t next_value_ = 0;
    bool stopped_ = false;
    RecordBuffer record_;
    int column_ = 0;
};

}  // namespace

Layout::Layout(std::string_view layout) : text_(layout) {
    const std::size_t open = layout.find('(');
    if (open == std::string_view::npos) return;
    has_layout_ = true;
    const std::size_t close = matching_parenthesis(layout, open);
    // Where the layout resumes when it ends with values left: the repeat
    // count of the last top-level group, or the start of the layout.
    std::size_t restart_text = open + 1;
    read_items(open + 1, close, true, restart_text);
    restart_ = item_count_;
    for (int i = 0; i < item_count_; ++i) {
        if (items_[i].start >= restart_text) {
            restart_ = i;
            break;
        }
    }
}

// Returns the item's index, or -1 when the layout has more items than the
// capacity (a programming error: the rest of the layout is dropped).
int Layout::add(const Item& item) {
    assert(item_count_ < CAPACITY && "layout longer than Layout::CAPACITY items");
    if (item_count_ >= CAPACITY) return -1;
    items_[item_count_] = item;
    return item_count_++;
}

// Reads the items between `begin` and `end` (exclusive) in the order a pass
// over the layout meets them. At the top level, `restart_text` becomes the
// start of the item holding the last group (just past the comma before it).
void Layout::read_items(std::size_t begin, std::size_t end, bool top_level, std::size_t& restart_text) {
    std::size_t item_start = begin;
    std::size_t i = begin;
    while (i < end) {
        const char c = text_[i];
        if (c == ' ' || c == ',') {
            ++i;
            if (c == ',') item_start = i;
            continue;
        }
        Item item{};
        item.start = i;
        item.count = 1;
        if (c == '\'') {
            const std::size_t after = skip_literal(text_, i);
            item.kind = Item::Kind::literal;
            item.text_begin = i + 1;
            item.text_length = after - i - 2;
            item.doubled_quote = text_.substr(item.text_begin, item.text_length).find("''") != std::string_view::npos;
            add(item);
            i = after;
            continue;
        }
        if (c == '/') {
            item.kind = Item::Kind::slash;
            add(item);
            ++i;
            continue;
        }
        // An item that may carry a count: k(...), nX, kIw, kFw.d, kEw.d, kAw.
        if (is_digit(c)) item.count = read_number(text_, i);
        const char descriptor = upper(text_[i]);
        if (descriptor == '(') {
            if (top_level) restart_text = item_start;
            const std::size_t close = matching_parenthesis(text_, i);
            item.kind = Item::Kind::group;
            const int index = add(item);
            read_items(i + 1, close, false, restart_text);
            if (index >= 0) items_[index].end = item_count_;
            i = close + 1;
            continue;
        }
        if (descriptor == 'X') {
            item.kind = Item::Kind::skip;
            add(item);
            ++i;
            continue;
        }
        ++i;
        item.kind = Item::Kind::field;
        item.descriptor = descriptor;
        item.width = read_number(text_, i);
        if (i < end && text_[i] == '.') {
            ++i;
            item.decimals = read_number(text_, i);
        }
        add(item);
    }
}

void Layout::write(std::ostream& out, RecordEnd end, std::span<const LayoutValue> values) const {
    if (!has_layout_) return;
    LayoutWriter(*this, out, end, values).run(restart_);
}

void Layout::write(std::ostream& out, RecordEnd end, std::initializer_list<LayoutValue> values) const {
    write(out, end, std::span<const LayoutValue>(values.begin(), values.size()));
}

void write_layout(std::ostream& out, RecordEnd end, std::string_view layout,
                  std::span<const LayoutValue> values) {
    Layout(layout).write(out, end, values);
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

#include "text/free_form.hpp"

#include "text/field_editing.hpp"
#include "text/record_buffer.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace velmora::text {

namespace {

// ---------------------------------------------------------------------------
// Characters of a free-form input, one at a time, with line ends folded into
// one code: "\n", "\r\n" and a carriage return at the very end of the input
// all end a line. A line longer than MAX_RECORD_LENGTH characters ends the
// input with RECORD_TOO_LONG: no character beyond the bound is read, so an
// endless line (a link to /dev/zero, a pipe that never sends a line end)
// cannot keep the reader busy.

constexpr int RECORD_TOO_LONG = -3;
constexpr int LINE_END = -2;
constexpr int INPUT_END = -1;

class CharSource {
public:
    explicit CharSource(std::istream& in) : in_(in) {}

    int next() {
        if (too_long_) return RECORD_TOO_LONG;
        const auto c = in_.get();
        if (c == std::istream::traits_type::eof()) return INPUT_END;
        if (c == '\n') return end_line();
        if (c == '\r') {
            const auto following = in_.peek();
            if (following == '\n') {
                in_.get();
                return end_line();
            }
            if (following == std::istream::traits_type::eof()) return end_line();
        }
        if (line_length_ == MAX_RECORD_LENGTH) {
            too_long_ = true;
            return RECORD_TOO_LONG;
        }
        ++line_length_;
        return static_cast<unsigned char>(std::istream::traits_type::to_char_type(c));
    }

    // Drops what is left of the current line, its line end included. Returns
    // false when the line turns out longer than the bound.
    bool skip_line() {
        int c = next();
        while (c != LINE_END && c != INPUT_END && c != RECORD_TOO_LONG) c = next();
        return c != RECORD_TOO_LONG;
    }

private:
    int end_line() {
        line_length_ = 0;
        return LINE_END;
    }

    std::istream& in_;
    std::size_t line_length_ = 0;  // characters of the current line so far
    bool too_long_ = false;
};

bool is_blank(int c) { return c == ' ' || c == '\t'; }

bool ends_line(int c) { return c == LINE_END || c == INPUT_END || c == RECORD_TOO_LONG; }

bool ends_value(int c) { return ends_line(c) || is_blank(c) || c == ',' || c == '/'; }

// ---------------------------------------------------------------------------
// The text of one value, `r*value`, `r*` or `value`, taken in character by
// character and kept in a normalised form: sign, significant digits and the
// decimal exponent of the form 0.ddd x 10^e. Only the first MAX_DIGITS
// significant digits are kept; any non-zero digit beyond them is remembered as
// a trailing 1, which leaves the correctly rounded single-precision value
// unchanged (no halfway point between two floats has that many digits).

class ValueText {
public:
    void add(char c) {
        if (malformed_) return;
        if (c == '*') {
            take_repeat_count();
            return;
        }
        const bool first = !has_characters_;
        has_characters_ = true;
        const bool digit = c >= '0' && c <= '9';
        if (in_exponent_) {
            if (digit) {
                ++exponent_digits_;
                if (exponent_ < EXPONENT_LIMIT) exponent_ = exponent_ * 10 + (c - '0');
            } else if ((c == '+' || c == '-') && !exponent_sign_seen_ && exponent_digits_ == 0) {
                exponent_sign_seen_ = true;
                exponent_negative_ = c == '-';
            } else {
                malformed_ = true;
            }
            return;
        }
        if (digit) {
            add_mantissa_digit(c);
        } else if ((c == '+' || c == '-') && first) {
            signed_ = true;
            negative_ = c == '-';
        } else if (c == '.' && !point_seen_) {
            point_seen_ = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && mantissa_digits_ > 0) {
            in_exponent_ = true;
        } else {
            malformed_ = true;
        }
    }

    bool malformed() const { return malformed_; }
    // `r*` with nothing after it: r null values.
    bool is_null() const { return repeat_ > 0 && !has_characters_; }
    int repeat() const { return repeat_ > 0 ? repeat_ : 1; }

    // Optional sign and digits, of any length: beyond 32 bits the nearest
    // value an int holds, INT_MAX or INT_MIN.
    bool to_integer(int& value) const {
        if (!well_formed() || point_seen_ || in_exponent_) return false;
        if (significant_before_point_ > 10) {
            value = negative_ ? INT_MIN : INT_MAX;
            return true;
        }
        long long magnitude = 0;
        for (int i = 0; i < digit_count_; ++i) magnitude = magnitude * 10 + (digits_[i] - '0');
        const long long signed_value = negative_ ? -magnitude : magnitude;
        value = static_cast<int>(std::clamp<long long>(signed_value, INT_MIN, INT_MAX));
        return true;
    }

    // Rounded once, to nearest, to single precision; beyond its range is an error.
    bool to_real(float& value) const {
        if (!well_formed()) return false;
        if (in_exponent_ && exponent_digits_ == 0) return false;
        if (digit_count_ == 0) {
            value = negative_ ? -0.0f : 0.0f;
            return true;
        }
        // digits x 10^(point position - digit count), written as "[-]ddd[1]e[-]n":
        // no decimal point, so the conversion does not depend on the locale.
        long long exponent = significant_before_point_ - fraction_leading_zeros_ - digit_count_ - (sticky_ ? 1 : 0);
        exponent += exponent_negative_ ? -exponent_ : exponent_;
        if (exponent > EXPONENT_CLAMP) exponent = EXPONENT_CLAMP;
        if (exponent < -EXPONENT_CLAMP) exponent = -EXPONENT_CLAMP;

        char text[MAX_DIGITS + 32];
        int length = 0;
        if (negative_) text[length++] = '-';
        for (int i = 0; i < digit_count_; ++i) text[length++] = digits_[i];
        if (sticky_) text[length++] = '1';
        text[length++] = 'e';
        if (exponent < 0) {
            text[length++] = '-';
            exponent = -exponent;
        }
        char reversed[24];
        int count = 0;
        do {
            reversed[count++] = static_cast<char>('0' + exponent % 10);
            exponent /= 10;
        } while (exponent > 0);
        while (count > 0) text[length++] = reversed[--count];
        text[length] = '\0';

        const float converted = std::strtof(text, nullptr);
        if (std::isinf(converted)) return false;
        value = converted;
        return true;
    }

private:
    static constexpr int MAX_DIGITS = 160;
    static constexpr long long EXPONENT_LIMIT = 1'000'000'000;
    static constexpr long long EXPONENT_CLAMP = 100'000;

    bool well_formed() const { return !malformed_ && mantissa_digits_ > 0; }

    void add_mantissa_digit(char c) {
        ++mantissa_digits_;
        if (c == '0' && digit_count_ == 0) {
            if (point_seen_) ++fraction_leading_zeros_;
            return;
        }
        if (!point_seen_) ++significant_before_point_;
        if (digit_count_ < MAX_DIGITS)
            digits_[digit_count_++] = c;
        else if (c != '0')
            sticky_ = true;
    }

    // The digits so far were a repeat count: a positive integer without sign.
    void take_repeat_count() {
        int count = 0;
        if (repeat_ > 0 || signed_ || point_seen_ || in_exponent_ || mantissa_digits_ == 0 ||
            !to_integer(count) || count <= 0) {
            malformed_ = true;
            return;
        }
        *this = ValueText{};
        repeat_ = count;
    }

    // Only whether there were characters matters, never how many, and the
    // counts below are 64-bit: a line is bounded far below their range, so no
    // length of a value can overflow them.
    int repeat_ = 0;
    bool has_characters_ = false;  // after the repeat count, if any
    bool malformed_ = false;
    bool signed_ = false;
    bool negative_ = false;
    bool point_seen_ = false;
    long long mantissa_digits_ = 0;
    char digits_[MAX_DIGITS]{};
    int digit_count_ = 0;
    bool sticky_ = false;
    long long significant_before_point_ = 0;
    long long fraction_leading_zeros_ = 0;
    bool in_exponent_ = false;
    bool exponent_sign_seen_ = false;
    bool exponent_negative_ = false;
    long long exponent_digits_ = 0;
    long long exponent_ = 0;
};

// Stores the value (r times for r*value) into the items from `next` on.
// Returns error when the text is not a valid value for an item, the items
// filled before that one keeping their new values, and missing_value for `r*`
// when null values are refused.
ReadOutcome store_value(const ValueText& text, std::span<const ReadItem> items, std::size_t& next, Nulls nulls) {
    if (text.malformed()) return ReadOutcome::error;
    if (text.is_null() && nulls == Nulls::refused) return ReadOutcome::missing_value;
    for (int copy = 0; copy < text.repeat() && next < items.size(); ++copy, ++next) {
        if (text.is_null()) continue;
        const ReadItem& item = items[next];
        if (item.kind == ReadItem::Kind::integer) {
            if (!text.to_integer(*item.integer)) return ReadOutcome::error;
        } else {
            if (!text.to_real(*item.real)) return ReadOutcome::error;
        }
    }
    return ReadOutcome::success;
}

// ---------------------------------------------------------------------------
// Free-form writing.

constexpr int LAST_COLUMN = 80;
constexpr int SIGNIFICANT_DIGITS = 7;

// Whether the text of a written field reads back to exactly `value`.
bool reads_back(std::string_view field, float value) {
    ValueText text;
    for (char c : field)
        if (c != ' ') text.add(c);
    float read = 0.0f;
    return text.to_real(read) && std::bit_cast<std::uint32_t>(read) == std::bit_cast<std::uint32_t>(value);
}

// A real in 15 columns with 7 significant digits: F11.d plus 4 blanks for
// magnitudes from 0.1 up to 10 000 000, E15.7 otherwise. Seven digits do not
// always tell two neighbouring single-precision values apart; such a value is
// written with 8 or 9 digits instead (E16.8, E17.9), so that the data files
// always read back to the values that were saved.
void edit_free_form_real(RecordBuffer& field, float value) {
    if (!std::isfinite(value)) {
        edit_exponent(field, 15, SIGNIFICANT_DIGITS, value);
        return;
    }
    if (value == 0.0f && std::signbit(value)) {
        // A field edit writes zero without its sign; keep the sign of -0.0.
        field.append_repeated(' ', 1);
        field.append("-0.0000000E+00");
        return;
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude >= 0.1 && magnitude < 1.0e7) {
        int integer_digits = 0;
        for (double power = 1.0; magnitude >= power; power *= 10.0) ++integer_digits;
        int decimals = SIGNIFICANT_DIGITS - integer_digits;
        // A rounding that carries into a new leading digit (9.9999995 to 10.000000)
        // gives up one decimal, so that seven digits remain.
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i) scale *= 10.0;
        if (std::round(magnitude * scale) >= 1.0e7) --decimals;
        if (decimals >= 0) {
            edit_fixed(field, 11, decimals, value);
            field.append_repeated(' ', 4);
            if (reads_back(field.view(), value)) return;
        }
    } else {
        edit_exponent(field, 15, SIGNIFICANT_DIGITS, value);
        if (reads_back(field.view(), value)) return;
    }
    for (int digits = SIGNIFICANT_DIGITS + 1; digits <= 9; ++digits) {
        field.clear();
        edit_exponent(field, digits + 8, digits, value);
        if (reads_back(field.view(), value)) return;
    }
}

void end_record(std::ostream& out, const RecordBuffer& record) {
    out << record.view() << "\r\n";
}

}  // namespace

ReadOutcome read_free_form(std::istream& in, std::span<const ReadItem> items, Nulls nulls) {
    CharSource source(in);
    // The rest of the last line used is discarded; an overlong one cannot be.
    const auto finish_line = [&source](ReadOutcome outcome) {
        return source.skip_line() ? outcome : ReadOutcome::record_too_long;
    };
    // A slash ends the read; with nulls refused, only after the last item.
    const auto at_slash = [&](std::size_t filled) {
        const bool missing = nulls == Nulls::refused && filled < items.size();
        return finish_line(missing ? ReadOutcome::missing_value : ReadOutcome::success);
    };
    std::size_t next = 0;
    bool after_comma = true;  // a comma now stands for a null value
    bool inside_line = false;
    while (next < items.size()) {
        int c = source.next();
        if (c == RECORD_TOO_LONG) return ReadOutcome::record_too_long;
        if (c == INPUT_END) return ReadOutcome::end_of_input;
        if (c == LINE_END) {
            after_comma = true;
            inside_line = false;
            continue;
        }
        inside_line = true;
        if (is_blank(c)) continue;
        if (c == ',') {
            if (after_comma) {
                if (nulls == Nulls::refused) return finish_line(ReadOutcome::missing_value);
                ++next;
            } else {
                after_comma = true;
            }
            continue;
        }
        if (c == '/') return at_slash(next);

        ValueText text;
        while (!ends_value(c)) {
            text.add(static_cast<char>(c));
            c = source.next();
        }
        if (c == RECORD_TOO_LONG) return ReadOutcome::record_too_long;
        const ReadOutcome stored = store_value(text, items, next, nulls);
        if (stored != ReadOutcome::success)
            return c == LINE_END || c == INPUT_END ? stored : finish_line(stored);
        after_comma = c == ',';
        if (c == '/') return at_slash(next);
        if (c == LINE_END || c == INPUT_END) {
            after_comma = true;
            inside_line = false;
        }
    }
    return inside_line ? finish_line(ReadOutcome::success) : ReadOutcome::success;
}

ReadOutcome read_free_form(std::istream& in, std::initializer_list<ReadItem> items, Nulls nulls) {
    return read_free_form(in, std::span<const ReadItem>(items.begin(), items.size()), nulls);
}

void skip_byte_order_mark(std::istream& in) {
    static constexpr unsigned char MARK[] = {0xEF, 0xBB, 0xBF};
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) return;
    int matched = 0;
    while (matched < 3 && buffer->sgetc() == MARK[matched]) {
        buffer->sbumpc();
        ++matched;
    }
    if (matched == 3) return;
    // Not a mark: what was taken goes back.
    while (matched-- > 0) buffer->sungetc();
}

ReadOutcome read_answer_character(std::istream& in, char& answer) {
    CharSource source(in);
    const int c = source.next();
    if (c == INPUT_END) return ReadOutcome::end_of_input;
    if (c == LINE_END) {
        answer = ' ';
        return ReadOutcome::success;
    }
    if (!source.skip_line()) return ReadOutcome::record_too_long;
    answer = static_cast<char>(c);
    return ReadOutcome::success;
}

ReadOutcome skip_record(std::istream& in, bool& empty) {
    CharSource source(in);
    const int c = source.next();
    if (c == INPUT_END) return ReadOutcome::end_of_input;
    empty = c == LINE_END;
    if (!empty && !source.skip_line()) return ReadOutcome::record_too_long;
    return ReadOutcome::success;
}

void write_free_form(std::ostream& out, std::span<const WriteItem> items) {
    RecordBuffer record;
    record.append(' ');
    for (const WriteItem& item : items) {
        RecordBuffer field;
        if (item.kind == WriteItem::Kind::integer)
            edit_integer(field, 12, item.integer);
        else
            edit_free_form_real(field, item.real);
        if (record.length() > 1 && record.length() + field.length() > LAST_COLUMN) {
            end_record(out, record);
            record.clear();
            record.append(' ');
        }
        record.append(field.view());
    }
    end_record(out, record);
}

void write_free_form(std::ostream& out, std::initializer_list<WriteItem> items) {
    write_free_form(out, std::span<const WriteItem>(items.begin(), items.size()));
}

}  // namespace velmora::text

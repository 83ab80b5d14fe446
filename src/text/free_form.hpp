#pragma once

#include <cstddef>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <span>

namespace velmora::text {

// Outcome of one free-form read. A record (a line) longer than
// MAX_RECORD_LENGTH characters, its line end not counted, cannot be read: the
// reader stops at the bound, the stream is left inside that record, and the
// rest of it can never be skipped. missing_value is given only by a read that
// refuses null values (Nulls::refused): an item was left without a value.
enum class ReadOutcome { success, end_of_input, error, record_too_long, missing_value };

// What an item without a value of its own means to a read: a null value (two
// commas in a row, a comma at the start of a line, `r*`) or an item after a
// slash. An answer typed at the keyboard keeps the item's contents (a way to
// change some values and leave others); a data file must hold every value, so
// its reads refuse such an item.
enum class Nulls { keep_contents, refused };

inline constexpr std::size_t MAX_RECORD_LENGTH = std::size_t{1} << 20;  // 1 MiB

// One item of a free-form read: where an integer or a real goes.
struct ReadItem {
    enum class Kind { integer, real };
    Kind kind;
    int* integer = nullptr;
    float* real = nullptr;

    ReadItem(int& target) : kind(Kind::integer), integer(&target) {}
    ReadItem(float& target) : kind(Kind::real), real(&target) {}
};

// One free-form (list-directed) read of `items` from `in`.
// - Values are separated by blanks (a tab counts as a blank), one comma, or a
//   line end (a carriage return before the line feed belongs to the line end);
//   empty lines are skipped; the read takes as many lines as it needs, and the
//   rest of the last line it used is discarded, so every read starts on a
//   fresh line.
// - A slash ends the read; items not yet read keep their contents. A null
//   value (two commas in a row, or a comma at the start of a line) leaves its
//   item unchanged. r*value stands for r copies of value, r* for r nulls.
//   With Nulls::refused, a null value, or a slash before the last item, ends
//   the read with missing_value instead.
// - Integers: optional sign and digits, of any length. An integer beyond the
//   32 bits of an item is still a number: it is held as INT_MAX or INT_MIN,
//   which every count and number the program asks for refuses as out of
//   range. The same holds for a repeat count. Reals: optional sign,
//   digits with or without a point, optional exponent with E or D; rounded
//   once, to nearest, to single precision. A real beyond single-precision range,
//   "inf", "nan" or any other text is an error.
// - Every line the read takes, including the rest it discards, counts against
//   MAX_RECORD_LENGTH: a longer one gives record_too_long, even after all
//   items were read.
// Items read before an error, an overlong record or the end of input keep
// their new values.
ReadOutcome read_free_form(std::istream& in, std::span<const ReadItem> items,
                           Nulls nulls = Nulls::keep_contents);
ReadOutcome read_free_form(std::istream& in, std::initializer_list<ReadItem> items,
                           Nulls nulls = Nulls::keep_contents);

// Skips a UTF-8 byte-order mark (the bytes EF BB BF), which some editors put
// at the start of a text file, at the reader's position; anything else is
// left to be read.
void skip_byte_order_mark(std::istream& in);

// Reads one line and gives its first character, or a blank for an empty line
// (layout (A1)). Returns end_of_input when no line is left, record_too_long
// (and leaves `answer` unchanged) for a line beyond MAX_RECORD_LENGTH.
ReadOutcome read_answer_character(std::istream& in, char& answer);

// Reads one line, keeping none of it, and tells whether it was empty (nothing
// before its line end). Returns end_of_input when no line is left and
// record_too_long for a line beyond MAX_RECORD_LENGTH.
ReadOutcome skip_record(std::istream& in, bool& empty);

// One value of a free-form write.
struct WriteItem {
    enum class Kind { integer, real };
    Kind kind;
    int integer = 0;
    float real = 0.0f;

    WriteItem(int v) : kind(Kind::integer), integer(v) {}
    WriteItem(float v) : kind(Kind::real), real(v) {}
    WriteItem(double) = delete;
};

// One free-form write to a data file: a record starting with one blank, each
// integer in 12 columns, each real in 15 columns with 7 significant digits
// (fixed point in 11 columns plus 4 blanks for magnitudes from 0.1 up to but
// not including 10 000 000, otherwise E15.7). The few values whose 7 digits
// would not read back to the same single-precision value (for example
// 12345678) are written E16.8 or E17.9 instead, so a saved file always reads
// back exactly. A value that would pass column 80 starts a new record, again
// with one blank. Records end with CR LF.
void write_free_form(std::ostream& out, std::span<const WriteItem> items);
void write_free_form(std::ostream& out, std::initializer_list<WriteItem> items);

}  // namespace velmora::text

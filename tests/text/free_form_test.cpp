/*
 * Exercises the free-form reader and writer. read_free_form fills a list of int and float items
 * from the lines of a stream and reports how it ended. read_answer_character and skip_record each
 * take one whole line, and write_free_form lays items out into CRLF records. Each parameterised
 * suite shares one body, in which a case gives an input, the outcome and the bit patterns of three
 * floats, with UNTOUCHED marking the items a read must leave alone. CountingInput supplies lines
 * of any length, so the record bound can be shown by the number of characters taken.
 */
#include "text/free_form.hpp"

#include "text/counting_input.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velmora::testing::CountingInput;
using velmora::text::MAX_RECORD_LENGTH;
using velmora::text::Nulls;
using velmora::text::read_answer_character;
using velmora::text::read_free_form;
using velmora::text::ReadItem;
using velmora::text::ReadOutcome;
using velmora::text::skip_record;
using velmora::text::write_free_form;
using velmora::text::WriteItem;

// These are values no case's input produces, so an item that still holds one after a read was not
// written by the reader.
constexpr float UNTOUCHED = -777.0f;
constexpr int UNTOUCHED_INT = -777;

// Comparing bit patterns tells -0.0 from 0.0, which == on floats would not.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// ---------------------------------------------------------------------------
// Reading three reals

struct ThreeRealsCase {
    const char* name;  // the test's name: letters, digits and underscores
    const char* input;
    ReadOutcome outcome;
    float values[3];
    // With keep_contents, a null field leaves the item's earlier contents, which the cases show as
    // U.
    Nulls nulls = Nulls::keep_contents;
};

// GoogleTest shows the case by its name rather than as a byte dump.
void PrintTo(const ThreeRealsCase& c, std::ostream* out) { *out << c.name; }

// The input with its line ends and tabs made visible.
std::string shown(const char* input) {
    // The escaped input goes into SCOPED_TRACE, so a failing case shows line ends and tabs as \n,
    // \r and \t.
    std::string text = "\"";
    for (const char* p = input; *p != '\0'; ++p) {
        if (*p == '\n')
            text += "\\n";
        else if (*p == '\r')
            text += "\\r";
        else if (*p == '\t')
            text += "\\t";
        else
            text += *p;
    }
    return text + "\"";
}

// Each name must be unique within its instantiation, because GoogleTest uses it as the parameter
// name.
std::string case_name(const ::testing::TestParamInfo<ThreeRealsCase>& info) { return info.param.name; }

class ReadThreeReals : public ::testing::TestWithParam<ThreeRealsCase> {};

TEST_P(ReadThreeReals, GivesOutcomeAndValues) {
    const ThreeRealsCase& c = GetParam();
    SCOPED_TRACE(shown(c.input));
    std::istringstream in(c.input);
    float a = UNTOUCHED, b = UNTOUCHED, d = UNTOUCHED;
    // The braces build one ReadItem for each of a, b and d, and the reader stores through them.
    EXPECT_EQ(read_free_form(in, {a, b, d}, c.nulls), c.outcome);
    EXPECT_EQ(bits(a), bits(c.values[0])) << a;
    EXPECT_EQ(bits(b), bits(c.values[1])) << b;
    EXPECT_EQ(bits(d), bits(c.values[2])) << d;
}

// Short aliases keep each case of the tables on one line.
constexpr auto S = ReadOutcome::success;
constexpr auto E = ReadOutcome::error;
constexpr auto EOI = ReadOutcome::end_of_input;
constexpr float U = UNTOUCHED;

// In rest_of_line_ignored the read stops once three items are filled, so "4 five" is never parsed
// and no error arises.
INSTANTIATE_TEST_SUITE_P(
    Separators, ReadThreeReals,
    ::testing::Values(ThreeRealsCase{"blanks", "1 2 3\n", S, {1, 2, 3}},
                      ThreeRealsCase{"commas", "1,2,3", S, {1, 2, 3}},
                      ThreeRealsCase{"commas_between_blanks", "  1 ,  2 ,3  \n", S, {1, 2, 3}},
                      ThreeRealsCase{"tabs", "1\t2\t\t3\n", S, {1, 2, 3}},
                      ThreeRealsCase{"crlf_line_ends", "1\r\n2 3\r\n", S, {1, 2, 3}},
                      ThreeRealsCase{"empty_and_blank_lines_skipped", "1\n\n   \n\t\n2\n3\n", S, {1, 2, 3}},
                      ThreeRealsCase{"comma_before_line_end", "1,\n2,\n3,\n", S, {1, 2, 3}},
                      ThreeRealsCase{"rest_of_line_ignored", "1 2 3 4 five\n", S, {1, 2, 3}}),
    case_name);

// D and d serve as exponent letters too. 1e-50 underflows to +0.0 instead of being refused, and
// "-.0e7" keeps its sign as -0.0.
INSTANTIATE_TEST_SUITE_P(
    RealForms, ReadThreeReals,
    ::testing::Values(ThreeRealsCase{"exponents_and_leading_point", "70E9 2.5e-6 .3", S, {70e9f, 2.5e-6f, 0.3f}},
                      ThreeRealsCase{"d_exponents_signs_trailing_point", "1d2 -1.5D-1 +4.", S, {100.0f, -0.15f, 4.0f}},
                      ThreeRealsCase{"signed_zeros", "-0 0.000 -.0e7", S, {-0.0f, 0.0f, -0.0f}},
                      ThreeRealsCase{"many_digits",
                                     "0.000000000000000000000000000001 1000000000000000000000000000000 007.50",
                                     S,
                                     {1e-30f, 1e30f, 7.5f}},
                      ThreeRealsCase{"largest_magnitudes_and_underflow", "3.40282347e38 -3.4028235E+38 1e-50", S,
                                     {FLT_MAX, -FLT_MAX, 0.0f}},
                      ThreeRealsCase{"smallest_subnormal_and_normal", "1e-45 1.17549435E-38 2E0", S,
                                     {std::numeric_limits<float>::denorm_min(), FLT_MIN, 2.0f}}),
    case_name);

// A count followed by '*' with nothing after it is a repeated null: "1 2*" leaves the second and
// third items alone. A repeat longer than the remaining items fills them and the surplus is
// dropped, as in "5*4". A slash ends both the read and its line, so in "1/2 3\n4 5 6" the next
// line is never touched.
INSTANTIATE_TEST_SUITE_P(
    NullsSlashesAndRepeats, ReadThreeReals,
    ::testing::Values(ThreeRealsCase{"two_commas_null", "1,,3", S, {1, U, 3}},
                      ThreeRealsCase{"blank_between_commas_null", "1, ,3", S, {1, U, 3}},
                      ThreeRealsCase{"leading_comma_null", ",2,3", S, {U, 2, 3}},
                      ThreeRealsCase{"blanks_then_leading_comma_null", "  ,2,3", S, {U, 2, 3}},
                      ThreeRealsCase{"comma_starting_next_line_null", "1\n,3 4", S, {1, U, 3}},
                      ThreeRealsCase{"comma_at_line_end_then_comma_null", "1,\n,3", S, {1, U, 3}},
                      ThreeRealsCase{"three_nulls", ",,,9", S, {U, U, U}},
                      ThreeRealsCase{"slash_after_two", "1 2 /", S, {1, 2, U}},
                      ThreeRealsCase{"slash_ends_read_and_line", "1/2 3\n4 5 6", S, {1, U, U}},
                      ThreeRealsCase{"slash_alone", "\n/\n1 2 3", S, {U, U, U}},
                      ThreeRealsCase{"repeat_fills_all", "3*2.5", S, {2.5f, 2.5f, 2.5f}},
                      ThreeRealsCase{"repeat_of_signed_exponent", "1 2*-4e1", S, {1, -40, -40}},
                      ThreeRealsCase{"repeat_then_values", "2*4 5 6", S, {4, 4, 5}},
                      ThreeRealsCase{"repeat_beyond_items", "5*4", S, {4, 4, 4}},
                      ThreeRealsCase{"repeated_null_before_comma", "2*,7", S, {U, U, 7}},
                      ThreeRealsCase{"repeated_null_before_blank", "2* 7", S, {U, U, 7}},
                      ThreeRealsCase{"repeated_null_at_line_end", "1 2*", S, {1, U, U}},
                      ThreeRealsCase{"repeat_counts_with_leading_zero_and_one", "02*1 1*3", S, {1, 1, 3}},
                      ThreeRealsCase{"repeat_count_beyond_32_bits", "99999999999*1", S, {1, 1, 1}}),
    case_name);

// A data file's reads take no null value and no early slash: an empty field
// is a missing value, never the item's earlier contents.
constexpr auto MISSING = ReadOutcome::missing_value;
// With nulls refused, what is left on the line after every item is filled does not matter, so
// trailing commas or a slash still succeed. An empty field or an early slash stops the read with
// missing_value, leaving the items before it stored and the rest untouched.
constexpr auto REFUSED = Nulls::refused;
INSTANTIATE_TEST_SUITE_P(
    NullsRefused, ReadThreeReals,
    ::testing::Values(ThreeRealsCase{"every_value_there", "1,2 , 3\n", S, {1, 2, 3}, REFUSED},
                      ThreeRealsCase{"repeat_fills_all", "3*2.5", S, {2.5f, 2.5f, 2.5f}, REFUSED},
                      ThreeRealsCase{"comma_before_line_end", "1,\n2,\n3,\n", S, {1, 2, 3}, REFUSED},
                      ThreeRealsCase{"empty_fields_after_the_last_item", "1 2 3,,\n", S, {1, 2, 3}, REFUSED},
                      ThreeRealsCase{"slash_after_the_last_item", "1 2 3 /", S, {1, 2, 3}, REFUSED},
                      ThreeRealsCase{"two_commas", "1,,3", MISSING, {1, U, U}, REFUSED},
                      ThreeRealsCase{"blank_between_commas", "1, ,3", MISSING, {1, U, U}, REFUSED},
                      ThreeRealsCase{"leading_comma", ",2,3", MISSING, {U, U, U}, REFUSED},
                      ThreeRealsCase{"comma_starting_next_line", "1\n,3 4", MISSING, {1, U, U}, REFUSED},
                      ThreeRealsCase{"repeated_null", "1 2*", MISSING, {1, U, U}, REFUSED},
                      ThreeRealsCase{"repeated_null_before_comma", "2*,7", MISSING, {U, U, U}, REFUSED},
                      ThreeRealsCase{"slash_before_the_last_item", "1 2/", MISSING, {1, 2, U}, REFUSED},
                      ThreeRealsCase{"slash_alone", "/\n1 2 3", MISSING, {U, U, U}, REFUSED},
                      ThreeRealsCase{"word_is_still_an_error", "1 x 3", E, {1, U, U}, REFUSED}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    NotANumber, ReadThreeReals,
    ::testing::Values(ThreeRealsCase{"word", "1 abc 3", E, {1, U, U}},
                      ThreeRealsCase{"inf", "inf 2 3", E, {U, U, U}},
                      ThreeRealsCase{"nan", "1 nan 3", E, {1, U, U}},
                      ThreeRealsCase{"minus_infinity", "1 -infinity 3", E, {1, U, U}},
                      ThreeRealsCase{"hexadecimal", "0x1p3 2 3", E, {U, U, U}},
                      ThreeRealsCase{"beyond_largest", "1 2 1e39", E, {1, 2, U}},
                      ThreeRealsCase{"just_beyond_largest_negative", "-3.4028236e38", E, {U, U, U}},
                      ThreeRealsCase{"huge_exponent", "1e99999999999999999999", E, {U, U, U}},
                      ThreeRealsCase{"exponent_without_digits", "1e 2 3", E, {U, U, U}},
                      ThreeRealsCase{"signed_exponent_without_digits", "1e+ 2 3", E, {U, U, U}},
                      ThreeRealsCase{"point_alone", ". 2 3", E, {U, U, U}},
                      ThreeRealsCase{"sign_alone", "- 2 3", E, {U, U, U}},
                      ThreeRealsCase{"exponent_without_mantissa", "e5 2 3", E, {U, U, U}},
                      ThreeRealsCase{"two_points", "1.2.3", E, {U, U, U}},
                      ThreeRealsCase{"two_exponents", "1e5e5", E, {U, U, U}},
                      ThreeRealsCase{"two_signs", "--1", E, {U, U, U}},
                      ThreeRealsCase{"sign_inside", "1+5", E, {U, U, U}},
                      ThreeRealsCase{"lone_carriage_return_inside_line", "1.0 2\r3", E, {1, U, U}},
                      ThreeRealsCase{"zero_repeat_count", "0*5", E, {U, U, U}},
                      ThreeRealsCase{"negative_repeat_count", "-2*5", E, {U, U, U}},
                      ThreeRealsCase{"signed_repeat_count", "+2*5", E, {U, U, U}},
                      ThreeRealsCase{"real_repeat_count", "1.5*2", E, {U, U, U}},
                      ThreeRealsCase{"two_repeat_counts", "2*3*4", E, {U, U, U}},
                      ThreeRealsCase{"star_without_count", "* 2 3", E, {U, U, U}},
                      ThreeRealsCase{"repeat_of_word", "2*x", E, {U, U, U}}),
    case_name);

// Hitting the end of input partway keeps the items already stored. A CR right before the end of
// the stream is taken as a line end, so "1 2 3\r" succeeds.
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, ReadThreeReals,
    ::testing::Values(ThreeRealsCase{"nothing", "", EOI, {U, U, U}},
                      ThreeRealsCase{"only_empty_lines", "\n\n  \n", EOI, {U, U, U}},
                      ThreeRealsCase{"two_of_three_unterminated", "1 2", EOI, {1, 2, U}},
                      ThreeRealsCase{"two_of_three_lines", "1\n2\n", EOI, {1, 2, U}},
                      ThreeRealsCase{"repeat_of_two", "2*8", EOI, {8, 8, U}},
                      ThreeRealsCase{"comma_at_the_end", "1,", EOI, {1, U, U}},
                      ThreeRealsCase{"carriage_return_at_the_end", "1 2 3\r", S, {1, 2, 3}}),
    case_name);

// A typed real is rounded once, straight to single precision, never through
// double precision first.
TEST(FreeFormRead, RoundsTypedRealsOnceToNearestSinglePrecision) {
    // 1 + 2^-24 lies exactly halfway between 1 and the next float, 1 + 2^-23. Every further
    // non-zero digit, even one placed after 300 zeros, moves it above halfway and so up.
    const std::string halfway_above_one = "1.000000059604644775390625";  // 1 + 2^-24
    const std::string zeros(300, '0');
    struct Case {
        std::string text;
        float expected;
    } cases[] = {
        {"0.1", 0.1f},
        {halfway_above_one, 1.0f},  // tie: to the even neighbour
        {halfway_above_one + "000001", std::nextafter(1.0f, 2.0f)},
        {halfway_above_one + zeros, 1.0f},
        {halfway_above_one + zeros + "1", std::nextafter(1.0f, 2.0f)},
        {"0." + zeros + "1e300", 0.1f},
        {"1" + zeros + "e-300", 1.0f},
        // Just below the halfway point 1 + 3 * 2^-24: rounding through double
        // would land on the halfway point and then go up to 1 + 2^-22.
        {"1.000000178813934326171874999", std::nextafter(1.0f, 2.0f)},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        float value = UNTOUCHED;
        // ASSERT stops this test at the first text the reader does not take as a number.
        ASSERT_EQ(read_free_form(in, {value}), ReadOutcome::success) << c.text;
        EXPECT_EQ(bits(value), bits(c.expected)) << c.text;
    }
}

// ---------------------------------------------------------------------------
// Reading integers

// An integer of any length is a number; one beyond 32 bits is held as the
// nearest value an int holds, which every count and number the program asks
// for refuses as out of range.
TEST(FreeFormRead, IntegerItemsTakeSignAndDigitsOfAnyLength) {
    // Integers saturate, so 2147483648 is held as INT_MAX and -2147483649 as INT_MIN. A point, an
    // exponent or a trailing letter makes the field an error and leaves the item untouched.
    struct Case {
        const char* text;
        ReadOutcome outcome;
        int value;
    } cases[] = {
        {"42", S, 42},
        {"  -7\r\n", S, -7},
        {"+3", S, 3},
        {"0012", S, 12},
        {"-0", S, 0},
        {"2147483647", S, INT_MAX},
        {"-2147483648", S, INT_MIN},
        {"2147483648", S, INT_MAX},
        {"-2147483649", S, INT_MIN},
        {"99999999999999999999", S, INT_MAX},
        {"-000000000000000000000000000000000012", S, -12},
        {"1.0", E, UNTOUCHED_INT},
        {"1.", E, UNTOUCHED_INT},
        {"1e2", E, UNTOUCHED_INT},
        {"abc", E, UNTOUCHED_INT},
        {"3x", E, UNTOUCHED_INT},
        {"", EOI, UNTOUCHED_INT},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        int value = UNTOUCHED_INT;
        EXPECT_EQ(read_free_form(in, {value}), c.outcome) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // More digits than the reader keeps.
    std::istringstream in("-" + std::string(500, '7') + "\n");
    // Five hundred sevens after a minus sign still end at INT_MIN.
    int value = UNTOUCHED_INT;
    EXPECT_EQ(read_free_form(in, {value}), S);
    EXPECT_EQ(value, INT_MIN);
}

// One repeated constant is checked against each item kind it fills. "5" suits both an int and a
// float, but "1.5" is stored in the float item and then refused by the int, so the read ends in
// error with the first item already written.
TEST(FreeFormRead, RepeatedValueIsCheckedForEachItemKind) {
    {
        std::istringstream in("2*5\n");
        int material = 0;
        float angle = 0.0f;
        EXPECT_EQ(read_free_form(in, {material, angle}), ReadOutcome::success);
        EXPECT_EQ(material, 5);
        EXPECT_EQ(angle, 5.0f);
    }
    {
        std::istringstream in("2*1.5\n");
        float angle = 0.0f;
        int material = UNTOUCHED_INT;
        EXPECT_EQ(read_free_form(in, {angle, material}), ReadOutcome::error);
        EXPECT_EQ(angle, 1.5f);
        EXPECT_EQ(material, UNTOUCHED_INT);
    }
}

// ---------------------------------------------------------------------------
// Line handling across reads

TEST(FreeFormRead, EachReadStartsOnAFreshLine) {
    // The first read takes 1.5 from one line and 2.5 from the next, and drops ", 9". The second
    // read starts on the line "3 ignored". The third passes over the empty line to reach 4. The
    // fourth finds only the end and leaves count unchanged.
    std::istringstream in("1.5\n2.5, 9\n3 ignored\n\n4\n");
    float first = 0.0f, second = 0.0f;
    EXPECT_EQ(read_free_form(in, {first, second}), ReadOutcome::success);
    EXPECT_EQ(first, 1.5f);
    EXPECT_EQ(second, 2.5f);

    int count = 0;
    EXPECT_EQ(read_free_form(in, {count}), ReadOutcome::success);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(read_free_form(in, {count}), ReadOutcome::success);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(read_free_form(in, {count}), ReadOutcome::end_of_input);
    EXPECT_EQ(count, 4);
}

// The error discards the rest of "1 x 3". The slash in "7 / 8" leaves b as it was. The missing
// value drops the rest of "1,,2 3", so the integer read finds "9".
TEST(FreeFormRead, AfterAnErrorASlashOrAMissingValueTheNextReadTakesTheNextLine) {
    std::istringstream in("1 x 3\r\n7 / 8\r\n1,,2 3\r\n9\r\n");
    float a = 0.0f, b = 0.0f, c = 0.0f;
    EXPECT_EQ(read_free_form(in, {a, b, c}), ReadOutcome::error);
    EXPECT_EQ(read_free_form(in, {a, b}), ReadOutcome::success);
    EXPECT_EQ(a, 7.0f);
    EXPECT_EQ(read_free_form(in, {a, b, c}, Nulls::refused), ReadOutcome::missing_value);
    int count = 0;
    EXPECT_EQ(read_free_form(in, {count}), ReadOutcome::success);
    EXPECT_EQ(count, 9);
}

// Some editors start a UTF-8 file with a byte-order mark; it is no part of
// the first value or answer. Anything else at the start is read as it is.
TEST(ByteOrderMark, IsSkippedAtTheStartAndNothingElseIs) {
    // Only one complete three-byte mark at the very start is removed. A partial mark, or a second
    // one, stays in the stream.
    struct Case {
        const char* text;
        const char* rest;
    } cases[] = {
        {"\xEF\xBB\xBFY\r\n", "Y\r\n"},
        {"\xEF\xBB\xBF", ""},
        {"Y\r\n", "Y\r\n"},
        {"\xEF\xBBY\r\n", "\xEF\xBBY\r\n"},
        {"\xEFY", "\xEFY"},
        {"\xEF", "\xEF"},
        {"\xBB\xBF", "\xBB\xBF"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF 1", "\xEF\xBB\xBF 1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        velmora::text::skip_byte_order_mark(in);
        // The rest is read straight from the stream buffer, so it shows exactly which bytes
        // skip_byte_order_mark consumed.
        const std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(FreeFormRead, ItemsComeFromASpan) {
    std::istringstream in("1 2 3 4 5 6 7 8 9\n");
    float values[9] = {};
    // Each ReadItem is built from a float element of the array, so the read stores straight into
    // values.
    std::vector<ReadItem> items(std::begin(values), std::end(values));
    EXPECT_EQ(read_free_form(in, std::span<const ReadItem>(items)), ReadOutcome::success);
    EXPECT_EQ(values[8], 9.0f);
}

// ---------------------------------------------------------------------------
// Single-character answers

TEST(AnswerCharacter, IsTheFirstCharacterOfTheNextLine) {
    std::istringstream in("yes\n\n\r\n y\nN\r\n1 2\nn");
    // An empty line, a "\r\n" line and a line beginning with a blank all answer ' ', so line ends
    // are never handed back as the answer.
    const char expected[] = {'y', ' ', ' ', ' ', 'N'};
    for (char e : expected) {
        char answer = '?';
        EXPECT_EQ(read_answer_character(in, answer), ReadOutcome::success);
        EXPECT_EQ(answer, e);
    }
    // The answer's line is used up: a numeric read continues on the next one.
    int a = 0, b = 0;
    EXPECT_EQ(read_free_form(in, {a, b}), ReadOutcome::success);
    EXPECT_EQ(b, 2);
    char answer = '?';
    EXPECT_EQ(read_answer_character(in, answer), ReadOutcome::success);
    EXPECT_EQ(answer, 'n');
    // The unterminated last line "n" still gives its character, and only the read after it reaches
    // the end.
    EXPECT_EQ(read_answer_character(in, answer), ReadOutcome::end_of_input);
}

// ---------------------------------------------------------------------------
// The record bound: a line of MAX_RECORD_LENGTH characters (its line end not
// counted) reads, a longer one is refused wherever the reader meets it.

constexpr auto TOO_LONG = ReadOutcome::record_too_long;

// `text` padded with blanks, before it or after it, to `length` characters.
std::string padded_before(const std::string& text, std::size_t length) {
    // length must be at least text.size(), because the difference is unsigned.
    return std::string(length - text.size(), ' ') + text;
}
std::string padded_after(const std::string& text, std::size_t length) {
    return text + std::string(length - text.size(), ' ');
}

// In value_at_the_end_over, the "1" lies within the bound and is stored, while the "2" is the
// character beyond it, so b stays untouched. A line whose values are all read, or which holds only
// blanks, is still refused once its rest passes the bound. The line end, CR included, is not
// counted.
TEST(RecordBound, ALineAtTheBoundReadsAndOneCharacterMoreIsRefused) {
    const std::size_t at = MAX_RECORD_LENGTH;
    const std::size_t over = MAX_RECORD_LENGTH + 1;
    struct Case {
        const char* name;
        std::string input;
        ReadOutcome outcome;
        float values[2];
    };
    const Case cases[] = {
        {"value_at_the_end", padded_before("1 2", at) + "\n", S, {1, 2}},
        {"value_at_the_end_over", padded_before("1 2", over) + "\n", TOO_LONG, {1, U}},
        {"crlf_not_counted", padded_before("1 2", at) + "\r\n", S, {1, 2}},
        {"unterminated_last_line", padded_before("1 2", at), S, {1, 2}},
        {"one_long_token", std::string(at - 1, '0') + "7\n2\n", S, {7, 2}},
        {"one_long_token_over", std::string(over - 1, '0') + "7\n2\n", TOO_LONG, {U, U}},
        {"rest_after_the_values", padded_after("1 2", at) + "\n3\n", S, {1, 2}},
        {"rest_after_the_values_over", padded_after("1 2", over) + "\n3\n", TOO_LONG, {1, 2}},
        {"rest_after_a_slash_over", padded_after("1 /", over) + "\n", TOO_LONG, {1, U}},
        {"rest_after_bad_text_over", padded_after("1 x", over) + "\n", TOO_LONG, {1, U}},
        {"blank_line_over", std::string(over, ' ') + "\n1 2\n", TOO_LONG, {U, U}},
        {"every_line_at_the_bound", padded_before("1", at) + "\n" + padded_before("2", at) + "\n", S, {1, 2}},
        {"second_line_over", "1\n" + padded_before("2", over) + "\n", TOO_LONG, {1, U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        float a = UNTOUCHED, b = UNTOUCHED;
        EXPECT_EQ(read_free_form(in, {a, b}), c.outcome);
        EXPECT_EQ(bits(a), bits(c.values[0])) << a;
        EXPECT_EQ(bits(b), bits(c.values[1])) << b;
    }
}

// A line one character too long is refused before its answer is taken, so answer keeps '?' even
// though 'y' lies within the bound. skip_record sets empty to false for a line with text, to true
// for an empty line, and reports the end of input once nothing is left.
TEST(RecordBound, HoldsForAnswerCharactersAndSkippedLines) {
    for (const std::size_t length : {MAX_RECORD_LENGTH, MAX_RECORD_LENGTH + 1}) {
        const bool fits = length == MAX_RECORD_LENGTH;
        SCOPED_TRACE(length);
        const std::string line = padded_after("yes", length) + "\r\n";
        {
            std::istringstream in(line + "n\n");
            char answer = '?';
            EXPECT_EQ(read_answer_character(in, answer), fits ? S : TOO_LONG);
            EXPECT_EQ(answer, fits ? 'y' : '?');
            if (fits) {
                EXPECT_EQ(read_answer_character(in, answer), S);
                EXPECT_EQ(answer, 'n');
            }
        }
        {
            std::istringstream in(line + "\n");
            bool empty = true;
            EXPECT_EQ(skip_record(in, empty), fits ? S : TOO_LONG);
            EXPECT_FALSE(empty);
            if (fits) {
                EXPECT_EQ(skip_record(in, empty), S);
                EXPECT_TRUE(empty);
                EXPECT_EQ(skip_record(in, empty), EOI);
            }
        }
    }
}

// An endless line (a data file linked to /dev/zero, a pipe that never sends a
// line end) or a token of any length: the reader takes one character beyond
// the bound and stops, never reading on to the end of the line. A token of
// 3 GiB digits followed by a line end is refused in the same way, long before
// any count could reach 2^31.
TEST(RecordBound, AnEndlessLineOrAHugeTokenEndsTheReadAtTheBound) {
    // 3 GiB of digits is more than a 32-bit count can hold, so any read that went to the line's
    // end would show in characters_read.
    constexpr std::uint64_t THREE_GIB = std::uint64_t{3} << 30;
    enum class Reader { integer, two_reals, answer_character, skipped_record };
    struct Case {
        const char* name;
        std::string prefix;  // earlier lines and the start of the endless line
        char filler;
        std::uint64_t filler_count;
        Reader reader;
    };
    const Case cases[] = {
        {"nul_bytes", "", '\0', CountingInput::ENDLESS, Reader::integer},
        {"nul_bytes_after_a_line", "4\n", '\0', CountingInput::ENDLESS, Reader::two_reals},
        {"endless_digits", "", '9', CountingInput::ENDLESS, Reader::integer},
        {"endless_fraction", "1 0.", '0', CountingInput::ENDLESS, Reader::two_reals},
        {"endless_exponent", "1 2e", '1', CountingInput::ENDLESS, Reader::two_reals},
        {"three_gib_token", "", '7', THREE_GIB, Reader::integer},
        {"three_gib_fraction", "0.", '5', THREE_GIB, Reader::two_reals},
        {"endless_blanks", "", ' ', CountingInput::ENDLESS, Reader::two_reals},
        {"endless_rest_after_values", "1 2 ", '3', CountingInput::ENDLESS, Reader::two_reals},
        {"endless_rest_after_bad_text", "x", 'x', CountingInput::ENDLESS, Reader::integer},
        {"endless_rest_after_a_slash", "/", '/', CountingInput::ENDLESS, Reader::integer},
        {"endless_answer", "y", 'y', CountingInput::ENDLESS, Reader::answer_character},
        {"endless_line_skipped", "", '\0', CountingInput::ENDLESS, Reader::skipped_record},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingInput input(c.prefix, c.filler, c.filler_count, "\n1 2\n");
        std::istream in(&input);
        int count = 0;
        float a = 0.0f, b = 0.0f;
        char answer = '?';
        bool empty = false;
        ReadOutcome outcome = S;
        switch (c.reader) {
        case Reader::integer: outcome = read_free_form(in, {count}); break;
        case Reader::two_reals: outcome = read_free_form(in, {a, b}); break;
        case Reader::answer_character: outcome = read_answer_character(in, answer); break;
        case Reader::skipped_record: outcome = skip_record(in, empty); break;
        }
        EXPECT_EQ(outcome, TOO_LONG);
        // The earlier lines, then the bound and one character more.
        const std::size_t earlier_lines = c.prefix.rfind('\n') == std::string::npos ? 0 : c.prefix.rfind('\n') + 1;
        EXPECT_EQ(input.characters_read(), earlier_lines + MAX_RECORD_LENGTH + 1);
    }
}

// ---------------------------------------------------------------------------
// Writing

std::string written(std::initializer_list<WriteItem> items) {
    // Each call writes into its own string stream, so each expected text holds exactly the records
    // of that one list.
    std::ostringstream out;
    write_free_form(out, items);
    return out.str();
}

TEST(FreeFormWrite, IntegersTakeTwelveColumnsAfterOneBlank) {
    // One blank and a 12-column field, followed by the CRLF record end.
    EXPECT_EQ(written({3}), "            3\r\n");
    // The literal 2147483648 does not fit an int, so the minimum is written as -2147483647 - 1 to
    // stay an int item.
    EXPECT_EQ(written({-2147483647 - 1}), "  -2147483648\r\n");
    // Six integers end in column 73; a seventh would pass column 80.
    EXPECT_EQ(written({1, 2, 3, 4, 5, 6, 7}),
              "            1           2           3           4           5           6\r\n"
              "            7\r\n");
}

// Each field is one blank followed by 15 columns. Magnitudes from 0.1 up to 9999999 are written
// fixed with seven significant digits and four trailing blanks. From 1e7 up, and for zero, the
// exponent form is used. Here -0.0 keeps its sign, unlike the E editor.
TEST(FreeFormWrite, RealsTakeFifteenColumnsFixedOrExponentByMagnitude) {
    struct Case {
        float value;
        const char* field;
    } cases[] = {
        {0.1f, "  0.1000000    "},
        {-0.1234567f, " -0.1234567    "},
        {1.0f, "   1.000000    "},
        {-45.0f, "  -45.00000    "},
        {123.25f, "   123.2500    "},
        {12345.67f, "   12345.67    "},
        {9999999.0f, "   9999999.    "},
        {1.0e7f, "  0.1000000E+08"},
        {70e9f, "  0.7000000E+11"},
        {-0.5e-6f, " -0.5000000E-06"},
        {0.0f, "  0.0000000E+00"},
        {-0.0f, " -0.0000000E+00"},
        {1e-30f, "  0.1000000E-29"},
        {1e30f, "  0.1000000E+31"},
    };
    for (const Case& c : cases) EXPECT_EQ(written({c.value}), std::string(" ") + c.field + "\r\n") << c.value;
}

// One blank and five 15-column reals fill 76 columns, so a sixth would reach 91. An integer takes
// 13 columns, so four reals after it end at 73 and a fifth would reach 88. A continuation record
// starts with its own blank.
TEST(FreeFormWrite, NineMaterialValuesTakeTwoRecords) {
    EXPECT_EQ(written({70e9f, 5e9f, 0.3f, 2e9f, -0.5e-6f, 30e-6f, 0.0f, 0.5f, 0.125f}),
              "   0.7000000E+11  0.5000000E+10  0.3000000      0.2000000E+10 -0.5000000E-06\r\n"
              "   0.3000000E-04  0.0000000E+00  0.5000000      0.1250000    \r\n");
    // An integer before five reals pushes the fifth real to the next record.
    EXPECT_EQ(written({2, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}),
              "            2   1.000000       1.000000       1.000000       1.000000    \r\n"
              "    1.000000    \r\n");
    EXPECT_EQ(written({2, -45.0f}), "            2  -45.00000    \r\n");
}

// Seven digits cannot tell every pair of neighbouring single-precision values
// apart; those values get the digits they need.
TEST(FreeFormWrite, ValuesThatSevenDigitsCannotHoldGetMoreDigits) {
    // 12345678 and its neighbours differ in the eighth digit, so the mantissa gets eight digits
    // and the field grows to 16 columns.
    EXPECT_EQ(written({12345678.0f}), "   0.12345678E+08\r\n");
    EXPECT_EQ(written({1234567.5f}), "   0.12345675E+07\r\n");
    EXPECT_EQ(written({std::nextafter(0.1f, 0.0f)}), "   0.99999994E-01\r\n");
    EXPECT_EQ(written({FLT_MAX}), "   0.34028235E+39\r\n");
    EXPECT_EQ(written({-FLT_MAX}), "  -0.34028235E+39\r\n");
}

// ---------------------------------------------------------------------------
// Round trip: whatever is written reads back to the same values.

TEST(FreeFormRoundTrip, WrittenValuesReadBackUnchanged) {
    std::vector<float> values = {1e-30f, -1e-30f, 1e30f, 0.1f, -0.1f, 9999999.0f, 1.0e7f, -0.0f, 0.0f,
                                 FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                                 std::nextafter(0.1f, 0.0f), std::nextafter(1.0e7f, 0.0f), 12345678.0f,
                                 1234567.5f, 0.3f, 70e9f, 0.99999994f, 3.1415927f};
    // A spread of bit patterns over the whole finite range.
    std::uint32_t state = 12345u;
    // The generator starts from a fixed seed, so the spread of patterns is the same on every run.
    // Patterns for infinities and NaNs are dropped because the reader refuses them.
    while (values.size() < 20000) {
        state = state * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(state);
        if (std::isfinite(value)) values.push_back(value);
    }

    std::vector<WriteItem> written_items(values.begin(), values.end());
    std::ostringstream out;
    write_free_form(out, std::span<const WriteItem>(written_items));
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // getline removes the '\n', which leaves at most 80 columns and the '\r'.
        ASSERT_LE(line.size(), 81u);  // 80 columns and the carriage return
        ASSERT_EQ(line.back(), '\r');
        ASSERT_EQ(line.front(), ' ');
    }

    std::vector<float> read_back(values.size(), UNTOUCHED);
    std::vector<ReadItem> read_items(read_back.begin(), read_back.end());
    std::istringstream in(out.str());
    // A single read of 20000 items goes on from record to record until every item is filled.
    ASSERT_EQ(read_free_form(in, std::span<const ReadItem>(read_items)), ReadOutcome::success);
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(bits(read_back[i]), bits(values[i])) << "value " << values[i];

    std::vector<int> integers = {0, 1, -1, 12, INT_MAX, INT_MIN, 60};
    std::ostringstream int_out;
    // The temporary vector lives until the end of the full expression, so the span stays valid for
    // the whole call.
    write_free_form(int_out, std::span<const WriteItem>(std::vector<WriteItem>(integers.begin(), integers.end())));
    std::vector<int> ints_back(integers.size(), UNTOUCHED_INT);
    std::vector<ReadItem> int_items(ints_back.begin(), ints_back.end());
    std::istringstream int_in(int_out.str());
    ASSERT_EQ(read_free_form(int_in, std::span<const ReadItem>(int_items)), ReadOutcome::success);
    // INT_MIN and INT_MAX must come back exactly, which shows the 12-column field holds every int.
    EXPECT_EQ(ints_back, integers);
}

}  // namespace

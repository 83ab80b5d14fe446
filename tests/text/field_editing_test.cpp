/*
 * Checks the four field editors through small helpers, each of which edits into a fresh
 * RecordBuffer and returns the text it holds. The cases pin down these rules. Fields are
 * right-justified. A leading "0" before the point is dropped when it would not fit. A value that
 * still does not fit fills the width with '*'. Exact ties round away from zero. A zero of either
 * sign prints without a sign, while a negative value that rounds to zero keeps its minus. Infinity
 * shortens to Inf, and then to asterisks. An E field prints a fraction below one with a two-digit
 * signed exponent.
 */
#include "text/field_editing.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using velmora::text::RecordBuffer;

// Each helper builds its own buffer, so no case sees text left by another.
std::string fixed(int w, int d, float v) {
    RecordBuffer b;
    velmora::text::edit_fixed(b, w, d, v);
    return std::string(b.view());
}
std::string exponent(int w, int d, float v) {
    RecordBuffer b;
    velmora::text::edit_exponent(b, w, d, v);
    return std::string(b.view());
}
std::string integer(int w, long long v) {
    RecordBuffer b;
    velmora::text::edit_integer(b, w, v);
    return std::string(b.view());
}
std::string text(int w, std::string_view v) {
    RecordBuffer b;
    velmora::text::edit_text(b, w, v);
    return std::string(b.view());
}

// For an 'E' case, decimals holds the number of significant digits, not decimals after the point.
struct RealCase {
    char kind;
    int width;
    int decimals;
    float value;
    const char* expected;
};

TEST(FieldEditing, RealFieldsFollowTheRoundingZeroAndAsteriskRules) {
    const float inf = std::numeric_limits<float>::infinity();
    // Two examples show the limits. F6.1 of 9999.96 rounds to 10000.0, seven characters for six
    // columns, so it becomes asterisks, while 9999.94 gives 9999.9. E13.7 of -12.5 would be
    // "-0.1250000E+02", fourteen characters, so the leading zero goes and "-.1250000E+02" fills
    // the width exactly. E10.3 of 0.9996 rounds .9996 up to 1.000, the carry shifts it to .100,
    // and the exponent becomes +01.
    const RealCase cases[] = {
        {'F', 4, 2, 0.5f, "0.50"},
        {'F', 3, 2, 0.5f, ".50"},
        {'F', 4, 2, 10.0f, "****"},
        {'F', 5, 2, 0.3f, " 0.30"},
        {'F', 9, 6, 0.005f, " 0.005000"},
        {'F', 7, 2, -45.0f, " -45.00"},
        {'F', 9, 6, 1.0f, " 1.000000"},
        {'F', 6, 1, -156.0f, "-156.0"},
        {'F', 6, 1, 10000.0f, "******"},
        {'F', 6, 1, 9999.94f, "9999.9"},
        {'F', 6, 1, 9999.96f, "******"},
        {'F', 6, 1, -999.94f, "-999.9"},
        {'F', 6, 1, -999.96f, "******"},
        {'F', 4, 2, 9.99f, "9.99"},
        {'F', 4, 2, 9.996f, "****"},
        {'F', 4, 2, -0.5f, "-.50"},
        {'F', 5, 2, -0.001f, "-0.00"},
        {'F', 5, 2, 0.0f, " 0.00"},
        {'F', 5, 2, -0.0f, " 0.00"},
        {'F', 4, 1, 100.0f, "****"},
        {'F', 8, 6, 10.0f, "********"},
        {'F', 10, 6, 0.125f, "  0.125000"},
        {'F', 5, 2, 0.125f, " 0.13"},   // exact tie: away from zero
        {'F', 5, 2, -0.125f, "-0.13"},
        {'F', 5, 2, 0.115f, " 0.12"},   // 0.115 is stored just above the tie
        {'F', 10, 6, inf, "  Infinity"},
        {'F', 6, 1, inf, "   Inf"},
        {'F', 6, 1, -inf, "  -Inf"},
        {'F', 2, 1, -inf, "**"},
        {'F', 5, 2, std::numeric_limits<float>::quiet_NaN(), "  NaN"},
        {'E', 10, 3, -12345.0f, "-0.123E+05"},
        {'E', 10, 3, 12345.0f, " 0.123E+05"},
        {'E', 13, 7, 12.5f, "0.1250000E+02"},
        {'E', 13, 7, -12.5f, "-.1250000E+02"},
        {'E', 12, 6, -12.5f, "-.125000E+02"},
        {'E', 13, 7, 0.0f, "0.0000000E+00"},
        {'E', 13, 7, -0.0f, "0.0000000E+00"},
        {'E', 13, 7, 1.0e20f, "0.1000000E+21"},
        {'E', 11, 3, 250.0f, "  0.250E+03"},
        {'E', 10, 3, 0.9996f, " 0.100E+01"},  // the carry moves the exponent
        {'E', 10, 3, 1.0e-30f, " 0.100E-29"},
        {'E', 12, 5, -3.4e38f, "-0.34000E+39"},
        {'E', 10, 3, 1.0e-45f, " 0.140E-44"},
        {'E', 13, 7, -inf, "    -Infinity"},
    };
    for (const RealCase& c : cases) {
        const std::string got = c.kind == 'F' ? fixed(c.width, c.decimals, c.value)
                                              : exponent(c.width, c.decimals, c.value);
        // The message names the field shape and the value, for instance "F6.1 of 9999.96".
        EXPECT_EQ(got, c.expected) << c.kind << c.width << '.' << c.decimals << " of " << c.value;
    }
}

// An integer field gives no sign column to positive values, so -10 needs three columns and
// overflows a width of 2. A text field is right-justified when shorter than the width and keeps
// only its leftmost characters when longer, so "Nxx" in two columns becomes "Nx".
TEST(FieldEditing, IntegerAndTextFields) {
    EXPECT_EQ(integer(2, 100), "**");
    EXPECT_EQ(integer(2, 99), "99");
    EXPECT_EQ(integer(2, -9), "-9");
    EXPECT_EQ(integer(2, -10), "**");
    EXPECT_EQ(integer(4, 1111), "1111");
    EXPECT_EQ(integer(3, 0), "  0");
    EXPECT_EQ(text(6, "FIBER "), "FIBER ");
    EXPECT_EQ(text(5, "Nxx"), "  Nxx");
    EXPECT_EQ(text(2, "Nxx"), "Nx");
    EXPECT_EQ(text(1, "y"), "y");
}

}  // namespace

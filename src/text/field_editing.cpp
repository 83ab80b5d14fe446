#include "text/field_editing.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmora::text {

namespace {

void right_justify(RecordBuffer& out, int width, std::string_view text) {
    const int length = static_cast<int>(text.size());
    if (length > width) {
        out.append_repeated('*', width);
        return;
    }
    out.append_repeated(' ', width - length);
    out.append(text);
}

// Infinity and NaN in a real field: the long form where it fits, else the
// short one, else asterisks.
void edit_non_finite(RecordBuffer& out, int width, float value) {
    if (std::isnan(value)) {
        right_justify(out, width, "NaN");
        return;
    }
    const bool negative = std::signbit(value);
    std::string_view long_form = negative ? "-Infinity" : "Infinity";
    std::string_view short_form = negative ? "-Inf" : "Inf";
    right_justify(out, width, static_cast<int>(long_form.size()) <= width ? long_form : short_form);
}

// Adds one unit in the last place of a string of decimal digits; returns true
// when the carry runs out of the leftmost digit (all nines became zeros).
bool increment_digits(char* digits, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    return true;
}

// Every single-precision value has a finite decimal expansion of at most 149
// fractional digits and 39 integer digits, so conversions at these precisions
// are exact and the only rounding is the one done here, to nearest with ties
// away from zero.
constexpr int EXACT_FRACTION_DIGITS = 150;
constexpr int EXACT_MANTISSA_DIGITS = 120;

// Most values are decided by far fewer digits: the C library rounds correctly
// at GUARD_DIGITS past the last digit kept, and the first of them then tells
// the rounding direction, unless they read 5 followed by zeros (an exact tie
// or a value within a hair of one), when the exact expansion decides.
constexpr int GUARD_DIGITS = 20;

bool needs_exact_expansion(const char* guard) {
    if (guard[0] != '5') return false;
    for (int i = 1; i < GUARD_DIGITS; ++i)
        if (guard[i] != '0') return false;
    return true;
}

}  // namespace

void edit_integer(RecordBuffer& out, int width, long long value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lld", value);
    right_justify(out, width, std::string_view(text, static_cast<std::size_t>(length)));
}

void edit_fixed(RecordBuffer& out, int width, int decimals, float value) {
    if (!std::isfinite(value)) {
        edit_non_finite(out, width, value);
        return;
    }
    // Exact expansion of the magnitude: integer digits, '.', fraction digits.
    char exact[256];
    const double magnitude = std::fabs(static_cast<double>(value));
    std::snprintf(exact, sizeof exact, "%.*f", decimals + GUARD_DIGITS, magnitude);
    if (needs_exact_expansion(std::strchr(exact, '.') + 1 + decimals))
        std::snprintf(exact, sizeof exact, "%.*f", EXACT_FRACTION_DIGITS, magnitude);
    const char* point = std::strchr(exact, '.');
    const int integer_length = static_cast<int>(point - exact);

    // Keep the integer digits and `decimals` fraction digits, with one spare
    // leading digit to take a carry.
    char digits[256];
    int count = 0;
    digits[count++] = '0';
    for (int i = 0; i < integer_length; ++i) digits[count++] = exact[i];
    for (int i = 0; i < decimals; ++i) digits[count++] = point[1 + i];
    if (point[1 + decimals] >= '5') increment_digits(digits, count);

    // Leading zeros of the integer part go, but one stays before the point.
    const int integer_digits = count - decimals;
    int first = 0;
    while (first < integer_digits - 1 && digits[first] == '0') ++first;
    const bool integer_is_zero = integer_digits - first == 1 && digits[first] == '0';
    const bool negative = value < 0.0f;  // a zero of either sign has no sign

    char text[300];
    int length = 0;
    auto build = [&](bool with_leading_zero) {
        length = 0;
        if (negative) text[length++] = '-';
        if (!integer_is_zero || with_leading_zero)
            for (int i = first; i < integer_digits; ++i) text[length++] = digits[i];
        text[length++] = '.';
        for (int i = integer_digits; i < count; ++i) text[length++] = digits[i];
    };
    build(true);
    if (length > width && integer_is_zero) build(false);
    right_justify(out, width, std::string_view(text, static_cast<std::size_t>(length)));
}

void edit_exponent(RecordBuffer& out, int width, int digits_wanted, float value) {
    if (!std::isfinite(value)) {
        edit_non_finite(out, width, value);
        return;
    }
    char mantissa[256];
    int exponent = 0;
    if (value == 0.0f) {
        for (int i = 0; i < digits_wanted; ++i) mantissa[i] = '0';
    } else {
        // d.ddd...e+xx with the exact digits of the magnitude.
        char exact[256];
        const double magnitude = std::fabs(static_cast<double>(value));
        // d.ddd: the digit after the point is significant digit 2.
        std::snprintf(exact, sizeof exact, "%.*e", digits_wanted - 1 + GUARD_DIGITS, magnitude);
        if (needs_exact_expansion(exact + 1 + digits_wanted))
            std::snprintf(exact, sizeof exact, "%.*e", EXACT_MANTISSA_DIGITS, magnitude);
        const char* e = std::strchr(exact, 'e');
        const int decimal_exponent = std::atoi(e + 1);
        // Significant digits in order, skipping the point.
        char significant[256];
        int count = 0;
        for (const char* p = exact; p < e; ++p)
            if (*p != '.') significant[count++] = *p;
        for (int i = 0; i < digits_wanted; ++i) mantissa[i] = i < count ? significant[i] : '0';
        exponent = decimal_exponent + 1;  // 0.ddd form
        if (digits_wanted < count && significant[digits_wanted] >= '5') {
            if (increment_digits(mantissa, digits_wanted)) {
                mantissa[0] = '1';
                ++exponent;
            }
        }
    }
    const bool negative = value < 0.0f;
    char text[300];
    int length = 0;
    auto build = [&](bool with_leading_zero) {
        length = 0;
        if (negative) text[length++] = '-';
        if (with_leading_zero) text[length++] = '0';
        text[length++] = '.';
        for (int i = 0; i < digits_wanted; ++i) text[length++] = mantissa[i];
        text[length++] = 'E';
        text[length++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        text[length++] = static_cast<char>('0' + magnitude / 10);
        text[length++] = static_cast<char>('0' + magnitude % 10);
    };
    build(true);
    if (length > width) build(false);
    right_justify(out, width, std::string_view(text, static_cast<std::size_t>(length)));
}

void edit_text(RecordBuffer& out, int width, std::string_view value) {
    if (static_cast<int>(value.size()) >= width) {
        out.append(value.substr(0, static_cast<std::size_t>(width)));
        return;
    }
    out.append_repeated(' ', width - static_cast<int>(value.size()));
    out.append(value);
}

}  // namespace velmora::text

// Fw.d and Ew.d field editing checked value by value against a reference
// editor that takes its digits from the C library's exact decimal conversion
// (snprintf at 20 digits past the last one kept, and at 150 decimals or 120
// significant digits when those 20 read 5 followed by zeros), the way this
// program edited real fields before it rounded in integer arithmetic. The
// two must agree on every value and every field shape: floats swept across
// all bit patterns, every kind of exact tie the fields can meet and the
// values beside them, values that round up to a new power of ten or out of
// their field, subnormals, extremes, zeros of both signs and non-finite
// values.
//
// VELMORA_FIELD_SWEEP_STRIDE=n (an odd number) sweeps every n-th bit pattern
// instead of the default stride, for a denser check by hand.

#include "text/field_editing.hpp"
#include "text/record_buffer.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using velmora::text::RecordBuffer;

// ---------------------------------------------------------------------------
// The reference editor.

void reference_right_justify(std::string& out, int width, const std::string& text) {
    if (static_cast<int>(text.size()) > width) {
        out.append(static_cast<std::size_t>(width), '*');
        return;
    }
    out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

void reference_non_finite(std::string& out, int width, float value) {
    if (std::isnan(value)) {
        reference_right_justify(out, width, "NaN");
        return;
    }
    const bool negative = std::signbit(value);
    const std::string long_form = negative ? "-Infinity" : "Infinity";
    const std::string short_form = negative ? "-Inf" : "Inf";
    reference_right_justify(out, width, static_cast<int>(long_form.size()) <= width ? long_form : short_form);
}

bool reference_increment(char* digits, int count) {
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

constexpr int GUARD_DIGITS = 20;

bool needs_exact_expansion(const char* guard) {
    if (guard[0] != '5') return false;
    for (int i = 1; i < GUARD_DIGITS; ++i)
        if (guard[i] != '0') return false;
    return true;
}

std::string reference_fixed(int width, int decimals, float value) {
    std::string out;
    if (!std::isfinite(value)) {
        reference_non_finite(out, width, value);
        return out;
    }
    char exact[256];
    const double magnitude = std::fabs(static_cast<double>(value));
    std::snprintf(exact, sizeof exact, "%.*f", decimals + GUARD_DIGITS, magnitude);
    if (needs_exact_expansion(std::strchr(exact, '.') + 1 + decimals))
        std::snprintf(exact, sizeof exact, "%.*f", 150, magnitude);
    const char* point = std::strchr(exact, '.');
    const int integer_length = static_cast<int>(point - exact);
    char digits[256];
    int count = 0;
    digits[count++] = '0';
    for (int i = 0; i < integer_length; ++i) digits[count++] = exact[i];
    for (int i = 0; i < decimals; ++i) digits[count++] = point[1 + i];
    if (point[1 + decimals] >= '5') reference_increment(digits, count);
    const int integer_digits = count - decimals;
    int first = 0;
    while (first < integer_digits - 1 && digits[first] == '0') ++first;
    const bool integer_is_zero = integer_digits - first == 1 && digits[first] == '0';
    const bool negative = value < 0.0f;
    auto build = [&](bool with_leading_zero) {
        std::string text;
        if (negative) text += '-';
        if (!integer_is_zero || with_leading_zero)
            for (int i = first; i < integer_digits; ++i) text += digits[i];
        text += '.';
        for (int i = integer_digits; i < count; ++i) text += digits[i];
        return text;
    };
    std::string text = build(true);
    if (static_cast<int>(text.size()) > width && integer_is_zero) text = build(false);
    reference_right_justify(out, width, text);
    return out;
}

std::string reference_exponent(int width, int digits_wanted, float value) {
    std::string out;
    if (!std::isfinite(value)) {
        reference_non_finite(out, width, value);
        return out;
    }
    char mantissa[256];
    int exponent = 0;
    if (value == 0.0f) {
        for (int i = 0; i < digits_wanted; ++i) mantissa[i] = '0';
    } else {
        char exact[256];
        const double magnitude = std::fabs(static_cast<double>(value));
        std::snprintf(exact, sizeof exact, "%.*e", digits_wanted - 1 + GUARD_DIGITS, magnitude);
        if (needs_exact_expansion(exact + 1 + digits_wanted))
            std::snprintf(exact, sizeof exact, "%.*e", 120, magnitude);
        const char* e = std::strchr(exact, 'e');
        const int decimal_exponent = std::atoi(e + 1);
        char significant[256];
        int count = 0;
        for (const char* p = exact; p < e; ++p)
            if (*p != '.') significant[count++] = *p;
        for (int i = 0; i < digits_wanted; ++i) mantissa[i] = i < count ? significant[i] : '0';
        exponent = decimal_exponent + 1;
        if (digits_wanted < count && significant[digits_wanted] >= '5') {
            if (reference_increment(mantissa, digits_wanted)) {
                mantissa[0] = '1';
                ++exponent;
            }
        }
    }
    const bool negative = value < 0.0f;
    auto build = [&](bool with_leading_zero) {
        std::string text;
        if (negative) text += '-';
        if (with_leading_zero) text += '0';
        text += '.';
        text.append(mantissa, static_cast<std::size_t>(digits_wanted));
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        text += static_cast<char>('0' + magnitude / 10);
        text += static_cast<char>('0' + magnitude % 10);
        return text;
    };
    std::string text = build(true);
    if (static_cast<int>(text.size()) > width) text = build(false);
    reference_right_justify(out, width, text);
    return out;
}

// ---------------------------------------------------------------------------
// Field shapes and the comparison.

struct Shape {
    char kind;  // 'F' or 'E'
    int width;
    int digits;  // decimals of F, significant digits of E
};

// Every real field of the program's layouts and of its data files (F11.0 to
// F11.7 and E15.7 to E17.9), and a few more: the shortest and the widest
// shapes, fields too narrow for their digits, integer parts of 39 digits.
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {'E', 10, 3}, {'E', 11, 3}, {'E', 12, 5}, {'E', 12, 6}, {'E', 13, 6}, {'E', 13, 7},
        {'E', 15, 7}, {'E', 16, 8}, {'E', 17, 9}, {'E', 5, 1},  {'E', 8, 2},  {'E', 20, 12},
        {'E', 27, 19}, {'F', 4, 1}, {'F', 4, 2},  {'F', 5, 2},  {'F', 6, 1},  {'F', 7, 1},
        {'F', 7, 2},  {'F', 8, 2},  {'F', 8, 6},  {'F', 9, 6},  {'F', 10, 6}, {'F', 11, 0},
        {'F', 11, 1}, {'F', 11, 2}, {'F', 11, 3}, {'F', 11, 4}, {'F', 11, 5}, {'F', 11, 6},
        {'F', 11, 7}, {'F', 3, 0},  {'F', 2, 1},  {'F', 12, 9}, {'F', 30, 19}, {'F', 45, 4},
    };
    return all;
}

std::string edited(const Shape& shape, float value) {
    RecordBuffer buffer;
    if (shape.kind == 'F')
        velmora::text::edit_fixed(buffer, shape.width, shape.digits, value);
    else
        velmora::text::edit_exponent(buffer, shape.width, shape.digits, value);
    return std::string(buffer.view());
}

std::string reference(const Shape& shape, float value) {
    return shape.kind == 'F' ? reference_fixed(shape.width, shape.digits, value)
                             : reference_exponent(shape.width, shape.digits, value);
}

// Counts the comparisons and keeps the first few differences.
class Comparison {
public:
    void check(const Shape& shape, float value) {
        ++compared_;
        const std::string expected = reference(shape, value);
        const std::string got = edited(shape, value);
        if (got == expected) return;
        if (++differences_ <= 20) {
            char line[160];
            std::snprintf(line, sizeof line, "%c%d.%d of %.9g (0x%08x): expected |%s| got |%s|\n", shape.kind,
                          shape.width, shape.digits, static_cast<double>(value), std::bit_cast<std::uint32_t>(value),
                          expected.c_str(), got.c_str());
            report_ += line;
        }
    }
    void check_all_shapes(float value) {
        for (const Shape& shape : shapes()) check(shape, value);
    }
    long compared() const { return compared_; }
    void expect_no_difference() const {
        EXPECT_EQ(differences_, 0) << differences_ << " of " << compared_ << " fields differ; the first:\n" << report_;
    }

private:
    long compared_ = 0;
    long differences_ = 0;
    std::string report_;
};

float next_up(float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); }
float next_down(float v) { return std::nextafter(v, -std::numeric_limits<float>::infinity()); }

// A value, its neighbours a few steps to either side, and their negatives.
void check_around(Comparison& comparison, const Shape& shape, float value, int steps) {
    float up = value;
    float down = value;
    for (int i = 0; i <= steps; ++i) {
        comparison.check(shape, up);
        comparison.check(shape, -up);
        if (i > 0) {
            comparison.check(shape, down);
            comparison.check(shape, -down);
        }
        up = next_up(up);
        down = next_down(down);
    }
}

// Whether the exact decimal expansion of |value| has its digit right after
// the last one the field keeps equal to 5 and only zeros after it.
bool is_exact_tie(const Shape& shape, float value) {
    if (!std::isfinite(value) || value == 0.0f) return false;
    char expansion[200];
    std::snprintf(expansion, sizeof expansion, "%.130e", static_cast<double>(std::fabs(value)));
    const char* e = std::strchr(expansion, 'e');
    const int exponent = std::atoi(e + 1);
    std::string digits(1, expansion[0]);
    digits.append(expansion + 2, static_cast<std::size_t>(e - (expansion + 2)));
    const int kept = shape.kind == 'E' ? shape.digits : exponent + 1 + shape.digits;
    if (kept < 0 || kept >= static_cast<int>(digits.size())) return false;
    return digits[static_cast<std::size_t>(kept)] == '5' &&
           digits.find_first_not_of('0', static_cast<std::size_t>(kept) + 1) == std::string::npos;
}

std::uint32_t sweep_stride() {
    const char* text = std::getenv("VELMORA_FIELD_SWEEP_STRIDE");
    if (text != nullptr) {
        const unsigned long stride = std::strtoul(text, nullptr, 10);
        if (stride > 0 && stride % 2 == 1 && stride <= 0xffffffffUL) return static_cast<std::uint32_t>(stride);
    }
    return 86'243;  // about 50 000 patterns, every binade of both signs
}

// ---------------------------------------------------------------------------

TEST(FieldEditingSweep, EveryFieldShapeOnFloatsAcrossAllBitPatterns) {
    Comparison comparison;
    const std::uint32_t stride = sweep_stride();
    for (std::uint64_t bits = 0; bits <= 0xffffffffULL; bits += stride)
        comparison.check_all_shapes(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    // Subnormals and the smallest normal values, where the integer rounding
    // hands the deepest cases to the library conversion.
    for (std::uint32_t bits = 0; bits < 0x01000000u; bits += 4'099) {
        comparison.check_all_shapes(std::bit_cast<float>(bits));
        comparison.check_all_shapes(-std::bit_cast<float>(bits));
    }
    std::printf("sweep: stride %u, %ld fields compared\n", stride, comparison.compared());
    comparison.expect_no_difference();
}

TEST(FieldEditingSweep, ZerosExtremesAndNonFiniteValues) {
    Comparison comparison;
    const float values[] = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            next_down(std::numeric_limits<float>::min()),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            1.0f,
                            0.1f,
                            0.5f,
                            1.0e20f,
                            16777216.0f,
                            16777215.0f};
    for (const float value : values)
        for (const Shape& shape : shapes()) check_around(comparison, shape, value, 3);
    comparison.expect_no_difference();
}

// Every exact tie of an F field with d decimals is an odd multiple of
// 2^-(d+1); every exact tie of an E field with d digits has an exact
// expansion of d + 1 significant digits ending in 5, either q * 5^j digits
// after the point (q odd, the value q * 2^-j) or an integer.
TEST(FieldEditingSweep, ExactTiesAndTheirNeighboursRoundAwayFromZero) {
    Comparison comparison;
    for (const Shape& shape : shapes()) {
        int ties = 0;
        auto tie = [&](float value) {
            if (!is_exact_tie(shape, value)) return;
            ++ties;
            check_around(comparison, shape, value, 2);
        };
        if (shape.kind == 'F') {
            const double unit = std::ldexp(1.0, -(shape.digits + 1));
            for (std::uint32_t q = 1; q < (1u << 24); q = q < 4'096 ? q + 2 : q + 2 * (q / 512) + 2)
                tie(static_cast<float>(q * unit));
        } else {
            const double low = std::pow(10.0, shape.digits);
            const double high = low * 10.0;
            for (int j = 1; j <= 60; ++j) {
                const double five_j = std::pow(5.0, j);
                const double q_low = std::ceil(low / five_j);
                const double q_high = std::min(high / five_j, 16777216.0);
                if (q_low >= q_high) continue;
                const double q_step = std::max(2.0, 2.0 * std::floor((q_high - q_low) / 400.0));
                for (double q = q_low + (std::fmod(q_low, 2.0) == 0.0 ? 1.0 : 0.0); q < q_high; q += q_step)
                    tie(static_cast<float>(std::ldexp(q, -j)));
            }
            // Integers: (10 t + 5) * 10^p.
            for (int p = 0; p <= 30; ++p)
                for (double t = std::pow(10.0, shape.digits - 1); t < std::pow(10.0, shape.digits);
                     t += std::max(1.0, std::floor(std::pow(10.0, shape.digits) / 300.0)))
                    tie(static_cast<float>((10.0 * t + 5.0) * std::pow(10.0, p)));
        }
        EXPECT_GT(ties, 20) << shape.kind << shape.width << '.' << shape.digits << ": too few ties built";
    }
    std::printf("ties: %ld fields compared\n", comparison.compared());
    comparison.expect_no_difference();
}

// Values at the rounding boundary below each power of ten: they round up to
// a new leading digit (a new exponent in E, one more integer digit in F,
// often out of the field).
TEST(FieldEditingSweep, ValuesThatRoundUpToTheNextPowerOfTen) {
    Comparison comparison;
    for (const Shape& shape : shapes()) {
        for (int p = -45; p <= 39; ++p) {
            const long double power = std::pow(10.0L, p);
            const long double half_unit =
                shape.kind == 'E' ? power * std::pow(10.0L, -shape.digits) / 2 : std::pow(10.0L, -shape.digits) / 2;
            const auto boundary = static_cast<float>(power - half_unit);
            if (std::isfinite(boundary) && boundary > 0.0f) check_around(comparison, shape, boundary, 3);
            const auto exact_power = static_cast<float>(power);
            if (std::isfinite(exact_power) && exact_power > 0.0f) check_around(comparison, shape, exact_power, 2);
        }
    }
    comparison.expect_no_difference();
}

}  // namespace

#include "text/field_editing.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

// ---------------------------------------------------------------------------
// Exact decimal rounding of single-precision values in integer arithmetic.
//
// A finite single-precision value is m * 2^e with m < 2^24 and -149 <= e <= 104,
// so its magnitude times a power of ten is a quotient of integers that fit in
// 128 bits for every scaling a field needs (apart from the smallest values
// at many significant digits, below). Rounding that quotient is exact: an
// exact tie, a remainder of precisely half the divisor, rounds away from zero.

__extension__ typedef unsigned __int128 Wide;

// 5^55 is the largest power of five below 2^128.
constexpr int MAX_FIVE_POWER = 55;

constexpr std::array<Wide, MAX_FIVE_POWER + 1> powers_of_five() {
    std::array<Wide, MAX_FIVE_POWER + 1> powers{};
    Wide p = 1;
    for (Wide& power : powers) {
        power = p;
        p *= 5;
    }
    return powers;
}
constexpr std::array<Wide, MAX_FIVE_POWER + 1> FIVE = powers_of_five();

constexpr std::array<std::uint64_t, 20> powers_of_ten() {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}
constexpr std::array<std::uint64_t, 20> TEN = powers_of_ten();

// The magnitude of a finite value as mantissa * 2^exponent, the mantissa odd
// (or zero), so that exactly representable decimals give small integers.
struct BinaryValue {
    std::uint32_t mantissa;
    int exponent;
};

BinaryValue binary_value(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xffu;
    const std::uint32_t fraction = bits & 0x7fffffu;
    BinaryValue b = biased == 0 ? BinaryValue{fraction, -149}
                                : BinaryValue{fraction | 0x800000u, static_cast<int>(biased) - 150};
    if (b.mantissa != 0) {
        const int zeros = std::countr_zero(b.mantissa);
        b.mantissa >>= zeros;
        b.exponent += zeros;
    }
    return b;
}

// mantissa * 2^exponent * 10^power, as its integer part and whether the
// fraction is at least one half. False when the quotient or its divisor
// would need more bits than the integer type has.
struct Scaled {
    Wide whole = 0;
    bool round_up = false;
};

template <typename Integer>
bool scale_in(BinaryValue b, int power, Scaled& out) {
    constexpr int BITS = static_cast<int>(sizeof(Integer)) * 8;
    constexpr Integer MAX = ~Integer{0};
    // m * 2^e * 10^p = (m * 5^p) * 2^(e + p); a negative p divides by 5^-p.
    Integer numerator = b.mantissa;
    Integer divisor = 1;
    if (power >= 0) {
        if (power > MAX_FIVE_POWER || FIVE[static_cast<unsigned>(power)] > MAX ||
            __builtin_mul_overflow(numerator, static_cast<Integer>(FIVE[static_cast<unsigned>(power)]), &numerator))
            return false;
    } else {
        if (-power > MAX_FIVE_POWER || FIVE[static_cast<unsigned>(-power)] > MAX) return false;
        divisor = static_cast<Integer>(FIVE[static_cast<unsigned>(-power)]);
    }
    const int twos = b.exponent + power;
    if (twos >= 0) {
        if (twos >= BITS || numerator > (MAX >> twos)) return false;
        numerator <<= twos;
    } else {
        const int shift = -twos;
        if (numerator >= Integer{1} << (BITS - 2)) return false;
        if (divisor == 1) {
            // A power-of-two divisor: the shifted-out bits are the fraction.
            if (shift >= BITS - 1) {
                out = {0, false};  // below a quarter
                return true;
            }
            const Integer fraction = numerator & ((Integer{1} << shift) - 1);
            out = {numerator >> shift, fraction >= Integer{1} << (shift - 1)};
            return true;
        }
        if (shift >= BITS || divisor > (MAX >> shift)) {
            if (BITS < 128) return false;  // the wider type decides
            out = {0, false};  // a numerator below 2^126 over a divisor of 2^128 or more
            return true;
        }
        divisor <<= shift;
    }
    if (divisor == 1) {
        out = {numerator, false};
        return true;
    }
    const Integer whole = numerator / divisor;
    const Integer remainder = numerator - whole * divisor;
    out = {whole, remainder >= divisor - remainder};
    return true;
}

// In 64 bits where they suffice (most fields of the program), else in 128.
bool scale(BinaryValue b, int power, Scaled& out) {
    return scale_in<std::uint64_t>(b, power, out) || scale_in<Wide>(b, power, out);
}

// "00" to "99".
constexpr std::array<char, 200> digit_pairs() {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<unsigned>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<unsigned>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}
constexpr std::array<char, 200> DIGIT_PAIRS = digit_pairs();

// Writes `count` decimal digits of `value` (with leading zeros) at `out`,
// two at a time.
template <typename Integer>
void write_digits_of(Integer value, int count, char* out) {
    int i = count;
    while (i >= 2) {
        const auto pair = static_cast<unsigned>(value % 100) * 2;
        value /= 100;
        out[--i] = DIGIT_PAIRS[pair + 1];
        out[--i] = DIGIT_PAIRS[pair];
    }
    if (i == 1) out[0] = static_cast<char>('0' + value % 10);
}
void write_digits(std::uint64_t value, int count, char* out) {
    if (value <= 0xffffffffu)
        write_digits_of(static_cast<std::uint32_t>(value), count, out);
    else
        write_digits_of(value, count, out);
}

// The decimal digits of a wide integer, without leading zeros ("0" for zero);
// returns their number.
int write_wide(Wide value, char* out) {
    char reversed[40];
    int count = 0;
    while (value > std::numeric_limits<std::uint64_t>::max()) {
        reversed[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    }
    auto narrow = static_cast<std::uint64_t>(value);
    do {
        reversed[count++] = static_cast<char>('0' + narrow % 10);
        narrow /= 10;
    } while (narrow != 0);
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

// floor(log10 of 2^n), for |n| well within the range of a single-precision
// exponent; may be one too small, which the search below corrects.
int decimal_exponent_estimate(int binary_exponent) { return (binary_exponent * 78913) >> 18; }

// The first `count` significant digits of |value| (finite, not zero),
// rounded to nearest with ties away from zero, and the exponent of the
// 0.ddd form.
void significant_digits(float value, int count, char* digits, int& exponent) {
    const BinaryValue b = binary_value(value);
    // 10^power10 <= |value| < 10^(power10 + 1) once the search settles.
    int power10 = decimal_exponent_estimate(static_cast<int>(std::bit_width(b.mantissa)) - 1 + b.exponent);
    const std::uint64_t lowest = TEN[static_cast<unsigned>(count - 1)];
    const std::uint64_t limit = TEN[static_cast<unsigned>(count)];
    Scaled scaled;
    for (;;) {
        if (!scale(b, count - 1 - power10, scaled)) {
            // Only the smallest values, far below 1e-30 for the fields of this
            // program, need more than 128 bits. Their exact expansions run to
            // dozens of digits, so none of them lies exactly halfway between
            // two results (a tie needs an expansion of count + 1 digits, whose
            // quotient above is below 10^(count + 1)): the library's correctly
            // rounded conversion gives the same digits as the rule here.
            char text[64];
            const double magnitude = std::fabs(static_cast<double>(value));
            const auto result =
                std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, count - 1);
            digits[0] = text[0];
            int at = count > 1 ? 2 : 1;  // "d.ddd" or "d"
            for (int i = 1; i < count; ++i) digits[i] = text[at++];
            ++at;  // 'e'
            int decimal_exponent = 0;
            const bool negative = text[at] == '-';
            std::from_chars(text + at + 1, result.ptr, decimal_exponent);
            exponent = (negative ? -decimal_exponent : decimal_exponent) + 1;
            return;
        }
        if (scaled.whole >= limit) {
            ++power10;
        } else if (scaled.whole < lowest) {
            --power10;
        } else {
            break;
        }
    }
    auto rounded = static_cast<std::uint64_t>(scaled.whole) + (scaled.round_up ? 1 : 0);
    if (rounded == limit) {  // 9.99...5 up to the next power of ten
        rounded = lowest;
        ++power10;
    }
    write_digits(rounded, count, digits);
    exponent = power10 + 1;
}

// |value| (finite) rounded to `decimals` decimals: the integer part and the
// decimals as one integer below 10^decimals.
void fixed_digits(float value, int decimals, Wide& integer_part, std::uint64_t& fraction) {
    const BinaryValue b = binary_value(value);
    fraction = 0;
    if (b.exponent >= 0) {
        integer_part = Wide{b.mantissa} << b.exponent;  // below 2^128: the value is a float
        return;
    }
    const int fraction_bits = -b.exponent;
    std::uint32_t fraction_mantissa = b.mantissa;
    integer_part = 0;
    if (fraction_bits < 32) {
        integer_part = b.mantissa >> fraction_bits;
        fraction_mantissa = b.mantissa & ((std::uint32_t{1} << fraction_bits) - 1);
    }
    Scaled scaled;
    // The fraction is below 2^24 / 2^e and decimals at most MAX_FIELD_DIGITS:
    // the quotient always fits.
    scale({fraction_mantissa, b.exponent}, decimals, scaled);
    fraction = static_cast<std::uint64_t>(scaled.whole) + (scaled.round_up ? 1 : 0);
    if (fraction == TEN[static_cast<unsigned>(decimals)]) {
        fraction = 0;
        integer_part += 1;
    }
}

}  // namespace

void edit_integer(RecordBuffer& out, int width, long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    right_justify(out, width, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void edit_fixed(RecordBuffer& out, int width, int decimals, float value) {
    assert(decimals >= 0 && decimals <= MAX_FIELD_DIGITS);
    if (!std::isfinite(value)) {
        edit_non_finite(out, width, value);
        return;
    }
    if (decimals < 0 || decimals > MAX_FIELD_DIGITS) {
        out.append_repeated('*', width);
        return;
    }
    Wide integer_part = 0;
    std::uint64_t fraction = 0;
    fixed_digits(value, decimals, integer_part, fraction);
    char integer_digits[40];
    const int integer_length = write_wide(integer_part, integer_digits);
    const bool integer_is_zero = integer_part == 0;
    const bool negative = value < 0.0f;  // a zero of either sign has no sign

    char text[80];
    int length = 0;
    auto build = [&](bool with_leading_zero) {
        length = 0;
        if (negative) text[length++] = '-';
        if (!integer_is_zero || with_leading_zero)
            for (int i = 0; i < integer_length; ++i) text[length++] = integer_digits[i];
        text[length++] = '.';
        write_digits(fraction, decimals, text + length);
        length += decimals;
    };
    build(true);
    if (length > width && integer_is_zero) build(false);
    right_justify(out, width, std::string_view(text, static_cast<std::size_t>(length)));
}

void edit_exponent(RecordBuffer& out, int width, int digits_wanted, float value) {
    assert(digits_wanted >= 1 && digits_wanted <= MAX_FIELD_DIGITS);
    if (!std::isfinite(value)) {
        edit_non_finite(out, width, value);
        return;
    }
    if (digits_wanted < 1 || digits_wanted > MAX_FIELD_DIGITS) {
        out.append_repeated('*', width);
        return;
    }
    // [-][0].ddd...E+xx, the zero before the point only when it fits.
    const bool negative = value < 0.0f;  // a zero of either sign has no sign
    const int sign_length = negative ? 1 : 0;
    const bool leading_zero = sign_length + 2 + digits_wanted + 4 <= width;
    char text[MAX_FIELD_DIGITS + 8];
    int length = 0;
    if (negative) text[length++] = '-';
    if (leading_zero) text[length++] = '0';
    text[length++] = '.';
    int exponent = 0;
    if (value == 0.0f) {
        std::memset(text + length, '0', static_cast<std::size_t>(digits_wanted));
    } else {
        significant_digits(value, digits_wanted, text + length, exponent);
    }
    length += digits_wanted;
    text[length++] = 'E';
    text[length++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text[length++] = static_cast<char>('0' + magnitude / 10);
    text[length++] = static_cast<char>('0' + magnitude % 10);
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

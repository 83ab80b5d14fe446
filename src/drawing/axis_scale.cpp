#include "drawing/axis_scale.hpp"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace velmora::drawing {

namespace {

constexpr std::string_view MINUS = "\u2212";

// A decimal number given exactly as its digits (no leading zeros, at least
// one digit) times ten to `exponent`, e.g. "15" and 4 for 150000.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool zero() const { return digits == "0"; }
    // The power of ten of the leading digit.
    int magnitude() const { return exponent + static_cast<int>(digits.size()) - 1; }
};

Decimal without_trailing_zeros(Decimal d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

// Plain when the magnitude lies from 0.001 up to below 10000.
bool plain_range(int magnitude) { return magnitude >= -3 && magnitude <= 3; }

std::string written(const Decimal& number, bool plain, bool all_digits = false) {
    if (number.zero()) return "0";
    const Decimal d = all_digits ? number : without_trailing_zeros(number);
    // Built by appending only: g++ 12 at -O3 reports a false -Wrestrict on
    // `"." + std::string` (GCC bug 105329), and appending is what is meant.
    std::string text(number.negative ? MINUS : "");
    if (!plain) {
        text.append(d.digits, 0, 1);
        if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
        return text.append("e").append(std::to_string(d.magnitude()));
    }
    if (d.exponent >= 0) return text.append(d.digits).append(static_cast<std::size_t>(d.exponent), '0');
    const auto decimals = static_cast<std::size_t>(-d.exponent);
    std::string digits = d.digits;
    if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
    const std::size_t units = digits.size() - decimals;
    return text.append(digits, 0, units).append(".").append(digits, units);
}

// A round step as its leading digit (1, 2 or 5) and power of ten.
struct RoundStep {
    int digit = 1;
    int power = 0;
    double value() const { return digit * std::pow(10.0, power); }
};

RoundStep round_step_of(double step) {
    int power = static_cast<int>(std::floor(std::log10(step)));
    double leading = step / std::pow(10.0, power);
    if (leading >= 9.5) {
        ++power;
        leading /= 10.0;
    }
    return {leading < 1.5 ? 1 : leading < 3.5 ? 2 : 5, power};
}

RoundStep next(RoundStep step) {
    if (step.digit == 1) return {2, step.power};
    if (step.digit == 2) return {5, step.power};
    return {1, step.power + 1};
}

// The smallest round step of at least `wanted`.
RoundStep round_step_at_least(double wanted) {
    RoundStep step{1, static_cast<int>(std::floor(std::log10(wanted)))};
    while (step.value() < wanted * (1.0 - 1e-12)) step = next(step);
    return step;
}

struct Extent {
    double low;
    double high;
};

// The data with zero and the margin.
Extent padded(double data_low, double data_high, double margin) {
    const double low = std::min(data_low, 0.0);
    const double high = std::max(data_high, 0.0);
    const double pad = (high - low) * margin;
    return {data_low < 0.0 ? low - pad : low, data_high > 0.0 ? high + pad : high};
}

AxisScale scale_with(const Extent& extent, RoundStep step) {
    const double value = step.value();
    const auto first = static_cast<long long>(std::floor(extent.low / value + 1e-9));
    const auto last = static_cast<long long>(std::ceil(extent.high / value - 1e-9));
    AxisScale scale;
    scale.step = value;
    scale.low = static_cast<double>(first) * value;
    scale.high = static_cast<double>(last) * value;
    // One style for the whole axis: plain when its largest label and its
    // step are both in the plain range.
    const long long widest = std::max(std::llabs(first), std::llabs(last));
    const int widest_magnitude =
        step.power + static_cast<int>(std::to_string(widest * step.digit).size()) - 1;
    const bool plain = plain_range(widest_magnitude) && step.power >= -3;
    for (long long n = first; n <= last; ++n) {
        scale.ticks.push_back(static_cast<double>(n) * value);
        Decimal d;
        d.negative = n < 0;
        d.digits = std::to_string(std::llabs(n) * step.digit);
        d.exponent = step.power;
        scale.labels.push_back(written(d, plain));
    }
    return scale;
}

Extent nonempty(double data_low, double data_high, double margin) {
    const Extent extent = padded(data_low, data_high, margin);
    if (extent.high > extent.low) return extent;
    return {-1.0, 1.0};
}

}  // namespace

double next_round_step(double step) { return next(round_step_of(step)).value(); }

AxisScale round_scale(double data_low, double data_high, int max_intervals, double margin) {
    const Extent extent = nonempty(data_low, data_high, margin);
    RoundStep step = round_step_at_least((extent.high - extent.low) / max_intervals);
    AxisScale scale = scale_with(extent, step);
    // Flooring and ceiling to the step can add an interval at each end.
    while (static_cast<int>(scale.ticks.size()) - 1 > std::max(max_intervals, 2)) {
        step = next(step);
        scale = scale_with(extent, step);
    }
    return scale;
}

AxisScale round_scale_with_step(double data_low, double data_high, double min_step, double margin) {
    return scale_with(nonempty(data_low, data_high, margin), round_step_at_least(min_step));
}

AxisScale within_a_step(const AxisScale& scale, double data_low, double data_high) {
    const double step = scale.step;
    const double slack = step * 1e-9;
    double low = scale.low;
    double high = scale.high;
    while (high - step >= 0.0 && high - std::max(data_high, 0.0) > step + slack) high -= step;
    while (low + step <= 0.0 && std::min(data_low, 0.0) - low > step + slack) low += step;
    if (low == scale.low && high == scale.high) return scale;
    return scale_with({low, high}, round_step_of(step));
}

std::string value_text(double value, int significant, bool all_digits) {
    if (value == 0.0 || !std::isfinite(value)) return "0";
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, std::fabs(value),
                                                   std::chars_format::scientific, std::max(significant, 1) - 1);
    // "d.ddde+XX": the digits and the power of the leading one.
    const std::string_view written_text(text, static_cast<std::size_t>(end.ptr - text));
    const std::size_t e = written_text.find('e');
    Decimal d;
    d.negative = value < 0.0;
    for (const char c : written_text.substr(0, e))
        if (c != '.') d.digits += c;
    const std::size_t sign = e + 1;
    int magnitude = 0;
    std::from_chars(text + sign + (text[sign] == '+' ? 1 : 0), end.ptr, magnitude);
    d.exponent = magnitude - static_cast<int>(d.digits.size()) + 1;
    return written(d, plain_range(magnitude), all_digits);
}

}  // namespace velmora::drawing

#pragma once

#include <string>
#include <vector>

namespace velmora::drawing {

// A round scale for one axis of a plot: the range runs from `low` to `high`,
// both whole multiples of `step` (1, 2 or 5 times a power of ten), and takes
// in zero, so the axis through the origin is always in the picture. `ticks`
// are the multiples of the step from low to high and `labels` their texts.
struct AxisScale {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
    std::vector<double> ticks;
    std::vector<std::string> labels;
};

// The step is the smallest round step that leaves at most `max_intervals`
// intervals (taken as at least 2, which data on both sides of zero need), the range the multiples of it that enclose the data, zero and a
// margin of `margin` times the span of the data on each side. A range without
// extent (all data zero) becomes -1 to 1 in the smallest unit.
AxisScale round_scale(double data_low, double data_high, int max_intervals, double margin = 0.04);

// The same with a step at least `min_step` (which must be a round step):
// the next coarser scale when the labels of a scale do not fit.
AxisScale round_scale_with_step(double data_low, double data_high, double min_step, double margin = 0.04);

// The scale without the whole steps at its ends that lie more than a step
// beyond the data (and zero): no axis runs more than one step past what it
// shows, whatever margin or room for labels widened it.
AxisScale within_a_step(const AxisScale& scale, double data_low, double data_high);

// The next round step after `step`: 1 -> 2 -> 5 -> 10 times the same power.
double next_round_step(double step);

// A number as the plot writes it: plain decimals ("0.25", "−1200") between
// 0.001 and 10000 in magnitude, otherwise a mantissa and a power of ten
// ("2.43e5", "−5e-4"), with at most `significant` significant digits and no
// trailing zeros, or with all of them (`all_digits`: "5.20e5", "0.100"); a
// minus is the typographic minus sign U+2212.
std::string value_text(double value, int significant, bool all_digits = false);

}  // namespace velmora::drawing

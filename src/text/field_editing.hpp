#pragma once

#include "text/record_buffer.hpp"

#include <string_view>

namespace velmora::text {

// Field editing of one value, appended to a record. Every field is exactly
// `width` columns wide: right-justified, or filled with asterisks when the
// value does not fit.
//
// Iw:   decimal digits, leading minus when negative.
// Fw.d: fixed point, d decimals, the zero before the point only when there is
//       room for it.
// Ew.d: "0." + d significant digits + "E" + sign + two-digit exponent, the zero
//       before the point only when there is room for it.
// Aw:   text right-justified when shorter, cut to its first w characters when
//       longer.
//
// Rounding is to the nearest decimal of the stored single-precision value; an
// exact tie rounds away from zero. The digits come from the value's exact
// binary form in integer arithmetic, so every value is rounded exactly, ties
// included, without a multi-precision conversion. A zero of either sign is written without a
// sign; a non-zero value that rounds to zero keeps its sign. Infinities are
// written "Infinity"/"-Infinity" (or "Inf"/"-Inf" where the long form does not
// fit) and NaN as "NaN", right-justified.
// The most decimals of an F field and significant digits of an E field; a
// field asking for more is written as asterisks.
inline constexpr int MAX_FIELD_DIGITS = 19;

void edit_integer(RecordBuffer& out, int width, long long value);
void edit_fixed(RecordBuffer& out, int width, int decimals, float value);
void edit_exponent(RecordBuffer& out, int width, int digits, float value);
void edit_text(RecordBuffer& out, int width, std::string_view value);

}  // namespace velmora::text

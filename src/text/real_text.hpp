#pragma once

#include <optional>
#include <string_view>

namespace velmora::text {

// The single-precision value of a decimal number written as a whole text
// ("1.81e11", "-0.5", "+3", "2E-3"), rounded once to the nearest float as the
// keyboard's numbers are: a value beyond the largest float is infinite, one
// below the smallest is zero or subnormal. "inf" and "nan" are read as such.
// Empty text, blanks, or anything after the number give no value.
std::optional<float> real_from_text(std::string_view text);

}  // namespace velmora::text

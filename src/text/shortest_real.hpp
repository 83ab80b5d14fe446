#pragma once

#include <string>

namespace velmora::text {

// The shortest decimal text that reads back as exactly `value` in single
// precision ("0.1", "2.43e+05", "-1.5e-05"). Infinities and NaN give "inf",
// "-inf" and "nan", which are no numbers in a results file: writers check
// std::isfinite first.
std::string shortest_real(float value);

}  // namespace velmora::text

/*
 * Writes the float with std::to_chars and no format or precision, giving the shortest round-trip
 * text.
 */
#include "text/shortest_real.hpp"

#include <charconv>

namespace velmora::text {

std::string shortest_real(float value) {
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, end.ptr);
}

}  // namespace velmora::text

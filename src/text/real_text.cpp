#include "text/real_text.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

namespace velmora::text {

std::optional<float> real_from_text(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::general);
    if (end != last) return std::nullopt;
    if (error == std::errc()) return value;
    if (error != std::errc::result_out_of_range) return std::nullopt;
    // Beyond the range of floats: the C library's conversion gives the
    // infinity, zero or subnormal that the keyboard's numbers get.
    const std::string terminated(text);
    return std::strtof(terminated.c_str(), nullptr);
}

}  // namespace velmora::text

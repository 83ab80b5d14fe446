#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::unicode {

// One character of a UTF-8 text.
struct Character {
    char32_t code_point;     // U+FFFD for a byte that starts no well-formed sequence
    std::string_view bytes;  // what it is in the text
    bool well_formed;        // false for such a byte
};

// The length of the well-formed sequence at the start of `utf8`: a whole,
// shortest sequence of a scalar value other than the noncharacters U+FFFE and
// U+FFFF; 0 when the first byte starts none (or `utf8` is empty).
inline std::size_t well_formed_length(std::string_view utf8, char32_t* code_point = nullptr) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) {
        if (code_point) *code_point = lead;
        return 1;
    }
    const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > utf8.size()) return 0;
    char32_t c = static_cast<char32_t>(lead & (0x7Fu >> length));
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // The shortest form only, no surrogates, nothing beyond U+10FFFF.
    constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < LEAST[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) return 0;
    if (code_point) *code_point = c;
    return length;
}

// Visits the characters of a UTF-8 text in order: a well-formed sequence (see
// well_formed_length) is one character; any other byte is one replacement
// character U+FFFD on its own.
template <typename Visit>
void for_each_character(std::string_view utf8, Visit&& visit) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = well_formed_length(utf8.substr(i), &c);
        if (length > 0) {
            visit(Character{c, utf8.substr(i, length), true});
            i += length;
        } else {
            visit(Character{U'\uFFFD', utf8.substr(i, 1), false});
            ++i;
        }
    }
}

// The byte offset of the first byte of `utf8` that starts no well-formed
// sequence, or npos when the whole text is well formed.
inline std::size_t first_ill_formed(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = well_formed_length(utf8.substr(i));
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

// U+FFFD, the replacement character, in UTF-8.
inline constexpr std::string_view REPLACEMENT_CHARACTER = "\uFFFD";

}  // namespace velmora::unicode

#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::drawing {

// One character of a text as a picture draws it.
struct Character {
    char32_t code_point;     // U+FFFD for a byte that starts no well-formed sequence
    std::string_view bytes;  // what it is in the text
    bool drawn;              // false for a control character, which is left out
};

// Visits the characters of a UTF-8 text in order: a whole, shortest,
// well-formed sequence of a scalar value other than U+FFFE and U+FFFF is one
// character; any other byte is one replacement character U+FFFD on its own.
// Measuring and drawing both go through here, so a text takes the room it is
// drawn in.
template <typename Visit>
void for_each_character(std::string_view utf8, Visit&& visit) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            visit(Character{lead, utf8.substr(i, 1), lead >= 0x20 && lead != 0x7F});
            ++i;
            continue;
        }
        const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= utf8.size();
        char32_t c = valid ? static_cast<char32_t>(lead & (0x7Fu >> length)) : 0;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The shortest form only, no surrogates, nothing beyond U+10FFFF.
        constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= LEAST[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE &&
                c != 0xFFFF;
        if (valid) {
            visit(Character{c, utf8.substr(i, length), true});
            i += length;
        } else {
            visit(Character{U'\uFFFD', utf8.substr(i, 1), true});
            ++i;
        }
    }
}

}  // namespace velmora::drawing

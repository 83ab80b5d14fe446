#include "unicode/printable.hpp"

#include "unicode/characters.hpp"

namespace velmora::unicode {

bool escaped_when_printed(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F)  // C0, DEL, C1
           || c == 0x2028 || c == 0x2029          // line and paragraph separators
           || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);  // marks, embeddings, overrides and isolates of direction
}

std::string printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for_each_character(utf8, [&out](const Character& c) {
        if (!c.well_formed) {
            out.append(REPLACEMENT_CHARACTER);
        } else if (escaped_when_printed(c.code_point)) {
            constexpr char HEX[] = "0123456789abcdef";
            out.append("\\u");
            // Shifts of 12, 8, 4 and 0 give one hex digit each, so ESC (0x1B) becomes "001b";
            // every escaped code point is at most 0x2069, so four digits hold it.
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(HEX[(c.code_point >> shift) & 0xF]);
        } else {
            out.append(c.bytes);
        }
    });
    return out;
}

}  // namespace velmora::unicode

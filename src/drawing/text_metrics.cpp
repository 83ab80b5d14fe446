/*
 * Estimates how wide a text will be drawn, from per-character advance widths in ems. advance looks
 * up letters in two tables indexed from A and from a, gives every digit one width and some symbols
 * their own, and falls back to a wide default for anything else. text_width sums the widths of the
 * characters that drawn keeps, then scales by the font size and, for bold, by BOLD_WIDENING.
 */
#include "drawing/text_metrics.hpp"

#include "drawing/characters.hpp"

namespace velmora::drawing {

namespace {

// Advance widths of DejaVu Sans, in ems.
constexpr double UPPER[26] = {0.684, 0.686, 0.698, 0.770, 0.632, 0.575, 0.775, 0.752, 0.295,
                              0.295, 0.656, 0.557, 0.863, 0.748, 0.787, 0.603, 0.787, 0.695,
                              0.635, 0.611, 0.732, 0.684, 0.989, 0.685, 0.611, 0.685};
constexpr double LOWER[26] = {0.613, 0.635, 0.550, 0.635, 0.615, 0.352, 0.635, 0.634, 0.278,
                              0.278, 0.579, 0.278, 0.974, 0.634, 0.612, 0.635, 0.635, 0.411,
                              0.521, 0.392, 0.634, 0.592, 0.818, 0.592, 0.592, 0.525};

double advance(char32_t c) {
    if (c >= U'A' && c <= U'Z') return UPPER[c - U'A'];
    if (c >= U'a' && c <= U'z') return LOWER[c - U'a'];
    // All digits share one width, so numbers with the same count of digits measure the same.
    if (c >= U'0' && c <= U'9') return 0.636;
    switch (c) {
    case U' ': case U'\u00A0': case U'.': case U',': case U'\u00B7': return 0.318;
    case U':': case U';': case U'/': return 0.337;
    case U'-': return 0.361;
    case U'(': case U')': case U'[': case U']': return 0.390;
    case U'\'': return 0.275;
    case U'"': return 0.460;
    case U'!': return 0.400;
    case U'_': case U'*': case U'\u00B0': return 0.500;
    case U'%': return 0.950;
    case U'\u0394': return 0.684;  // capital delta
    case U'+': case U'=': case U'<': case U'>': case U'#': case U'\u2212': case U'\u00D7': case U'\u00B1':
        return 0.838;
    default: break;
    }
    return c < 0x80 ? 0.7 : 1.0;  // anything else: wide, so it never runs into its neighbours
}

}  // namespace

double text_width(std::string_view utf8, double size, bool bold) {
    double ems = 0.0;
    for_each_character(utf8, [&ems](const Character& c) {
        if (drawn(c)) ems += advance(c.code_point);
    });
    // For example, "12" at size 10 is 2 × 0.636 × 10 = 12.72 px, or 14.628 px in bold.
    return ems * size * (bold ? BOLD_WIDENING : 1.0);
}

double text_width(const RichText& text, double size, bool bold) {
    double width = 0.0;
    // Subscript runs are measured at their smaller size; bold widens every run alike.
    for (const TextRun& run : text) width += text_width(run.text, run.subscript ? size * SUBSCRIPT_SCALE : size, bold);
    return width;
}

}  // namespace velmora::drawing

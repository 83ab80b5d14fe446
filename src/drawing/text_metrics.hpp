#pragma once

#include "drawing/figure.hpp"

#include <string_view>

namespace velmora::drawing {

// The measures of text in a picture, in font sizes: estimated from a wide
// sans-serif face (DejaVu Sans), so that narrower faces only leave more room.
inline constexpr double LINE_SPACING = 1.3;     // baseline to baseline
inline constexpr double ASCENT = 0.78;          // above the baseline (capitals, digits, accents)
inline constexpr double DESCENT = 0.24;         // below it
inline constexpr double SUBSCRIPT_SCALE = 0.72;  // a subscript's size
inline constexpr double SUBSCRIPT_DROP = 0.25;   // how far a subscript's baseline lies below
inline constexpr double BOLD_WIDENING = 1.15;

// The width of a text, as it is drawn (see for_each_character), in a font of
// `size` pixels.
double text_width(std::string_view utf8, double size, bool bold = false);
double text_width(const RichText& text, double size, bool bold = false);

}  // namespace velmora::drawing

#pragma once

#include "drawing/figure.hpp"

#include <ostream>
#include <string>
#include <string_view>

namespace velmora::drawing {

// Draws the figure as a standalone SVG document, laid out by lay_out: the
// curves in the plot box with a light grid at the round ticks, the axes
// through the origin with arrowheads at their positive ends and the names of
// the resultants there, the tick labels outside the box, the markers as
// rings with their values, the title above and the legend below.
void write_svg(std::ostream& out, const Figure& figure);

// Text made safe for XML character data and attribute values, as
// for_each_character reads it: markup characters escaped, control characters
// dropped, bytes that are not UTF-8 replaced by U+FFFD.
std::string xml_text(std::string_view utf8);

}  // namespace velmora::drawing

#pragma once

#include "drawing/figure.hpp"

#include <vector>

namespace velmora::drawing {

// The text in lines no wider than `width` in a font of `size` pixels, broken
// after spaces, slashes and commas where possible and between characters
// where a piece is too wide on its own; spaces at the end of a line are
// dropped.
std::vector<RichText> wrapped(const RichText& text, double width, double size, bool bold);

}  // namespace velmora::drawing

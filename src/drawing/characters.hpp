#pragma once

#include "unicode/characters.hpp"

namespace velmora::drawing {

// The characters of a text as a picture draws it: measuring and drawing both
// go through unicode::for_each_character, so a text takes the room it is
// drawn in.
using unicode::Character;
using unicode::for_each_character;

// Whether a character is drawn: a control character of ASCII is left out; a
// byte that is not UTF-8 is drawn as U+FFFD.
inline bool drawn(const Character& c) { return c.code_point >= 0x20 && c.code_point != 0x7F; }

}  // namespace velmora::drawing

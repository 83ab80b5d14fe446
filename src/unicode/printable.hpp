#pragma once

#include <string>
#include <string_view>

namespace velmora::unicode {

// A text as it may be printed on a terminal, where a name holding control
// characters could otherwise move the cursor, clear the screen, retitle the
// window or overprint a row with other numbers: every control character (C0,
// DEL and C1), the line and paragraph separators and the marks that reorder
// text by its direction become an escape "\u" and four hex digits that name
// them ("\u001b" for ESC), and each byte that is not UTF-8 becomes U+FFFD.
// Every other character is kept as it is.
std::string printable(std::string_view utf8);

// Whether printable() escapes the character.
bool escaped_when_printed(char32_t code_point);

}  // namespace velmora::unicode

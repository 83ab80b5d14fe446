#pragma once

#include <istream>
#include <ostream>

namespace velmora::text {

// The streams of the console: answers come from `in`, questions, tables and
// messages go to `out`, and the messages of a failed run go to `err`.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Writes "  PRESS ENTER TO CONTINUE" and reads lines until an empty one (a
// trailing carriage return ignored), the end of input or a line longer than
// MAX_RECORD_LENGTH; any other line asks again.
void pause_for_enter(Console& console);

}  // namespace velmora::text

#pragma once

#include <istream>
#include <ostream>
#include <string_view>

namespace velmora::text {

// The streams of the console: answers come from `in`, questions, tables and
// messages go to `out`, and warnings and the messages of a failed run go to
// `err`. `program` is the name the program's entry point gives its lines on
// `err` ("velmora"); none in a test that runs a part of the dialogue.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    std::string_view program = {};
};

// A line on `err` that does not end the run: "<program>: warning: <what>".
void warn(Console& console, std::string_view what);

// Writes "  PRESS ENTER TO CONTINUE" and reads lines until an empty one (a
// trailing carriage return ignored), the end of input or a line longer than
// MAX_RECORD_LENGTH; any other line asks again.
void pause_for_enter(Console& console);

}  // namespace velmora::text

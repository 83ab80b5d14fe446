/*
 * Drives pause_for_enter through a Console made of string streams, or of a CountingInput of any
 * length, and checks what it wrote and how far it read. The first table shows that the prompt is
 * written once, and again after each line that is not empty. A line holding only a blank counts as
 * not empty, a "\r\n" line counts as empty, and reading stops right after the empty line's end or
 * at the end of input. The second table holds it to the record bound, counting the characters
 * taken.
 */
#include "text/console.hpp"

#include "text/counting_input.hpp"
#include "text/free_form.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// input is fed to the pause, expected_output is everything written to the output stream, and
// left_unread is what must remain in the stream afterwards.
struct PauseCase {
    const char* input;
    const char* expected_output;
    const char* left_unread;
};

// For "abc" with no line end: the prompt is written, the non-empty line "abc" brings the prompt a
// second time, and the end of input then ends the pause, which gives two prompts and nothing left.
TEST(Pause, WaitsForAnEmptyLineOrTheEndOfInput) {
    const PauseCase cases[] = {
        {"\n", "  PRESS ENTER TO CONTINUE\n", ""},
        {"\r\nrest\n", "  PRESS ENTER TO CONTINUE\n", "rest\n"},
        {"x\n \n\nrest\n", "  PRESS ENTER TO CONTINUE\n  PRESS ENTER TO CONTINUE\n  PRESS ENTER TO CONTINUE\n",
         "rest\n"},
        {"", "  PRESS ENTER TO CONTINUE\n", ""},
        {"abc", "  PRESS ENTER TO CONTINUE\n  PRESS ENTER TO CONTINUE\n", ""},
    };
    for (const PauseCase& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out, err;
        velmora::text::Console console{in, out, err};
        velmora::text::pause_for_enter(console);
        EXPECT_EQ(out.str(), c.expected_output) << "input: " << c.input;
        // Draining the rest of the stream shows that the pause read through the empty line's end
        // and no further.
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.left_unread);
        // None of these inputs produce anything on the error stream.
        EXPECT_TRUE(err.str().empty());
    }
}

// A line can only be passed over by reading it to its end, which an endless
// line does not have: a line beyond the record bound ends the pause as the
// end of input does, after one character more than the bound.
TEST(Pause, EndsOnALineBeyondTheRecordBound) {
    using velmora::testing::CountingInput;
    using velmora::text::MAX_RECORD_LENGTH;
    const std::string prompt = "  PRESS ENTER TO CONTINUE\n";
    struct Case {
        const char* name;
        std::string prefix;
        char filler;
        std::uint64_t filler_count;
        std::string expected_output;
        std::uint64_t characters_read;
    };
    // The counts are traced as follows. A line of exactly MAX_RECORD_LENGTH 'x' is read whole, MAX
    // characters plus its '\n', and prompts again; the following empty line adds 1 more, for
    // MAX+2. A line one longer stops after MAX+1 characters. For "x\n" then an endless line, the
    // count is 2 plus MAX+1, which is MAX+3.
    const Case cases[] = {
        {"line_at_the_bound", "", 'x', MAX_RECORD_LENGTH, prompt + prompt, MAX_RECORD_LENGTH + 2},
        {"line_over_the_bound", "", 'x', MAX_RECORD_LENGTH + 1, prompt, MAX_RECORD_LENGTH + 1},
        {"endless_nul_bytes", "", '\0', CountingInput::ENDLESS, prompt, MAX_RECORD_LENGTH + 1},
        {"endless_after_a_line", "x\n", 'x', CountingInput::ENDLESS, prompt + prompt, MAX_RECORD_LENGTH + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The suffix "\n\nrest\n" is reached only when the filler is finite. After an endless
        // filler it is never read.
        CountingInput input(c.prefix, c.filler, c.filler_count, "\n\nrest\n");
        std::istream in(&input);
        std::ostringstream out, err;
        velmora::text::Console console{in, out, err};
        velmora::text::pause_for_enter(console);
        EXPECT_EQ(out.str(), c.expected_output);
        // Only characters taken count, so a character the reader merely peeked at does not raise
        // the total.
        EXPECT_EQ(input.characters_read(), c.characters_read);
        EXPECT_TRUE(err.str().empty());
    }
}

}  // namespace

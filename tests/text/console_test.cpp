#include "text/console.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct PauseCase {
    const char* input;
    const char* expected_output;
    const char* left_unread;
};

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
        std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.left_unread);
        EXPECT_TRUE(err.str().empty());
    }
}

}  // namespace

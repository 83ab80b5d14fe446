#include "app/run_sequence.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(RunSequence, EmptyInputEndsWithInputError) {
    std::istringstream in;
    std::ostringstream out, err;
    velmora::text::Console console{in, out, err};
    EXPECT_EQ(velmora::run_program(console, "."), 1);
    EXPECT_FALSE(err.str().empty());
}

}  // namespace

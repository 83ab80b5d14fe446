#include "unicode/characters.hpp"
#include "unicode/printable.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

struct Case {
    const char* what;
    std::string text;
    std::string printed;
};

// What could drive a terminal is named; every other character is kept.
TEST(Printable, EscapesWhatDrivesATerminalAndReplacesWhatIsNotUtf8) {
    // The NUL case gives its std::string an explicit length of 8, since a literal alone would stop
    // at the zero byte.
    const std::vector<Case> cases = {
        {"plain text and UTF-8", "element 1001 ±45° café ✈", "element 1001 ±45° café ✈"},
        {"escape sequences", "a\x1B[2J\x1B]0;title\x07", "a\\u001b[2J\\u001b]0;title\\u0007"},
        {"carriage return, line feed, tab, NUL", std::string("1\r2\n3\t4\0", 8), "1\\u000d2\\u000a3\\u00094\\u0000"},
        {"DEL and the C1 controls", "x\x7F\xC2\x80\xC2\x9B\xC2\x9F\xC2\xA0", "x\\u007f\\u0080\\u009b\\u009f\xC2\xA0"},
        {"separators and marks of direction", "a\u2028b\u2029c\u202Ed\u2066e\u200Ff\u061C",
         "a\\u2028b\\u2029c\\u202ed\\u2066e\\u200ff\\u061c"},
        {"a byte that is not UTF-8", "bad\xFF", "bad\uFFFD"},
        {"a sequence cut short", "a\xE2\x88", "a\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"a backslash stays", "a\\u001b", "a\\u001b"},
    };
    for (const Case& c : cases) EXPECT_EQ(unicode::printable(c.text), c.printed) << c.what;
}

TEST(Characters, FindsTheFirstByteThatIsNotUtf8) {
    EXPECT_EQ(unicode::first_ill_formed(""), std::string_view::npos);
    EXPECT_EQ(unicode::first_ill_formed("±45 \U0001F6EB"), std::string_view::npos);
    EXPECT_EQ(unicode::first_ill_formed("ab\xFF"), 2u);
    // Offsets count bytes: ± takes two, so the cut-short sequence starts at 2.
    EXPECT_EQ(unicode::first_ill_formed("±\xE2\x88"), 2u);
    EXPECT_EQ(unicode::first_ill_formed("\xF4\x90\x80\x80"), 0u);  // beyond U+10FFFF
    // U+FFFE is reported as ill-formed too, at the byte after a.
    EXPECT_EQ(unicode::first_ill_formed("a\xEF\xBF\xBE"), 1u);      // U+FFFE
}

}  // namespace
}  // namespace velmora

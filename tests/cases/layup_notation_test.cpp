/*
 * Tests for expand_layup, which turns a layup notation into a list of ply angles in degrees and a
 * symmetric flag, or throws LayupNotationError. The second argument is the most plies allowed, 400
 * throughout. Accepted forms cover repeats, groups, subscripts, the ± and ∓ signs and blanks.
 * Refusals are checked for the 1-based character column they point at and a phrase of their
 * reason. Expansion beyond the limit must be refused even for counts too large to expand.
 */
#include "cases/layup_notation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velmora::input::expand_layup;
using velmora::input::LayupNotationError;

struct Expansion {
    std::string notation;
    std::vector<float> plies;
    bool symmetric;
};

TEST(LayupNotation, ExpandsTheUsualForms) {
    // "s" mirrors the whole stack after any repeat, so "2s" repeats first and then mirrors. "_2"
    // and a bare count both repeat, a trailing "T" adds nothing, ± gives +,- and ∓ gives -,+, and
    // "−" (U+2212) reads as a minus.
    const std::vector<Expansion> cases = {
        {"[0/90]", {0, 90}, false},
        {"[0/±45/90]s", {0, 45, -45, 90, 90, -45, 45, 0}, true},
        {"[0/+-45/90]s", {0, 45, -45, 90, 90, -45, 45, 0}, true},
        {"[0/90]2s", {0, 90, 0, 90, 90, 0, 90, 0}, true},
        {"[0/90]_2S", {0, 90, 0, 90, 90, 0, 90, 0}, true},
        {"[(0/±45)2/90]s", {0, 45, -45, 0, 45, -45, 90, 90, -45, 45, 0, -45, 45, 0}, true},
        {"[0_2/90]", {0, 0, 90}, false},
        {"[0_2/90]T", {0, 0, 90}, false},
        {"[±45_2]", {45, -45, 45, -45}, false},
        {"[∓30/-+60]", {-30, 30, -60, 60}, false},
        {"[−45/+45]", {-45, 45}, false},
        {"[22.5/-67.5/.5]", {22.5f, -67.5f, 0.5f}, false},
        {"[((0/90)_2/45)_2]", {0, 90, 0, 90, 45, 0, 90, 0, 90, 45}, false},
        {"  [ 0 / ±45 ] 2 s ", {0, 45, -45, 0, 45, -45, -45, 45, 0, -45, 45, 0}, true},
        {"[90]", {90}, false},
    };
    for (const Expansion& c : cases) {
        SCOPED_TRACE(c.notation);
        // 400 is the ply limit, well above every expansion in this list.
        const auto layup = expand_layup(c.notation, 400);
        EXPECT_EQ(layup.angles_degrees, c.plies);
        EXPECT_EQ(layup.symmetric, c.symmetric);
    }
}

TEST(LayupNotation, AnglesAreReadAsTheKeyboardReadsThem) {
    // The nearest float to the decimal, not a float of a rounded double.
    EXPECT_EQ(expand_layup("[0.1/33.333333]", 400).angles_degrees, (std::vector<float>{0.1f, 33.333333f}));
}

struct Malformed {
    std::string notation;
    std::size_t column;
    std::string reason;
};

TEST(LayupNotation, PointsAtTheCharacterThatBreaksTheGrammar) {
    // Columns count characters from 1. For example, "[0//90]" is refused at 4, the second slash.
    // In "[0/1e5]" the 'e' at 5 is refused, because an exponent is not part of an angle. With 17
    // '(' the 17th, at column 18, is the one refused.
    const std::vector<Malformed> cases = {
        {"0/90", 1, "starts with '['"},
        {"", 1, "starts with '['"},
        {"[0//90]", 4, "expected an angle or '('"},
        {"[]", 2, "expected an angle or '('"},
        {"[0/90", 6, "ends before its ']'"},
        {"[0/90]x", 7, "unexpected text after the layup"},
        {"[0/90]s2", 8, "unexpected text after the layup"},
        {"[0_0/90]", 4, "at least 1"},
        {"[(0/90)0]", 8, "at least 1"},
        {"[(0/90]", 7, "expected '/' or ')'"},
        {"[(0/90", 7, "is not closed"},
        {"[0/±x]", 4, "expected an angle or '('"},
        {"[±45/x]", 6, "expected an angle or '('"},  // columns count characters, not bytes
        {"[1.2.3]", 2, "an angle in degrees"},
        {"[0/1e5]", 5, "expected '/' or ']'"},
        {"[0 90]", 4, "expected '/' or ']'"},
        {"[0_]", 4, "expected a count after '_'"},
        {"[0/45]s s", 9, "unexpected text"},
        {"[" + std::string(17, '(') + "0" + std::string(17, ')') + "]", 18, "nested more than 16 deep"},
        // Characters that look like signs, and signs out of place, are named.
        {"[0/\u201345]", 4,
         "expected an angle or '('; \"\u2013\" (U+2013 EN DASH) looks like a sign but is not one: write - or \u2212"},
        {"[0/\u2014 45]s", 4, "(U+2014 EM DASH) looks like a sign but is not one"},
        {"[0/\uFF0D45/90]", 4, "(U+FF0D FULLWIDTH HYPHEN-MINUS) looks like a sign"},
        {"[0/45\u2212/90]", 6, "expected '/' or ']'; the sign \u2212 (U+2212 MINUS SIGN) stands only before an angle"},
        {"[0/45-]", 6, "expected '/' or ']'; the sign '-' stands only before an angle"},
        {"[0/\u00B1/90]", 4, "the sign \u00B1 (U+00B1 PLUS-MINUS SIGN) stands only before an angle"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.notation);
        try {
            expand_layup(c.notation, 400);
            ADD_FAILURE() << "accepted";
        } catch (const LayupNotationError& error) {
            EXPECT_EQ(error.column, c.column);
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(LayupNotation, RefusesMorePliesThanAllowedWithoutExpandingThem) {
    // "[0/90]100s" expands to 2 × 100 × 2 = 400 plies, exactly the limit, while "101s" would give
    // 404. The counts below must be refused by the limit, not by overflow or memory.
    EXPECT_EQ(expand_layup("[0/90]100s", 400).angles_degrees.size(), 400u);
    for (const std::string notation :
         {"[0/90]101s", "[0]401", "[0_401]", "[(0/90)_99999999999999999999]", "[((0)_1000)_1000000]"}) {
        SCOPED_TRACE(notation);
        try {
            expand_layup(notation, 400);
            ADD_FAILURE() << "accepted";
        } catch (const LayupNotationError& error) {
            EXPECT_NE(std::string(error.what()).find("more than 400 plies"), std::string::npos) << error.what();
        }
    }
}

}  // namespace

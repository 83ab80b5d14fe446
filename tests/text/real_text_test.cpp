/*
 * Tests for real_from_text: each accepted text must give the same float as std::strtof, sign
 * included, and any text other than one number with nothing around it must give no value.
 */
#include "text/real_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using velmora::text::real_from_text;

TEST(RealText, RoundsOnceAsTheKeyboardDoes) {
    for (const std::string text : {"1.81e11", "0.28", "-3.5E-7", "1500e6", "7.17e9", "0.1", "16777217",
                                   "3.4028235e38", "1.17549435e-38", "1e-45", "1e-50", "1e39", "-1e39",
                                   "0.000000000000000000000000000000000000000000001", "+2", "inf", "-0"}) {
        SCOPED_TRACE(text);
        const auto value = real_from_text(text);
        ASSERT_TRUE(value);
        const float expected = std::strtof(text.c_str(), nullptr);
        // Signs are compared on their own because -0 equals 0 under ==.
        EXPECT_EQ(std::signbit(*value), std::signbit(expected));
        // NaN never equals itself, so two NaNs also pass.
        EXPECT_TRUE(*value == expected || (std::isnan(*value) && std::isnan(expected)));
    }
    EXPECT_TRUE(std::isnan(*real_from_text("nan")));
}

TEST(RealText, RefusesAnythingButOneWholeNumber) {
    for (const std::string text : {"", " 1", "1 ", "1,5", "1.5x", "+-1", "++1", "+", "-", "e5", "1e", "0x10", "1d5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(real_from_text(text));
    }
}

}  // namespace

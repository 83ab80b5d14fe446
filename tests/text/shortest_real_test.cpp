// The shortest text of a single-precision real: it reads back to the same
// float, bit for bit, with no more digits than that takes.

#include "text/shortest_real.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace velmora {
namespace {

float read_back(const std::string& text) {
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

TEST(ShortestReal, WritesTheFewestDigitsThatReadBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-45.0f, "-45"},
        {242935.67f, "242935.67"},  // the example's first intercept
        {0.20596369f, "0.20596369"},
        {1.0e-7f, "1e-07"},
        {2.5e20f, "2.5e+20"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::shortest_real(c.value), c.text);
        EXPECT_EQ(read_back(c.text), c.value) << c.text;
    }
}

TEST(ShortestReal, EveryFloatOfASweepReadsBackBitForBit) {
    // Bit patterns spread over all finite floats, both signs, subnormals too.
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 0x00012345u) {
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const float value = std::bit_cast<float>(bits | sign);
            const std::string text = text::shortest_real(value);
            const float back = read_back(text);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits | sign) << text;
        }
    }
}

TEST(ShortestReal, SignedZeroAndNonFiniteValuesAreSpelledOut) {
    // Writers of results check std::isfinite first: these are no numbers.
    EXPECT_EQ(text::shortest_real(0.0f), "0");
    EXPECT_EQ(text::shortest_real(-0.0f), "-0");
    EXPECT_EQ(text::shortest_real(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(text::shortest_real(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(text::shortest_real(std::numeric_limits<float>::quiet_NaN()), "nan");
}

}  // namespace
}  // namespace velmora

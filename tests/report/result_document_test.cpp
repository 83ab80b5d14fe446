// The JSON writer of the results files: every real reads back as the very
// single-precision value stored, non-finite values become null, and the
// layout is the stated one.

#include "report/result_document.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace velmora::report {
namespace {

std::string written(const ResultDocument& document) {
    std::ostringstream out;
    write_document(out, document);
    return out.str();
}

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Reals that are hard to write: short decimals that are not binary, the
// extremes, subnormals, a signed zero, integers past 2^24, and a sweep over
// every exponent with many mantissas.
TEST(ReportResultDocument, EveryFiniteRealReadsBackBitForBit) {
    ResultDocument values = ResultDocument::array();
    for (const float v : {0.1f, -0.3f, 242935.67f, 1.0e-45f, 1.17549435e-38f, 3.4028235e38f, -0.0f, 16777216.0f,
                          16777218.0f, 1.0e-5f, 5.0e-4f, 123456789.0f})
        values.push_back(v);
    for (std::uint32_t pattern = 0; pattern < 0x7f800000u; pattern += 0x3ffdu) {
        values.push_back(std::bit_cast<float>(pattern));
        values.push_back(-std::bit_cast<float>(pattern));
    }
    const std::string text = written(values);
    const ResultDocument back = ResultDocument::parse(text);
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(back[i].is_number()) << i;
        ASSERT_EQ(bits(back[i].get<float>()), bits(values[i].get<float>())) << "value " << values[i].get<float>();
    }
    // The shortest text, not a double's expansion of the single-precision value.
    EXPECT_EQ(text.rfind("[0.1, -0.3, 242935.67, 1e-45, 1.1754944e-38, 3.4028235e+38, -0.0, 16777216.0, ", 0), 0u)
        << text.substr(0, 100);
}

TEST(ReportResultDocument, NonFiniteRealsAreWrittenAsNull) {
    const ResultDocument document = {{"infinite", std::numeric_limits<float>::infinity()},
                                     {"minus_infinite", -std::numeric_limits<float>::infinity()},
                                     {"nan", std::numeric_limits<float>::quiet_NaN()},
                                     {"list", {1.5f, std::numeric_limits<float>::infinity()}}};
    EXPECT_EQ(written(document),
              "{\n  \"infinite\": null,\n  \"minus_infinite\": null,\n  \"nan\": null,\n  \"list\": [1.5, null]\n}\n");
    EXPECT_TRUE(ResultDocument::accept(written(document)));
}

// Containers of scalars on one line, the others a member a line, indented by
// two spaces a level; member order as added; texts escaped.
TEST(ReportResultDocument, LayoutKeepsScalarContainersOnOneLine) {
    ResultDocument document = ResultDocument::object();
    document["name"] = "a \"quoted\"\nline";
    document["matrix"] = {{1.0f, 2.0f}, {3.0f, 4.5f}};
    document["face"] = {{"ply", 4}, {"face", "lower"}, {"residual_failure", false}, {"mode", nullptr}};
    document["empty"] = ResultDocument::array();
    EXPECT_EQ(written(document),
              "{\n"
              "  \"name\": \"a \\\"quoted\\\"\\nline\",\n"
              "  \"matrix\": [\n"
              "    [1.0, 2.0],\n"
              "    [3.0, 4.5]\n"
              "  ],\n"
              "  \"face\": {\"ply\": 4, \"face\": \"lower\", \"residual_failure\": false, \"mode\": null},\n"
              "  \"empty\": []\n"
              "}\n");
}

}  // namespace
}  // namespace velmora::report

// The JSON written member by member has the layout of the JSON tree's
// writer, byte for byte: indentation, containers on one line, reals, texts.

#include "report/json_writer.hpp"
#include "report/result_document.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace velmora {
namespace {

using report::JsonWriter;
using Shape = JsonWriter::Shape;

TEST(JsonWriter, WritesWhatTheDocumentTreeWrites) {
    const float infinity = std::numeric_limits<float>::infinity();
    const std::string awkward = "quote \" backslash \\ tab \t line\n bell \a ±45 \x7f";
    report::ResultDocument tree = report::ResultDocument::object();
    tree["program"] = "VELMORA";
    tree["count"] = 8;
    tree["flag"] = true;
    tree["nothing"] = nullptr;
    tree["reals"] = {90.0f, -0.0f, 242935.67f, 1e-7f, 1.81e11f, infinity, 0.1f, -5e-4f};
    tree["text"] = awkward;
    tree["empty_list"] = report::ResultDocument::array();
    tree["empty_object"] = report::ResultDocument::object();
    tree["matrix"] = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    tree["faces"] = report::ResultDocument::array();
    tree["faces"].push_back({{"ply", 1}, {"face", "lower"}, {"factor", 2.5f}});
    tree["faces"].push_back({{"ply", 1}, {"face", "upper"}, {"factor", infinity}});
    tree["nested"] = {{"inner", {{"a", 1.5f}, {"b", report::ResultDocument::array()}}}, {"x", 1}};
    std::ostringstream expected;
    report::write_document(expected, tree);

    std::ostringstream written;
    JsonWriter json(written);
    json.begin_object();
    json.member("program", "VELMORA").member("count", 8).member("flag", true).key("nothing").null();
    json.key("reals").begin_array(Shape::one_line);
    for (const float real : {90.0f, -0.0f, 242935.67f, 1e-7f, 1.81e11f, infinity, 0.1f, -5e-4f}) json.value(real);
    json.end_array();
    json.member("text", std::string_view(awkward));
    json.key("empty_list").begin_array().end_array();
    json.key("empty_object").begin_object().end_object();
    json.key("matrix").begin_array();
    json.begin_array(Shape::one_line).value(1.0f).value(2.0f).end_array();
    json.begin_array(Shape::one_line).value(3.0f).value(4.0f).end_array();
    json.end_array();
    json.key("faces").begin_array();
    json.begin_object(Shape::one_line).member("ply", 1).member("face", "lower").member("factor", 2.5f).end_object();
    json.begin_object(Shape::one_line).member("ply", 1).member("face", "upper").member("factor", infinity).end_object();
    json.end_array();
    json.key("nested").begin_object();
    json.key("inner").begin_object().member("a", 1.5f).key("b").begin_array(Shape::one_line).end_array().end_object();
    json.member("x", 1);
    json.end_object();
    json.end_object();
    json.finish();

    EXPECT_EQ(written.str(), expected.str());
}

// A file name may hold any bytes; the JSON stays UTF-8.
TEST(JsonWriter, WritesEachByteThatIsNotUtf8AsAReplacementCharacter) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"case\xFF.toml", "\"case\uFFFD.toml\""},
        {"a\xE2\x88\x1B", "\"a\uFFFD\uFFFD\\u001b\""},
        {"\xC0\xAF \u00B145 \xED\xA0\x80", "\"\uFFFD\uFFFD \u00B145 \uFFFD\uFFFD\uFFFD\""},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        JsonWriter json(out);
        json.value(std::string_view(c.text));
        json.finish();
        EXPECT_EQ(out.str(), c.written + "\n");
        // A reader of UTF-8 takes it.
        EXPECT_EQ(report::ResultDocument::parse(out.str()).dump().size(), c.written.size());
    }
}

TEST(JsonWriter, PassesLongDocumentsOnWhole) {
    std::ostringstream written;
    JsonWriter json(written);
    json.begin_array();
    for (int i = 0; i < 50000; ++i) json.begin_object(Shape::one_line).member("i", i).member("x", 0.5f).end_object();
    json.end_array();
    json.finish();
    const report::ResultDocument read = report::ResultDocument::parse(written.str());
    ASSERT_EQ(read.size(), 50000u);
    EXPECT_EQ(read[49999]["i"], 49999);
}

}  // namespace
}  // namespace velmora

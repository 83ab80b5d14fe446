// The SVG document: well-formed XML for every kind of figure, whatever text
// a user puts in a name, with the curves, pieces, markers and legend the
// figure holds.

#include "drawing/figure_layout.hpp"
#include "drawing/sample_figures.hpp"
#include "drawing/svg_figure.hpp"
#include "support/xml_check.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace velmora {
namespace {

std::string svg_of(const drawing::Figure& figure) {
    std::ostringstream out;
    drawing::write_svg(out, figure);
    return out.str();
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(SvgFigure, TextIsMadeSafeForXml) {
    const struct {
        const char* name;
        std::string text;
        std::string safe;
    } cases[] = {
        {"markup", "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
        {"control characters", std::string("tab\there\x01\x7f", 11), "tabhere"},
        {"UTF-8 kept", "\u0394T = \u2212156\u00B0 \U0001F600", "\u0394T = \u2212156\u00B0 \U0001F600"},
        {"a lone continuation byte", "a\x80z", "a\uFFFDz"},
        {"a sequence cut short", "a\xE2\x88", "a\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(drawing::xml_text(c.text), c.safe) << c.name;
}

TEST(SvgFigure, EveryFigureIsWellFormedXml) {
    for (const testing::Named& named : testing::figures()) {
        SCOPED_TRACE(named.name);
        const std::string svg = svg_of(named.figure);
        EXPECT_EQ(testing::xml_problem(svg), "");
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0),
                  0u);
    }
    // Names as users may give them, markup and broken bytes included.
    drawing::Figure figure = testing::example_like();
    figure.curves[1].label = "dry </text><script>alert(1)</script> & \"wet\" \x01\xff";
    figure.title.front().push_back({" <b>", true});
    const std::string svg = svg_of(figure);
    EXPECT_EQ(testing::xml_problem(svg), "");
    EXPECT_EQ(svg.find("<script>"), std::string::npos);
}

TEST(SvgFigure, DrawsEachPieceMarkerAndLegendEntry) {
    drawing::Figure figure = testing::example_like();
    // The second curve broken in two by a gap; the third without an envelope.
    std::vector<drawing::DataPoint> whole = figure.curves[1].pieces.front();
    figure.curves[1].pieces = {std::vector<drawing::DataPoint>(whole.begin(), whole.begin() + 100),
                               std::vector<drawing::DataPoint>(whole.begin() + 120, whole.end())};
    figure.curves[1].closed = false;
    figure.curves[2].pieces.clear();
    const std::string svg = svg_of(figure);

    // Curves are paths inside the clipped group; the emphasised one comes last.
    const std::size_t group = svg.find("<g clip-path=\"url(#plot-box)\"");
    const std::size_t group_end = svg.find("</g>", group);
    const std::string curves = svg.substr(group, group_end - group);
    EXPECT_EQ(count(curves, "<path "), 2u);
    EXPECT_EQ(count(curves, " M"), 1u);  // the second piece of the broken curve
    EXPECT_EQ(count(curves, " Z"), 1u);  // only the whole curve is closed
    EXPECT_GT(curves.find("stroke-width=\"3\""), curves.find("stroke-width=\"1.8\""));
    // Four rings, three legend samples (the empty curve's faded), every label.
    EXPECT_EQ(count(svg, "<circle "), 4u);
    EXPECT_EQ(count(svg, "stroke-opacity=\"0.35\""), 1u);
    for (const char* label : {"Tsai-Wu (chosen criterion)", "Maximum stress", "Tsai-Hill", "2.43e5", "Nxx", "Mxx"})
        EXPECT_NE(svg.find(std::string(">") + label + "<"), std::string::npos) << label;
    // The subscript is lowered and the text after it raised back.
    EXPECT_NE(svg.find("<tspan font-size=\"12.24\" dy=\"4.25\">s</tspan><tspan dy=\"-4.25\"> laminate"),
              std::string::npos);
}

}  // namespace
}  // namespace velmora

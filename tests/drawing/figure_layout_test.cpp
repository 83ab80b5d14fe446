// Where the layout puts things: every text inside the picture and clear of
// every other, the values of markers inside the plot box, data mapped onto
// the box by the round scales, long titles and legend entries wrapped.

#include "drawing/figure_layout.hpp"
#include "drawing/sample_figures.hpp"
#include "drawing/svg_figure.hpp"
#include "drawing/text_metrics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using drawing::Box;
using drawing::Curve;
using drawing::DataPoint;
using drawing::Figure;
using drawing::RichText;
using testing::figures;
using testing::Named;

std::string text_of(const RichText& text) {
    std::string s;
    for (const drawing::TextRun& run : text) s += run.text;
    return s;
}

TEST(FigureLayout, TextsStayInsideThePictureAndClearOfEachOther) {
    for (const Named& named : figures()) {
        SCOPED_TRACE(named.name);
        const drawing::FigureLayout layout = drawing::lay_out(named.figure);
        const Box picture{0.0, 0.0, layout.width, layout.height};
        ASSERT_TRUE(picture.contains(layout.plot));
        for (std::size_t i = 0; i < layout.texts.size(); ++i) {
            const drawing::PlacedText& a = layout.texts[i];
            EXPECT_TRUE(picture.contains(a.box)) << "\"" << text_of(a.text) << "\" sticks out";
            if (drawing::inside_plot(a.role)) {
                EXPECT_TRUE(std::any_of(layout.panels.begin(), layout.panels.end(),
                                        [&](const drawing::PanelLayout& p) { return p.box.contains(a.box); }))
                    << "\"" << text_of(a.text) << "\" outside the plot boxes";
            }
            for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
                const drawing::PlacedText& b = layout.texts[j];
                EXPECT_FALSE(a.box.overlaps(b.box))
                    << "\"" << text_of(a.text) << "\" overlaps \"" << text_of(b.text) << "\"";
            }
            // Tick labels, axis names, title, legend and table stay out of the
            // plot boxes.
            if (!drawing::inside_plot(a.role)) {
                for (const drawing::PanelLayout& panel : layout.panels)
                    EXPECT_FALSE(a.box.overlaps(panel.box)) << "\"" << text_of(a.text) << "\" inside a plot box";
            }
        }
    }
}

// What the picture draws for a text, as text again: the characters of its
// SVG, entities read back.
std::string drawn(const RichText& text) {
    std::string svg;
    for (const drawing::TextRun& run : text) svg += drawing::xml_text(run.text);
    std::string plain;
    for (std::size_t i = 0; i < svg.size();) {
        bool entity = false;
        for (const auto& [name, c] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'},
                                     std::pair{"&apos;", '\''}}) {
            if (svg.compare(i, std::string_view(name).size(), name) == 0) {
                plain += c;
                i += std::string_view(name).size();
                entity = true;
                break;
            }
        }
        if (!entity) plain += svg[i++];
    }
    return plain;
}

// Every text is measured as it is drawn: its box is as wide as the
// characters the SVG shows for it, whatever bytes it was given.
TEST(FigureLayout, TextsTakeTheRoomOfWhatIsDrawn) {
    for (const Named& named : figures()) {
        SCOPED_TRACE(named.name);
        const drawing::FigureLayout layout = drawing::lay_out(named.figure);
        for (const drawing::PlacedText& text : layout.texts) {
            RichText shown = text.text;
            for (drawing::TextRun& run : shown) run.text = drawn({run});
            EXPECT_DOUBLE_EQ(text.box.width, drawing::text_width(shown, text.size, text.bold))
                << "\"" << text_of(text.text) << "\"";
        }
    }
}

TEST(FigureLayout, DataMapOntoTheBoxByTheRoundScales) {
    for (const Named& named : figures()) {
        SCOPED_TRACE(named.name);
        const drawing::FigureLayout layout = drawing::lay_out(named.figure);
        const DataPoint low = layout.pixel({layout.x.low, layout.y.low});
        const DataPoint high = layout.pixel({layout.x.high, layout.y.high});
        EXPECT_NEAR(low.x, layout.plot.left, 1e-9);
        EXPECT_NEAR(low.y, layout.plot.bottom(), 1e-9);
        EXPECT_NEAR(high.x, layout.plot.right(), 1e-9);
        EXPECT_NEAR(high.y, layout.plot.top, 1e-9);
        // Every point of every curve and every marker lies in the box of its
        // panel, but for points beyond a fitted range: each step out to
        // one of those ends in an arrowhead on the edge.
        std::size_t beyond = 0;
        for (const Curve& curve : named.figure.curves) {
            const drawing::Box& box = layout.panels.at(curve.panel).box;
            const std::optional<drawing::DataRange>& fit =
                curve.panel == 0 ? named.figure.x_fit : named.figure.panels[curve.panel - 1].x_fit;
            for (const auto& piece : curve.pieces) {
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    const DataPoint& p = piece[i];
                    const DataPoint q = layout.pixel(p, curve.panel);
                    if (fit && (q.x < box.left || q.x > box.right())) {
                        EXPECT_TRUE(p.x < fit->low || p.x > fit->high) << p.x << " inside the fitted range";
                        beyond += i > 0 && layout.pixel(piece[i - 1], curve.panel).x <= box.right() &&
                                  layout.pixel(piece[i - 1], curve.panel).x >= box.left;
                        continue;
                    }
                    ASSERT_TRUE(q.x >= box.left && q.x <= box.right() && q.y >= box.top && q.y <= box.bottom())
                        << p.x << ", " << p.y;
                }
            }
        }
        ASSERT_EQ(layout.overruns.size(), beyond);
        for (const drawing::Overrun& overrun : layout.overruns) {
            const drawing::Box& box = layout.panels.at(named.figure.curves[overrun.curve].panel).box;
            EXPECT_DOUBLE_EQ(overrun.at.x, overrun.rightwards ? box.right() : box.left);
        }
        // Panels side by side, apart, sharing the vertical scale and the
        // height of the first.
        for (std::size_t p = 1; p < layout.panels.size(); ++p) {
            EXPECT_GT(layout.panels[p].box.left, layout.panels[p - 1].box.right());
            EXPECT_EQ(layout.panels[p].box.top, layout.plot.top);
            EXPECT_EQ(layout.panels[p].box.height, layout.plot.height);
        }
        ASSERT_EQ(layout.panels.size(), named.figure.panel_count());
        EXPECT_EQ(layout.panels.front().box.left, layout.plot.left);
        ASSERT_EQ(layout.marker_centres.size(), named.figure.markers.size());
        for (std::size_t m = 0; m < named.figure.markers.size(); ++m) {
            const DataPoint expected = layout.pixel(named.figure.markers[m].at);
            EXPECT_EQ(layout.marker_centres[m].x, expected.x);
            EXPECT_EQ(layout.marker_centres[m].y, expected.y);
        }
        // One legend sample per curve in the legend, in order.
        std::vector<std::size_t> in_legend;
        for (std::size_t c = 0; c < named.figure.curves.size(); ++c)
            if (named.figure.curves[c].in_legend) in_legend.push_back(c);
        ASSERT_EQ(layout.samples.size(), in_legend.size());
        for (std::size_t s = 0; s < layout.samples.size(); ++s) EXPECT_EQ(layout.samples[s].curve, in_legend[s]);
        // Every level, dot label and table cell is written.
        std::size_t texts[3] = {};
        for (const drawing::PlacedText& text : layout.texts) {
            texts[0] += text.role == drawing::TextRole::level;
            texts[1] += text.role == drawing::TextRole::dot;
            texts[2] += text.role == drawing::TextRole::table_header;
        }
        std::size_t labels = 0;
        for (const Curve& curve : named.figure.curves)
            for (const std::string& label : curve.dot_labels) labels += !label.empty();
        EXPECT_EQ(texts[0], named.figure.levels.size());
        EXPECT_EQ(texts[1], labels);
        EXPECT_EQ(texts[2], named.figure.table.rows.empty() ? 0u : named.figure.table.header.size());
    }
}

TEST(FigureLayout, LongTitlesAndNamesAreWrappedToTheWidth) {
    const std::vector<Named> all = figures();
    const drawing::FigureLayout layout = drawing::lay_out(all[1].figure);  // the long layup
    int heading_lines = 0;
    std::string heading;
    for (const drawing::PlacedText& text : layout.texts) {
        if (text.role != drawing::TextRole::heading) continue;
        ++heading_lines;
        heading += text_of(text.text);
        EXPECT_LE(text.box.width, layout.width - 32.0);
    }
    EXPECT_GE(heading_lines, 3);
    // Lines break after a slash or space: no angle or subscript is split.
    EXPECT_NE(heading.find("22.52/"), std::string::npos);
    EXPECT_NE(heading.find("]"), std::string::npos);

    const drawing::FigureLayout names = drawing::lay_out(all[2].figure);  // long legend names
    std::string w_line;
    int legend_lines = 0;
    for (const drawing::PlacedText& text : names.texts) {
        if (text.role != drawing::TextRole::legend) continue;
        ++legend_lines;
        if (text_of(text.text).starts_with("WWW")) w_line += text_of(text.text);
    }
    EXPECT_EQ(w_line, std::string(150, 'W'));  // cut between characters, nothing lost
    EXPECT_GE(legend_lines, 5);
}

TEST(FigureLayout, TextWidthsFollowTheFace) {
    EXPECT_GT(drawing::text_width("W", 10.0), drawing::text_width("i", 10.0));
    EXPECT_DOUBLE_EQ(drawing::text_width("0123456789", 100.0), 636.0);
    EXPECT_GT(drawing::text_width("Tsai-Wu", 14.0, true), drawing::text_width("Tsai-Wu", 14.0));
    const RichText with_subscript{{"[0/90]", false}, {"s", true}};
    EXPECT_LT(drawing::text_width(with_subscript, 14.0), drawing::text_width("[0/90]s", 14.0));
    // Bytes that are no UTF-8 take the room of the replacement character
    // drawn for each; control characters, which are not drawn, take none.
    const double replacement = drawing::text_width("\uFFFD", 10.0);
    EXPECT_GT(replacement, 0.0);
    const struct {
        const char* name;
        std::string text;
        int replacements;
    } cases[] = {
        {"an overlong form", "\xC0\x80", 2},
        {"a longer overlong form", "\xE0\x80\xAF", 3},
        {"a sequence cut short at the end", "\xE2\x88", 2},
        {"a sequence cut short by the next character", "\xE2\x88" "A", 2},
        {"a lone continuation byte", "\x80", 1},
        {"bytes that start nothing", "\xff\xfe", 2},
        {"a surrogate", "\xED\xA0\x80", 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"the noncharacter U+FFFF", "\xEF\xBF\xBF", 3},
    };
    for (const auto& c : cases) {
        const double letters = c.name == std::string("a sequence cut short by the next character")
                                   ? drawing::text_width("A", 10.0)
                                   : 0.0;
        EXPECT_DOUBLE_EQ(drawing::text_width(c.text, 10.0), c.replacements * replacement + letters) << c.name;
    }
    EXPECT_DOUBLE_EQ(drawing::text_width(std::string("a\tb\x01\x7f", 5), 10.0), drawing::text_width("ab", 10.0));
}

}  // namespace
}  // namespace velmora

// Where the layout puts things: every text inside the picture and clear of
// every other, the values of markers inside the plot box, data mapped onto
// the box by the round scales, long titles and legend entries wrapped.

#include "plot/figure_layout.hpp"
#include "plot/sample_figures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

using plot::Box;
using plot::Curve;
using plot::DataPoint;
using plot::Figure;
using plot::RichText;
using testing::figures;
using testing::Named;

std::string text_of(const RichText& text) {
    std::string s;
    for (const plot::TextRun& run : text) s += run.text;
    return s;
}

TEST(FigureLayout, TextsStayInsideThePictureAndClearOfEachOther) {
    for (const Named& named : figures()) {
        SCOPED_TRACE(named.name);
        const plot::FigureLayout layout = plot::lay_out(named.figure);
        const Box picture{0.0, 0.0, layout.width, layout.height};
        ASSERT_TRUE(picture.contains(layout.plot));
        for (std::size_t i = 0; i < layout.texts.size(); ++i) {
            const plot::PlacedText& a = layout.texts[i];
            EXPECT_TRUE(picture.contains(a.box)) << "\"" << text_of(a.text) << "\" sticks out";
            if (a.role == plot::TextRole::marker) {
                EXPECT_TRUE(layout.plot.contains(a.box)) << "\"" << text_of(a.text) << "\" outside the plot box";
            }
            for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
                const plot::PlacedText& b = layout.texts[j];
                EXPECT_FALSE(a.box.overlaps(b.box))
                    << "\"" << text_of(a.text) << "\" overlaps \"" << text_of(b.text) << "\"";
            }
            // Tick labels, axis names, title and legend stay out of the plot box.
            if (a.role != plot::TextRole::marker) {
                EXPECT_FALSE(a.box.overlaps(layout.plot)) << "\"" << text_of(a.text) << "\" inside the plot box";
            }
        }
    }
}

TEST(FigureLayout, DataMapOntoTheBoxByTheRoundScales) {
    for (const Named& named : figures()) {
        SCOPED_TRACE(named.name);
        const plot::FigureLayout layout = plot::lay_out(named.figure);
        const DataPoint low = layout.pixel({layout.x.low, layout.y.low});
        const DataPoint high = layout.pixel({layout.x.high, layout.y.high});
        EXPECT_NEAR(low.x, layout.plot.left, 1e-9);
        EXPECT_NEAR(low.y, layout.plot.bottom(), 1e-9);
        EXPECT_NEAR(high.x, layout.plot.right(), 1e-9);
        EXPECT_NEAR(high.y, layout.plot.top, 1e-9);
        // Every point of every curve and every marker lies in the box.
        for (const Curve& curve : named.figure.curves) {
            for (const auto& piece : curve.pieces) {
                for (const DataPoint& p : piece) {
                    const DataPoint q = layout.pixel(p);
                    ASSERT_TRUE(q.x >= layout.plot.left && q.x <= layout.plot.right() && q.y >= layout.plot.top &&
                                q.y <= layout.plot.bottom())
                        << p.x << ", " << p.y;
                }
            }
        }
        ASSERT_EQ(layout.marker_centres.size(), named.figure.markers.size());
        for (std::size_t m = 0; m < named.figure.markers.size(); ++m) {
            const DataPoint expected = layout.pixel(named.figure.markers[m].at);
            EXPECT_EQ(layout.marker_centres[m].x, expected.x);
            EXPECT_EQ(layout.marker_centres[m].y, expected.y);
        }
        // One legend sample per curve, in order.
        ASSERT_EQ(layout.samples.size(), named.figure.curves.size());
        for (std::size_t c = 0; c < layout.samples.size(); ++c) EXPECT_EQ(layout.samples[c].curve, c);
    }
}

TEST(FigureLayout, LongTitlesAndNamesAreWrappedToTheWidth) {
    const std::vector<Named> all = figures();
    const plot::FigureLayout layout = plot::lay_out(all[1].figure);  // the long layup
    int heading_lines = 0;
    std::string heading;
    for (const plot::PlacedText& text : layout.texts) {
        if (text.role != plot::TextRole::heading) continue;
        ++heading_lines;
        heading += text_of(text.text);
        EXPECT_LE(text.box.width, layout.width - 32.0);
    }
    EXPECT_GE(heading_lines, 3);
    // Lines break after a slash or space: no angle or subscript is split.
    EXPECT_NE(heading.find("22.52/"), std::string::npos);
    EXPECT_NE(heading.find("]"), std::string::npos);

    const plot::FigureLayout names = plot::lay_out(all[2].figure);  // long legend names
    std::string w_line;
    int legend_lines = 0;
    for (const plot::PlacedText& text : names.texts) {
        if (text.role != plot::TextRole::legend) continue;
        ++legend_lines;
        if (text_of(text.text).starts_with("WWW")) w_line += text_of(text.text);
    }
    EXPECT_EQ(w_line, std::string(150, 'W'));  // cut between characters, nothing lost
    EXPECT_GE(legend_lines, 5);
}

TEST(FigureLayout, TextWidthsFollowTheFace) {
    EXPECT_GT(plot::text_width("W", 10.0), plot::text_width("i", 10.0));
    EXPECT_DOUBLE_EQ(plot::text_width("0123456789", 100.0), 636.0);
    EXPECT_GT(plot::text_width("Tsai-Wu", 14.0, true), plot::text_width("Tsai-Wu", 14.0));
    const RichText with_subscript{{"[0/90]", false}, {"s", true}};
    EXPECT_LT(plot::text_width(with_subscript, 14.0), plot::text_width("[0/90]s", 14.0));
    // Bytes that are no UTF-8 still take room.
    EXPECT_GT(plot::text_width("\xff\xfe", 10.0), 0.0);
}

}  // namespace
}  // namespace velmora

#pragma once

#include "plot/axis_scale.hpp"
#include "plot/figure.hpp"

#include <string_view>
#include <vector>

namespace velmora::plot {

// A rectangle of the picture, in pixels from its top left corner.
struct Box {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool overlaps(const Box& other) const;
    bool contains(const Box& other) const;
};

// The width of a text in a font of `size` pixels, estimated from the advance
// widths of a wide sans-serif face (DejaVu Sans), so that narrower faces only
// leave more room.
double text_width(std::string_view utf8, double size, bool bold = false);
double text_width(const RichText& text, double size, bool bold = false);

enum class Anchor { start, middle, end };

// What a placed text is, for the looks the picture gives it.
enum class TextRole { heading, title, tick, axis_name, legend, marker };

// A text where the layout put it: its baseline point, anchor and size, and
// the box it covers (from ascent to descent).
struct PlacedText {
    TextRole role = TextRole::title;
    RichText text;
    double x = 0.0;
    double y = 0.0;
    Anchor anchor = Anchor::start;
    double size = 12.0;
    bool bold = false;
    Box box;
};

// The sample line of one legend entry, in the stroke of curve `curve`.
struct LegendSample {
    std::size_t curve = 0;
    double x1 = 0.0;
    double x2 = 0.0;
    double y = 0.0;
};

// Where everything of a figure goes. Texts never overlap one another and all
// lie inside the picture; data are mapped into the plot box by `pixel`.
struct FigureLayout {
    double width = 0.0;
    double height = 0.0;
    Box plot;
    AxisScale x;
    AxisScale y;
    std::vector<PlacedText> texts;
    std::vector<LegendSample> samples;
    std::vector<DataPoint> marker_centres;  // in pixels, one per marker of the figure

    DataPoint pixel(const DataPoint& data) const;
};

FigureLayout lay_out(const Figure& figure);

}  // namespace velmora::plot

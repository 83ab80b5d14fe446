#pragma once

#include "drawing/axis_scale.hpp"
#include "drawing/figure.hpp"

#include <cstddef>
#include <vector>

namespace velmora::drawing {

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

// Sizes that the layout and the drawing share, in pixels.
inline constexpr double TICK_LENGTH = 5.0;    // tick marks, outside the plot box
inline constexpr double MARKER_RADIUS = 5.0;  // the ring of a marker

enum class Anchor { start, middle, end };

// What a placed text is, for the looks the picture gives it.
inline constexpr double OVERRUN_ARROW = 9.0;  // length of the arrowhead where a curve leaves the box

// What a placed text is, for the looks the picture gives it. Markers, dot
// labels, levels and overruns are written inside a plot box; the others
// outside every box.
enum class TextRole { heading, title, tick, axis_name, legend, marker, dot, level, overrun, table_header, table };

inline bool inside_plot(TextRole role) {
    return role == TextRole::marker || role == TextRole::dot || role == TextRole::level || role == TextRole::overrun;
}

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

// One panel: its box and its horizontal scale.
struct PanelLayout {
    Box box;
    AxisScale x;
};

// Where a curve of a panel with a fitted range leaves the box: the point on
// the edge, in pixels, and whether it runs out to the right.
struct Overrun {
    std::size_t curve = 0;
    DataPoint at;
    bool rightwards = true;
};

// Where everything of a figure goes. Texts never overlap one another and all
// lie inside the picture; data are mapped into the plot box by `pixel`.
struct FigureLayout {
    double width = 0.0;
    double height = 0.0;
    Box plot;     // the first panel's box
    AxisScale x;  // and its scale
    AxisScale y;  // shared by every panel
    std::vector<PanelLayout> panels;  // every panel, the first one too
    std::vector<PlacedText> texts;
    std::vector<LegendSample> samples;
    std::vector<DataPoint> marker_centres;  // in pixels, one per marker of the figure
    std::vector<Overrun> overruns;

    DataPoint pixel(const DataPoint& data, std::size_t panel = 0) const;
};

// The layout of a figure, top down: the title, the plot boxes side by side
// and the axis scales fitted to the data and the texts around them, the tick
// labels, the names of the axes, the texts inside the boxes (markers' values,
// dot labels, levels, values of overruns), the legend and the table under
// the plot.
FigureLayout lay_out(const Figure& figure);

}  // namespace velmora::drawing

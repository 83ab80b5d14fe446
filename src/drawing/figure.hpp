#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora::drawing {

// A piece of text, plain or lowered and smaller as a subscript.
struct TextRun {
    std::string text;  // UTF-8
    bool subscript = false;
};
using RichText = std::vector<TextRun>;

// A point in the plane of the two resultants, in their own units.
struct DataPoint {
    double x = 0.0;
    double y = 0.0;
};

// How a curve is stroked: an SVG colour, a dash pattern ("" for a solid line).
struct Stroke {
    std::string colour;
    std::string dashes;
};

// One envelope drawn as a curve: polylines through its points in order. A
// curve with a single piece that runs all the way round is closed.
struct Curve {
    std::string label;  // the legend entry, UTF-8
    Stroke stroke;
    bool emphasised = false;  // drawn heavier, on top of the others
    bool closed = false;
    std::vector<std::vector<DataPoint>> pieces;
    std::vector<DataPoint> dots;  // points marked on the curve with a dot of its colour
    // Texts written beside the dots, such as their numbers: one per dot, or
    // none at all; an empty text writes nothing.
    std::vector<std::string> dot_labels;
    std::size_t panel = 0;  // the panel it is drawn in (see Figure::panels)
    bool in_legend = true;  // false for a curve that repeats another's entry in a further panel
};

// A point marked on the plot with its value written beside it, such as an
// intercept of an envelope with an axis.
struct Marker {
    DataPoint at;
    std::string label;
};

// A range of data along one axis.
struct DataRange {
    double low = 0.0;
    double high = 0.0;
};

// A horizontal line across every panel at a value of the vertical axis,
// dashed, with its label at the right end, such as a level the data are
// measured against.
struct Level {
    double y = 0.0;
    std::string label;
};

// A further plot to the right of the first, sharing its vertical axis, with
// a horizontal axis of its own.
struct Panel {
    std::string x_name;
    // The horizontal range the scale is fitted to, when not all of the data:
    // a curve that leaves it runs to the edge of the box, where an arrowhead
    // and the value of the point beyond are drawn.
    std::optional<DataRange> x_fit;
};

// A table written under the plot and its legend: a header row and rows of
// cells, in columns as wide as their widest cell (the wide ones wrapped to
// a share of the picture's width when they do not fit).
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// Everything a picture shows, in data terms; the layout decides where it
// goes. The first panel is described by `x_name` and `x_fit`; `panels` adds
// more beside it.
struct Figure {
    std::vector<RichText> title;  // one entry per part of the title; the first is the heading
    std::string x_name;           // names of the quantities on the axes
    std::string y_name;
    std::optional<DataRange> x_fit;  // see Panel
    std::vector<Panel> panels;       // panels after the first
    std::vector<Curve> curves;
    std::vector<Marker> markers;  // in the first panel
    std::vector<Level> levels;
    Table table;  // none when it has no rows

    std::size_t panel_count() const { return 1 + panels.size(); }
};

}  // namespace velmora::drawing

#pragma once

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
    std::vector<DataPoint> dots;  // points marked on the curve with a dot of its colour, without a value
};

// A point marked on the plot with its value written beside it, such as an
// intercept of an envelope with an axis.
struct Marker {
    DataPoint at;
    std::string label;
};

// Everything a picture of envelopes shows, in data terms; the layout decides
// where it goes.
struct Figure {
    std::vector<RichText> title;  // one entry per part of the title; the first is the heading
    std::string x_name;           // names of the resultants on the axes
    std::string y_name;
    std::vector<Curve> curves;
    std::vector<Marker> markers;
};

}  // namespace velmora::drawing

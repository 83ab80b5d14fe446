/*
 * Turns a figure into one standalone SVG document. write_svg asks lay_out for every position, then
 * writes layers in a fixed order, each painting over the ones before it: per panel the grid,
 * frame, tick marks and axes, then the dashed levels, the curves clipped to their panel's box,
 * marker rings, dots, overrun arrowheads, legend samples and last every placed text. Numbers go
 * out through put_px with at most two decimals. Text goes through xml_text, which skips the
 * characters that drawn rejects, the same ones text_width leaves unmeasured, so what is written
 * matches what the layout measured.
 */
#include "drawing/svg_figure.hpp"

#include "drawing/characters.hpp"
#include "drawing/figure_layout.hpp"
#include "drawing/text_metrics.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace velmora::drawing {

namespace {

// The fallback list for the root element's font-family; the first entry is the face whose widths
// text_metrics uses, and the layout is sized for it.
constexpr const char* FONTS = "DejaVu Sans, Verdana, Arial, Helvetica, sans-serif";
constexpr const char* GRID = "#e4e4e4";
constexpr const char* FRAME = "#8c8c8c";
constexpr const char* INK = "#000000";
constexpr const char* LEVEL = "#404040";
constexpr double EMPHASISED_WIDTH = 3.0;
constexpr double CURVE_WIDTH = 1.8;
constexpr double DOT_RADIUS = 3.0;
constexpr double ARROW_OVERHANG = 6.0;  // how far an axis runs past the plot box
constexpr double ARROW_TIP = 9.0;       // where its arrowhead's tip lies past the box
constexpr double ARROW_BASE = 1.0;      // where the arrowhead's base lies past the box
// Half the base of every filled arrowhead: those at the axes' ends and those where a curve
// overruns its box.
constexpr double ARROW_HALF_WIDTH = 4.0;

// A pixel coordinate with at most two decimals, the same in every locale,
// written into `text` (32 characters); returns its end.
char* put_px(char* text, double value) {
    // Fixed notation ignores the locale, unlike stream output. Trailing zeros are trimmed, then a
    // bare point, so 12.50 becomes 12.5 and 100.00 becomes 100; the zero loop stops at the point,
    // which precision 2 always writes, so the integer's own zeros stay.
    char* end = std::to_chars(text, text + 32, value, std::chars_format::fixed, 2).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    // A value that rounds to -0.00 is left as -0 after trimming and is written as 0.
    if (end - text == 2 && text[0] == '-' && text[1] == '0') {
        text[0] = '0';
        end = text + 1;
    }
    return end;
}

// The string form for stream output; write_curve calls put_px itself to format into a stack buffer
// without a string per coordinate.
std::string px(double value) {
    char text[32];
    return std::string(text, put_px(text, value));
}

// A thin line's position on the middle of a pixel, so that it is drawn
// crisp rather than smeared over two rows or columns.
double crisp(double value) { return std::floor(value) + 0.5; }

const char* anchor_name(Anchor anchor) {
    switch (anchor) {
    case Anchor::start: return "start";
    case Anchor::middle: return "middle";
    case Anchor::end: return "end";
    }
    // Reached only by a value outside the three enumerators.
    return "start";
}

void write_text(std::ostream& out, const PlacedText& text) {
    // Spaces are kept as written: one may start the run after a subscript.
    out << "<text xml:space=\"preserve\" x=\"" << px(text.x) << "\" y=\"" << px(text.y) << "\" font-size=\""
        << px(text.size) << '"';
    if (text.anchor != Anchor::start) out << " text-anchor=\"" << anchor_name(text.anchor) << '"';
    if (text.bold) out << " font-weight=\"bold\"";
    // Texts inside a plot box get a white outline painted beneath their fill, so they stay
    // readable over grid lines and curves.
    if (inside_plot(text.role))
        out << " stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
    out << '>';
    // A subscript is lowered and smaller; the run after it goes back up.
    const double drop = SUBSCRIPT_DROP * text.size;
    // dy is relative, so `lowered` records whether the baseline is currently dropped. A second
    // subscript run in a row must not drop again, and only the first plain run after a subscript
    // raises it back. At size 12 the drop is 3 px and the subscript is 8.64 px.
    bool lowered = false;
    for (const TextRun& run : text.text) {
        if (run.subscript) {
            out << "<tspan font-size=\"" << px(text.size * SUBSCRIPT_SCALE) << '"'
                << (lowered ? "" : " dy=\"" + px(drop) + '"') << '>' << xml_text(run.text) << "</tspan>";
            lowered = true;
        } else if (lowered) {
            out << "<tspan dy=\"" << px(-drop) << "\">" << xml_text(run.text) << "</tspan>";
            lowered = false;
        } else {
            out << xml_text(run.text);
        }
    }
    // A text ending on a subscript needs no raise, because the shift ends with the text element.
    out << "</text>\n";
}

void write_line(std::ostream& out, double x1, double y1, double x2, double y2) {
    out << "<line x1=\"" << px(x1) << "\" y1=\"" << px(y1) << "\" x2=\"" << px(x2) << "\" y2=\"" << px(y2)
        << "\"/>\n";
}

// Shared by curves and their legend samples, so a sample shows its curve's colour, width and
// dashes.
void write_stroke(std::ostream& out, const Curve& curve) {
    const double width = curve.emphasised ? EMPHASISED_WIDTH : CURVE_WIDTH;
    out << " stroke=\"" << xml_text(curve.stroke.colour) << "\" stroke-width=\"" << px(width) << '"';
    if (!curve.stroke.dashes.empty()) out << " stroke-dasharray=\"" << xml_text(curve.stroke.dashes) << '"';
}

void write_curve(std::ostream& out, const FigureLayout& layout, const Curve& curve) {
    std::string path;
    for (const std::vector<DataPoint>& piece : curve.pieces) {
        // About 16 characters per point; this only saves reallocations.
        path.reserve(path.size() + 16 * piece.size() + 4);
        // "x y" of this point and the last one written.
        char point[80];
        char last[80];
        // Points are compared as formatted text, so two points rounding to the same hundredth of a
        // pixel count as one. last_size starts at zero for each piece, so every piece keeps its
        // first point.
        std::size_t last_size = 0;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const DataPoint p = layout.pixel(piece[i], curve.panel);
            char* end = put_px(point, p.x);
            *end++ = ' ';
            end = put_px(end, p.y);
            const auto size = static_cast<std::size_t>(end - point);
            // The same pixel again adds nothing.
            if (i > 0 && size == last_size && std::memcmp(point, last, size) == 0) continue;
            // The first point of each piece opens a new subpath with M, without a leading space at
            // the very start of the path; every later point draws with L.
            path += i == 0 ? (path.empty() ? "M" : " M") : " L";
            path.append(point, size);
            std::memcpy(last, point, size);
            last_size = size;
        }
        if (curve.closed) path += " Z";
    }
    // An empty path, from no pieces or only empty open ones, writes no element.
    if (path.empty()) return;
    out << "<path d=\"" << path << "\"";
    write_stroke(out, curve);
    out << "/>\n";
}

// Drops the subscript marks, for the document's title element, which takes plain text.
std::string plain_text(const RichText& text) {
    std::string s;
    for (const TextRun& run : text) s += run.text;
    return s;
}

}  // namespace

std::string xml_text(std::string_view utf8) {
    std::string out;
    for_each_character(utf8, [&out](const Character& c) {
        if (!drawn(c)) return;
        switch (c.code_point) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        case U'\'': out += "&apos;"; break;
        // For bytes that are not UTF-8, for_each_character yields U+FFFD, and its proper encoding
        // is written instead of those bytes.
        case U'\uFFFD': out += "\uFFFD"; break;
        default: out.append(c.bytes); break;
        }
    });
    return out;
}

void write_svg(std::ostream& out, const Figure& figure) {
    const FigureLayout layout = lay_out(figure);
    const std::size_t panels = layout.panels.size();
    // Panel 0 gets plot-box, panel 1 plot-box-2, panel 2 plot-box-3.
    const auto clip_id = [](std::size_t panel) {
        return panel == 0 ? std::string("plot-box") : "plot-box-" + std::to_string(panel + 1);
    };

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << px(layout.width) << "\" height=\""
        << px(layout.height) << "\" viewBox=\"0 0 " << px(layout.width) << ' ' << px(layout.height)
        << "\" font-family=\"" << FONTS << "\">\n";
    // Only the first title line names the document.
    if (!figure.title.empty()) out << "<title>" << xml_text(plain_text(figure.title.front())) << "</title>\n";
    out << "<rect x=\"0\" y=\"0\" width=\"" << px(layout.width) << "\" height=\"" << px(layout.height)
        << "\" fill=\"#ffffff\"/>\n";
    // One clip path per panel box; the curve and dot groups below refer to it, so nothing drawn
    // there spills past its panel.
    out << "<defs>";
    for (std::size_t p = 0; p < panels; ++p) {
        const Box& box = layout.panels[p].box;
        out << "<clipPath id=\"" << clip_id(p) << "\"><rect x=\"" << px(box.left) << "\" y=\"" << px(box.top)
            << "\" width=\"" << px(box.width) << "\" height=\"" << px(box.height) << "\"/></clipPath>";
    }
    out << "</defs>\n";

    for (std::size_t p = 0; p < panels; ++p) {
        const Box& plot = layout.panels[p].box;
        const AxisScale& scale = layout.panels[p].x;
        // Data (0, 0) mapped into this panel: the axes are drawn through this point.
        const DataPoint origin = layout.pixel({0.0, 0.0}, p);
        // Grid at the ticks, the box, the tick marks outside it: thin lines,
        // each on the middle of a row or column of pixels.
        const double left = crisp(plot.left);
        const double right = crisp(plot.right());
        const double top = crisp(plot.top);
        const double bottom = crisp(plot.bottom());
        out << "<g stroke=\"" << GRID << "\" stroke-width=\"1\">\n";
        for (const double tick : scale.ticks) {
            const double x = crisp(layout.pixel({tick, 0.0}, p).x);
            // No grid line is drawn at zero, because the axis lies there.
            if (tick != 0.0) write_line(out, x, top, x, bottom);
        }
        for (const double tick : layout.y.ticks) {
            const double y = crisp(layout.pixel({0.0, tick}, p).y);
            if (tick != 0.0) write_line(out, left, y, right, y);
        }
        out << "</g>\n<g stroke=\"" << FRAME << "\" stroke-width=\"1\" fill=\"none\">\n";
        out << "<rect x=\"" << px(left) << "\" y=\"" << px(top) << "\" width=\"" << px(right - left)
            << "\" height=\"" << px(bottom - top) << "\"/>\n";
        for (const double tick : scale.ticks) {
            const double x = crisp(layout.pixel({tick, 0.0}, p).x);
            write_line(out, x, bottom, x, bottom + TICK_LENGTH);
        }
        // The vertical scale is shared, so only the first panel carries its tick marks; the other
        // panels' left edges stay bare.
        if (p == 0) {
            for (const double tick : layout.y.ticks) {
                const double y = crisp(layout.pixel({0.0, tick}).y);
                write_line(out, left - TICK_LENGTH, y, left, y);
            }
        }
        out << "</g>\n";

        // The axes through the origin, with arrowheads at their positive ends.
        const double axis_x = crisp(origin.x);
        const double axis_y = crisp(origin.y);
        out << "<g stroke=\"" << INK << "\" stroke-width=\"1.2\">\n";
        // Each axis runs ARROW_OVERHANG past its positive end, under its arrowhead. For right =
        // 400.5 the line ends at 406.5, the arrowhead's base lies at 401.5 and its tip at 409.5.
        write_line(out, left, axis_y, right + ARROW_OVERHANG, axis_y);
        write_line(out, axis_x, bottom, axis_x, top - ARROW_OVERHANG);
        out << "</g>\n<g fill=\"" << INK << "\">\n";
        out << "<path d=\"M" << px(right + ARROW_TIP) << ' ' << px(axis_y) << " L" << px(right + ARROW_BASE) << ' '
            << px(axis_y - ARROW_HALF_WIDTH) << " L" << px(right + ARROW_BASE) << ' '
            << px(axis_y + ARROW_HALF_WIDTH) << " Z\"/>\n";
        out << "<path d=\"M" << px(axis_x) << ' ' << px(top - ARROW_TIP) << " L" << px(axis_x - ARROW_HALF_WIDTH)
            << ' ' << px(top - ARROW_BASE) << " L" << px(axis_x + ARROW_HALF_WIDTH) << ' ' << px(top - ARROW_BASE)
            << " Z\"/>\n";
        out << "</g>\n";
    }

    // Levels: dashed lines across every panel.
    if (!figure.levels.empty()) {
        out << "<g stroke=\"" << LEVEL << "\" stroke-width=\"1.2\" stroke-dasharray=\"7 4\">\n";
        for (const Level& level : figure.levels) {
            // Level heights go through panel 0's mapping, which holds for every panel because the
            // vertical scale is shared.
            const double y = crisp(layout.pixel({0.0, level.y}).y);
            for (const PanelLayout& panel : layout.panels) write_line(out, panel.box.left, y, panel.box.right(), y);
        }
        out << "</g>\n";
    }

    // The curves, the emphasised ones last so that they lie on top.
    for (std::size_t p = 0; p < panels; ++p) {
        out << "<g clip-path=\"url(#" << clip_id(p)
            << ")\" fill=\"none\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
        // Two passes per panel: plain curves first, then emphasised ones. Within a pass the
        // figure's curve order is kept, and a curve goes only into its own panel's group.
        for (const bool emphasised : {false, true})
            for (const Curve& curve : figure.curves)
                if (curve.emphasised == emphasised && curve.panel == p) write_curve(out, layout, curve);
        out << "</g>\n";
    }

    // Markers: rings, so the curve stays visible through their centres.
    out << "<g fill=\"none\" stroke=\"" << INK << "\" stroke-width=\"1.5\">\n";
    // Marker centres are already in pixels, so they skip pixel(). They are not clipped, so a ring
    // at an edge shows whole.
    for (const DataPoint& centre : layout.marker_centres)
        out << "<circle cx=\"" << px(centre.x) << "\" cy=\"" << px(centre.y) << "\" r=\"" << px(MARKER_RADIUS)
            << "\"/>\n";
    out << "</g>\n";

    // Dots on the curves, in the curves' colours.
    for (const Curve& curve : figure.curves) {
        // A curve without dots writes no group.
        if (curve.dots.empty()) continue;
        out << "<g fill=\"" << xml_text(curve.stroke.colour) << "\" clip-path=\"url(#" << clip_id(curve.panel)
            << ")\">\n";
        for (const DataPoint& dot : curve.dots) {
            const DataPoint centre = layout.pixel(dot, curve.panel);
            out << "<circle cx=\"" << px(centre.x) << "\" cy=\"" << px(centre.y) << "\" r=\"" << px(DOT_RADIUS)
                << "\"/>\n";
        }
        out << "</g>\n";
    }

    // Arrowheads where a curve leaves its box, in the curve's colour, the
    // tip on the edge.
    for (const Overrun& overrun : layout.overruns) {
        // back points into the box. For a rightwards overrun the base lies 9 px left of the tip on
        // the edge, so the arrowhead points outward.
        const double back = overrun.rightwards ? -OVERRUN_ARROW : OVERRUN_ARROW;
        out << "<path fill=\"" << xml_text(figure.curves[overrun.curve].stroke.colour) << "\" d=\"M"
            << px(overrun.at.x) << ' ' << px(overrun.at.y) << " L" << px(overrun.at.x + back) << ' '
            << px(overrun.at.y - ARROW_HALF_WIDTH) << " L" << px(overrun.at.x + back) << ' '
            << px(overrun.at.y + ARROW_HALF_WIDTH) << " Z\"/>\n";
    }

    // Legend samples, then every text.
    out << "<g fill=\"none\" stroke-linecap=\"round\">\n";
    for (const LegendSample& sample : layout.samples) {
        const Curve& curve = figure.curves[sample.curve];
        out << "<line x1=\"" << px(sample.x1) << "\" y1=\"" << px(sample.y) << "\" x2=\"" << px(sample.x2)
            << "\" y2=\"" << px(sample.y) << '"';
        // A curve with no pieces still has its legend sample, drawn at 35% opacity.
        if (curve.pieces.empty()) out << " stroke-opacity=\"0.35\"";
        write_stroke(out, curve);
        out << "/>\n";
    }
    out << "</g>\n<g fill=\"" << INK << "\">\n";
    for (const PlacedText& text : layout.texts) write_text(out, text);
    out << "</g>\n</svg>\n";
}

}  // namespace velmora::drawing

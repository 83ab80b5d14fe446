#include "drawing/figure_layout.hpp"

#include "drawing/text_metrics.hpp"
#include "drawing/text_wrap.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmora::drawing {

namespace {

// The picture.
constexpr double WIDTH = 720.0;
constexpr double MARGIN = 16.0;       // around everything
constexpr double PLOT_HEIGHT = 440.0;

// Font sizes, in pixels.
constexpr double HEADING_SIZE = 17.0;
constexpr double TITLE_SIZE = 14.0;
constexpr double TICK_SIZE = 13.0;
constexpr double AXIS_NAME_SIZE = 15.0;
constexpr double LEGEND_SIZE = 14.0;
constexpr double MARKER_SIZE = 13.0;

// Room between things, in pixels.
constexpr double TITLE_GAP = 8.0;          // under the title
constexpr double AXIS_NAME_GAP = 10.0;     // between the plot box and the vertical axis's name above it
constexpr double X_NAME_GAP = 12.0;        // between the plot box and the horizontal axis's name on its right
constexpr double Y_TICK_LABEL_GAP = 4.0;   // between a tick mark and its label, left of the box
constexpr double X_TICK_LABEL_GAP = 3.0;   // between a tick mark and its label, under the box
constexpr double LABEL_GAP = 10.0;         // least room between neighbouring tick labels
constexpr double LEGEND_GAP = 14.0;        // between the tick labels and the legend
constexpr double LEGEND_LINE = 36.0;       // length of a legend's sample line
constexpr double LEGEND_TEXT_GAP = 10.0;   // between the sample line and its label
constexpr double LEGEND_ENTRY_GAP = 4.0;   // between legend entries
constexpr double LEGEND_SAMPLE_RISE = 0.3;  // the sample line above the first baseline, in font sizes
constexpr double MARKER_LABEL_GAP = 3.0;   // between a marker's ring and its value
constexpr double MARKER_LABEL_STEP = 12.0;  // how much farther each retreat of a value goes
constexpr double MARKER_ROOM_SLACK = 2.0;  // kept free beyond a value at the edge of the box
constexpr double PANEL_GAP = 36.0;         // least room between neighbouring panels
constexpr double DOT_LABEL_GAP = 4.0;      // between a dot and its label
constexpr double LEVEL_LABEL_GAP = 4.0;    // between a level's line and its label, and the box's edge
constexpr double TABLE_GAP = 12.0;         // between the legend and the table
constexpr double TABLE_COLUMN_GAP = 16.0;  // between the columns of the table
constexpr double DOT_LABEL_SIZE = 12.0;
constexpr double LEVEL_SIZE = 12.0;
constexpr double OVERRUN_SIZE = 12.0;
constexpr double TABLE_SIZE = 13.0;

// Rounds of fitting: the scales against the markers' values, and the plot
// box against its outermost tick labels.
constexpr int SCALE_FITS = 4;
constexpr int EDGE_FITS = 3;
constexpr int MAX_INTERVALS = 8;

double ascent_of(double size) { return ASCENT * size; }

// The box of a text placed at its baseline point; a subscript reaches lower.
Box box_of(const RichText& text, double x, double y, Anchor anchor, double size, bool bold) {
    const double width = text_width(text, size, bold);
    const double left = anchor == Anchor::start ? x : anchor == Anchor::middle ? x - width / 2.0 : x - width;
    bool subscript = false;
    for (const TextRun& run : text) subscript = subscript || run.subscript;
    const double descent = DESCENT * size + (subscript ? SUBSCRIPT_DROP * size : 0.0);
    return {left, y - ascent_of(size), width, ascent_of(size) + descent};
}

PlacedText placed(TextRole role, RichText text, double x, double y, Anchor anchor, double size, bool bold = false) {
    PlacedText p;
    p.role = role;
    p.box = box_of(text, x, y, anchor, size, bold);
    p.text = std::move(text);
    p.x = x;
    p.y = y;
    p.anchor = anchor;
    p.size = size;
    p.bold = bold;
    return p;
}

RichText plain(std::string text) { return {TextRun{std::move(text), false}}; }

// --- scales ----------------------------------------------------------------------

struct DataExtent {
    double x_low = 0.0, x_high = 0.0, y_low = 0.0, y_high = 0.0;
};

const std::optional<DataRange>& fit_of(const Figure& figure, std::size_t panel) {
    return panel == 0 ? figure.x_fit : figure.panels[panel - 1].x_fit;
}

// The data of one panel, the vertical range of every panel's: the
// horizontal range its scale is fitted to, when the figure gives one.
DataExtent extent_of(const Figure& figure, std::size_t panel) {
    DataExtent e;
    const std::optional<DataRange>& fit = fit_of(figure, panel);
    const auto take = [&](const DataPoint& p, bool this_panel) {
        if (this_panel && !fit) {
            e.x_low = std::min(e.x_low, p.x);
            e.x_high = std::max(e.x_high, p.x);
        }
        e.y_low = std::min(e.y_low, p.y);
        e.y_high = std::max(e.y_high, p.y);
    };
    for (const Curve& curve : figure.curves)
        for (const auto& piece : curve.pieces)
            for (const DataPoint& p : piece) take(p, curve.panel == panel);
    for (const Marker& marker : figure.markers) take(marker.at, panel == 0);
    for (const Level& level : figure.levels) take({0.0, level.y}, false);
    if (fit) {
        e.x_low = std::min(e.x_low, fit->low);
        e.x_high = std::max(e.x_high, fit->high);
    }
    return e;
}

double widest_label(const AxisScale& scale) {
    double widest = 0.0;
    for (const std::string& label : scale.labels) widest = std::max(widest, text_width(label, TICK_SIZE));
    return widest;
}

// Whether the labels of a horizontal axis of `length` pixels keep apart.
bool labels_fit_across(const AxisScale& scale, double length) {
    const double spacing = length * scale.step / (scale.high - scale.low);
    for (std::size_t i = 0; i + 1 < scale.labels.size(); ++i) {
        const double half_widths =
            (text_width(scale.labels[i], TICK_SIZE) + text_width(scale.labels[i + 1], TICK_SIZE)) / 2.0;
        if (half_widths + LABEL_GAP > spacing) return false;
    }
    return true;
}

// The scale of an axis of `length` pixels over `low` to `high` (the data
// widened for the texts beside them) whose labels keep apart, running at
// most a step beyond the data `data_low` to `data_high`.
AxisScale scale_for(double low, double high, double length, bool across, double data_low, double data_high) {
    AxisScale scale = round_scale(low, high, MAX_INTERVALS);
    const double line_room = TICK_SIZE * LINE_SPACING;
    // Coarser steps until the labels fit, or only the ends are left.
    while (scale.ticks.size() > 2 && (across ? !labels_fit_across(scale, length)
                                             : length * scale.step / (scale.high - scale.low) < line_room)) {
        scale = round_scale_with_step(low, high, next_round_step(scale.step));
    }
    return within_a_step(scale, data_low, data_high);
}

// --- markers ---------------------------------------------------------------------

// Where a marker's value may go, best first: next to the marker outside the
// envelope (away from the origin along its axis) and off the axis line, then
// the other sides, then each a little farther off.
std::vector<PlacedText> marker_candidates(const Marker& marker, const DataPoint& centre) {
    const double gap = MARKER_RADIUS + MARKER_LABEL_GAP;
    const RichText text = plain(marker.label);
    std::vector<PlacedText> candidates;
    const auto add = [&](double x, double y, Anchor anchor) {
        candidates.push_back(placed(TextRole::marker, text, x, y, anchor, MARKER_SIZE));
    };
    for (const double farther : {0.0, MARKER_LABEL_STEP, 2.0 * MARKER_LABEL_STEP}) {
        if (marker.at.y == 0.0) {
            // On the horizontal axis: beside the point, above or below the axis.
            const double above = centre.y - gap;
            const double below = centre.y + gap + ascent_of(MARKER_SIZE);
            const bool right_first = marker.at.x >= 0.0;
            for (const bool right : {right_first, !right_first}) {
                const double x = right ? centre.x + gap + farther : centre.x - gap - farther;
                const Anchor anchor = right ? Anchor::start : Anchor::end;
                add(x, above, anchor);
                add(x, below, anchor);
            }
        } else {
            // On the vertical axis, or anywhere: above or below, beside the
            // vertical axis.
            const double above = centre.y - gap - farther;
            const double below = centre.y + gap + farther + ascent_of(MARKER_SIZE);
            const bool above_first = marker.at.y >= 0.0;
            for (const bool up : {above_first, !above_first}) {
                const double y = up ? above : below;
                add(centre.x + gap, y, Anchor::start);
                add(centre.x - gap, y, Anchor::end);
            }
        }
    }
    return candidates;
}

// Widens `extent` where the best place of a marker's value (see
// marker_candidates) would stick out of the plot box of `layout`; returns
// whether it did.
bool room_for_marker_labels(const Figure& figure, const FigureLayout& layout, DataExtent& extent) {
    const double x_units = (layout.x.high - layout.x.low) / layout.plot.width;
    const double y_units = (layout.y.high - layout.y.low) / layout.plot.height;
    const double gap = MARKER_RADIUS + MARKER_LABEL_GAP + MARKER_ROOM_SLACK;
    bool widened = false;
    const auto widen = [&widened](double& limit, double needed, bool upwards) {
        if (upwards ? needed > limit : needed < limit) {
            limit = needed;
            widened = true;
        }
    };
    for (const Marker& marker : figure.markers) {
        if (marker.at.y == 0.0) {
            const double room = (gap + text_width(marker.label, MARKER_SIZE)) * x_units;
            if (marker.at.x >= 0.0)
                widen(extent.x_high, marker.at.x + room, true);
            else
                widen(extent.x_low, marker.at.x - room, false);
        } else {
            const double room = (gap + ascent_of(MARKER_SIZE) + DESCENT * MARKER_SIZE) * y_units;
            if (marker.at.y >= 0.0)
                widen(extent.y_high, marker.at.y + room, true);
            else
                widen(extent.y_low, marker.at.y - room, false);
        }
    }
    return widened;
}

// Whether the segment from a to b passes through the box (clipping the
// segment's parameter range to each pair of the box's sides).
bool crosses(const DataPoint& a, const DataPoint& b, const Box& box) {
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right() - a.x, a.y - box.top, box.bottom() - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The figure's curves in pixels, piece by piece, each point converted once.
std::vector<std::vector<DataPoint>> pixel_pieces(const Figure& figure, const FigureLayout& layout) {
    std::vector<std::vector<DataPoint>> pieces;
    for (const Curve& curve : figure.curves) {
        for (const std::vector<DataPoint>& piece : curve.pieces) {
            std::vector<DataPoint>& pixels = pieces.emplace_back();
            pixels.reserve(piece.size());
            for (const DataPoint& point : piece) pixels.push_back(layout.pixel(point, curve.panel));
        }
    }
    return pieces;
}

// How many segments of `pieces` pass through the box, counted no further than
// `enough`: a count that reaches it is as good as any larger one. A segment
// whose ends both lie more than a pixel beyond the same edge of the box is
// passed over without the exact test, which could only say the same: the
// pixel keeps the test's rounding (a segment ending a hair's breadth from
// the edge) out of the question.
std::size_t curve_crossings(const std::vector<std::vector<DataPoint>>& pieces, const Box& box, std::size_t enough) {
    constexpr double SURE_MISS = 1.0;
    const double left = box.left - SURE_MISS;
    const double right = box.right() + SURE_MISS;
    const double top = box.top - SURE_MISS;
    const double bottom = box.bottom() + SURE_MISS;
    std::size_t count = 0;
    for (const std::vector<DataPoint>& piece : pieces) {
        for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
            const DataPoint& a = piece[i];
            const DataPoint& b = piece[i + 1];
            if ((a.x < left && b.x < left) || (a.x > right && b.x > right) || (a.y < top && b.y < top) ||
                (a.y > bottom && b.y > bottom))
                continue;
            if (crosses(a, b, box) && ++count >= enough) return count;
        }
    }
    return count;
}

Box marker_box(const DataPoint& centre) {
    return {centre.x - MARKER_RADIUS - 1.0, centre.y - MARKER_RADIUS - 1.0, 2.0 * MARKER_RADIUS + 2.0,
            2.0 * MARKER_RADIUS + 2.0};
}

// --- the phases of a layout ------------------------------------------------------

// The title, centred, each part on lines of its own, from `top`; returns the
// height under it.
double place_title(const Figure& figure, double top, FigureLayout& layout) {
    const double content_width = WIDTH - 2.0 * MARGIN;
    double y = top;
    for (std::size_t part = 0; part < figure.title.size(); ++part) {
        const bool heading = part == 0;
        const double size = heading ? HEADING_SIZE : TITLE_SIZE;
        for (RichText& line : wrapped(figure.title[part], content_width, size, heading)) {
            layout.texts.push_back(placed(heading ? TextRole::heading : TextRole::title, std::move(line), WIDTH / 2.0,
                                          y + ascent_of(size), Anchor::middle, size, heading));
            y += size * LINE_SPACING;
        }
    }
    return y + TITLE_GAP;
}

// The plot boxes under `top`, below the name of the vertical axis, beside the
// tick labels on the left and the name of the horizontal axis on the right
// (under the boxes when there are several panels), and the scales of the
// axes, fitted to one another.
void fit_plot_box(const Figure& figure, double top, FigureLayout& layout) {
    const std::size_t count = figure.panel_count();
    std::vector<DataExtent> extents;
    for (std::size_t p = 0; p < count; ++p) extents.push_back(extent_of(figure, p));
    DataExtent& extent = extents.front();
    for (const DataExtent& e : extents) {
        extent.y_low = std::min(extent.y_low, e.y_low);
        extent.y_high = std::max(extent.y_high, e.y_high);
    }
    const DataExtent data = extent;  // before any widening for the markers' values
    layout.panels.resize(count);
    layout.plot.top = top + AXIS_NAME_SIZE * LINE_SPACING + AXIS_NAME_GAP;
    layout.plot.height = PLOT_HEIGHT;
    const double x_name_width = count == 1 ? X_NAME_GAP + text_width(figure.x_name, AXIS_NAME_SIZE, true) : 0.0;
    for (int fit = 0; fit < SCALE_FITS; ++fit) {
        layout.y = scale_for(extent.y_low, extent.y_high, PLOT_HEIGHT, false, data.y_low, data.y_high);
        layout.plot.left = MARGIN + widest_label(layout.y) + TICK_LENGTH + Y_TICK_LABEL_GAP;
        double right_room = MARGIN + x_name_width;
        std::vector<double> gaps(count, PANEL_GAP);  // before each panel after the first
        for (int edge_fit = 0; edge_fit < EDGE_FITS; ++edge_fit) {
            double room = WIDTH - layout.plot.left - right_room;
            for (std::size_t p = 1; p < count; ++p) room -= gaps[p];
            const double width = room / static_cast<double>(count);
            double left = layout.plot.left;
            for (std::size_t p = 0; p < count; ++p) {
                if (p > 0) left += gaps[p];
                PanelLayout& panel = layout.panels[p];
                panel.box = {left, layout.plot.top, width, PLOT_HEIGHT};
                const DataExtent& e = extents[p];
                panel.x = p == 0 ? scale_for(extent.x_low, extent.x_high, width, true, data.x_low, data.x_high)
                                 : scale_for(e.x_low, e.x_high, width, true, e.x_low, e.x_high);
                left += width;
            }
            // The outermost labels are centred on the ends of the axes: they
            // must not stick out of the picture, nor meet the next panel's.
            bool fits = true;
            const auto half = [](const std::string& label) { return text_width(label, TICK_SIZE) / 2.0; };
            const double left_needed = MARGIN + half(layout.panels.front().x.labels.front());
            const double right_needed = MARGIN + half(layout.panels.back().x.labels.back());
            for (std::size_t p = 1; p < count; ++p) {
                const double needed = std::max(PANEL_GAP, half(layout.panels[p - 1].x.labels.back()) +
                                                              half(layout.panels[p].x.labels.front()) + LABEL_GAP);
                if (gaps[p] < needed) {
                    gaps[p] = needed;
                    fits = false;
                }
            }
            if (layout.plot.left >= left_needed && right_room >= right_needed && fits) break;
            layout.plot.left = std::max(layout.plot.left, left_needed);
            right_room = std::max(right_room, right_needed);
        }
        layout.plot = layout.panels.front().box;
        layout.x = layout.panels.front().x;
        // Each marker's value goes outside the envelope, between the marker
        // and the edge of the box: widen the range where there is no room.
        if (!room_for_marker_labels(figure, layout, extent)) break;
    }
}

// Tick labels outside the box, under and left of it.
void place_tick_labels(FigureLayout& layout) {
    for (std::size_t panel = 0; panel < layout.panels.size(); ++panel) {
        const AxisScale& x = layout.panels[panel].x;
        for (std::size_t i = 0; i < x.ticks.size(); ++i) {
            const DataPoint p = layout.pixel({x.ticks[i], 0.0}, panel);
            layout.texts.push_back(placed(TextRole::tick, plain(x.labels[i]), p.x,
                                          layout.plot.bottom() + TICK_LENGTH + X_TICK_LABEL_GAP + ascent_of(TICK_SIZE),
                                          Anchor::middle, TICK_SIZE));
        }
    }
    for (std::size_t i = 0; i < layout.y.ticks.size(); ++i) {
        const DataPoint p = layout.pixel({0.0, layout.y.ticks[i]});
        layout.texts.push_back(placed(TextRole::tick, plain(layout.y.labels[i]),
                                      layout.plot.left - TICK_LENGTH - Y_TICK_LABEL_GAP,
                                      p.y + (ASCENT - DESCENT) / 2.0 * TICK_SIZE, Anchor::end, TICK_SIZE));
    }
}

// The height of the row of tick labels under the boxes.
double under_tick_labels(const FigureLayout& layout) {
    return layout.plot.bottom() + TICK_LENGTH + X_TICK_LABEL_GAP + TICK_SIZE * LINE_SPACING;
}

// The names of the quantities at the positive ends of the axes through the
// origin, kept within the box's height and the picture's width; with several
// panels, each horizontal axis's name under its tick labels, centred.
void place_axis_names(const Figure& figure, FigureLayout& layout) {
    const DataPoint origin = layout.pixel({0.0, 0.0});
    if (layout.panels.size() == 1) {
        const double x_name_baseline =
            std::clamp(origin.y + (ASCENT - DESCENT) / 2.0 * AXIS_NAME_SIZE,
                       layout.plot.top + ascent_of(AXIS_NAME_SIZE), layout.plot.bottom() - DESCENT * AXIS_NAME_SIZE);
        layout.texts.push_back(placed(TextRole::axis_name, plain(figure.x_name), layout.plot.right() + X_NAME_GAP,
                                      x_name_baseline, Anchor::start, AXIS_NAME_SIZE, true));
    } else {
        for (std::size_t p = 0; p < layout.panels.size(); ++p) {
            const Box& box = layout.panels[p].box;
            const std::string& name = p == 0 ? figure.x_name : figure.panels[p - 1].x_name;
            layout.texts.push_back(placed(TextRole::axis_name, plain(name), box.left + box.width / 2.0,
                                          under_tick_labels(layout) + ascent_of(AXIS_NAME_SIZE), Anchor::middle,
                                          AXIS_NAME_SIZE, true));
        }
    }
    const double y_name_width = text_width(figure.y_name, AXIS_NAME_SIZE, true);
    const double y_name_x = std::clamp(origin.x, MARGIN + y_name_width / 2.0, WIDTH - MARGIN - y_name_width / 2.0);
    layout.texts.push_back(placed(TextRole::axis_name, plain(figure.y_name), y_name_x,
                                  layout.plot.top - AXIS_NAME_GAP - DESCENT * AXIS_NAME_SIZE, Anchor::middle,
                                  AXIS_NAME_SIZE, true));
}

// The texts written inside the boxes, each where it covers no other text,
// marker or dot and is crossed by as few curve segments as may be.
class InsideTexts {
public:
    InsideTexts(const Figure& figure, FigureLayout& layout)
        : layout_(layout), pieces_(pixel_pieces(figure, layout)) {
        for (const Marker& marker : figure.markers) layout.marker_centres.push_back(layout.pixel(marker.at));
        for (const DataPoint& centre : layout.marker_centres) taken_.push_back(marker_box(centre));
        for (const Curve& curve : figure.curves)
            for (const DataPoint& dot : curve.dots) taken_.push_back(dot_box(layout.pixel(dot, curve.panel)));
    }

    // The first free candidate with the fewest crossings inside `box`, or
    // the first when none is free.
    void place(const std::vector<PlacedText>& candidates, const Box& box) {
        const PlacedText* chosen = &candidates.front();
        std::size_t fewest_crossings = SIZE_MAX;
        for (const PlacedText& candidate : candidates) {
            const bool free = box.contains(candidate.box) &&
                              std::none_of(taken_.begin(), taken_.end(),
                                           [&](const Box& other) { return other.overlaps(candidate.box); });
            if (!free) continue;
            const std::size_t crossings = curve_crossings(pieces_, candidate.box, fewest_crossings);
            if (crossings < fewest_crossings) {
                fewest_crossings = crossings;
                chosen = &candidate;
            }
        }
        taken_.push_back(chosen->box);
        layout_.texts.push_back(*chosen);
    }

private:
    static Box dot_box(const DataPoint& centre) { return {centre.x - 3.0, centre.y - 3.0, 6.0, 6.0}; }

    FigureLayout& layout_;
    std::vector<std::vector<DataPoint>> pieces_;
    std::vector<Box> taken_;
};

// Where a dot's label may go, best first: above and to the left (a rising
// curve leaves that corner free), then the other corners, then farther off.
std::vector<PlacedText> dot_label_candidates(const std::string& label, const DataPoint& centre) {
    std::vector<PlacedText> candidates;
    const RichText text = plain(label);
    for (const double farther : {0.0, 6.0, 14.0}) {
        const double gap = DOT_LABEL_GAP + farther;
        const double above = centre.y - gap;
        const double below = centre.y + gap + ascent_of(DOT_LABEL_SIZE);
        for (const double y : {above, below}) {
            candidates.push_back(placed(TextRole::dot, text, centre.x - gap, y, Anchor::end, DOT_LABEL_SIZE, true));
            candidates.push_back(placed(TextRole::dot, text, centre.x + gap, y, Anchor::start, DOT_LABEL_SIZE, true));
        }
    }
    return candidates;
}

// Where a curve leaves the fitted range of its panel: each segment from a
// point inside the scale to one beyond it, cut at the edge.
void find_overruns(const Figure& figure, FigureLayout& layout, std::vector<double>& values) {
    for (std::size_t c = 0; c < figure.curves.size(); ++c) {
        const Curve& curve = figure.curves[c];
        if (curve.panel >= layout.panels.size() || !fit_of(figure, curve.panel)) continue;
        const AxisScale& x = layout.panels[curve.panel].x;
        for (const std::vector<DataPoint>& piece : curve.pieces) {
            for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
                const DataPoint& a = piece[i];
                const DataPoint& b = piece[i + 1];
                if (a.x < x.low || a.x > x.high || (b.x >= x.low && b.x <= x.high)) continue;
                const double edge = b.x > x.high ? x.high : x.low;
                const double y = a.y + (b.y - a.y) * (edge - a.x) / (b.x - a.x);
                layout.overruns.push_back({c, layout.pixel({edge, y}, curve.panel), b.x > x.high});
                values.push_back(b.x);
            }
        }
    }
}

// The texts inside the boxes: the markers' values, the levels' labels at the
// right end of their lines, the values of overruns beside their arrowheads,
// and the dots' labels.
void place_inside_texts(const Figure& figure, FigureLayout& layout) {
    std::vector<double> overrun_values;
    find_overruns(figure, layout, overrun_values);
    InsideTexts inside(figure, layout);
    for (std::size_t m = 0; m < figure.markers.size(); ++m)
        inside.place(marker_candidates(figure.markers[m], layout.marker_centres[m]), layout.plot);
    const Box& last = layout.panels.back().box;
    for (const Level& level : figure.levels) {
        const double y = layout.pixel({0.0, level.y}).y;
        const RichText text = plain(level.label);
        const double right = last.right() - LEVEL_LABEL_GAP;
        const double above = y - LEVEL_LABEL_GAP;
        const double below = y + LEVEL_LABEL_GAP + ascent_of(LEVEL_SIZE);
        inside.place({placed(TextRole::level, text, right, above, Anchor::end, LEVEL_SIZE),
                      placed(TextRole::level, text, right, below, Anchor::end, LEVEL_SIZE),
                      placed(TextRole::level, text, last.left + LEVEL_LABEL_GAP, above, Anchor::start, LEVEL_SIZE),
                      placed(TextRole::level, text, last.left + LEVEL_LABEL_GAP, below, Anchor::start, LEVEL_SIZE)},
                     last);
    }
    for (std::size_t o = 0; o < layout.overruns.size(); ++o) {
        const Overrun& overrun = layout.overruns[o];
        const RichText text = plain(value_text(overrun_values[o], 3));
        const double x = overrun.rightwards ? overrun.at.x - OVERRUN_ARROW - LEVEL_LABEL_GAP
                                            : overrun.at.x + OVERRUN_ARROW + LEVEL_LABEL_GAP;
        const Anchor anchor = overrun.rightwards ? Anchor::end : Anchor::start;
        std::vector<PlacedText> candidates;
        for (const double farther : {0.0, 8.0, 16.0}) {
            candidates.push_back(placed(TextRole::overrun, text, x, overrun.at.y - LEVEL_LABEL_GAP - farther, anchor,
                                        OVERRUN_SIZE));
            candidates.push_back(placed(TextRole::overrun, text, x,
                                        overrun.at.y + LEVEL_LABEL_GAP + farther + ascent_of(OVERRUN_SIZE), anchor,
                                        OVERRUN_SIZE));
        }
        inside.place(candidates, layout.panels[figure.curves[overrun.curve].panel].box);
    }
    for (const Curve& curve : figure.curves) {
        for (std::size_t d = 0; d < curve.dots.size() && d < curve.dot_labels.size(); ++d) {
            const Box& box = layout.panels[curve.panel].box;
            const DataPoint centre = layout.pixel(curve.dots[d], curve.panel);
            // A dot beyond the box is not drawn, nor labelled.
            if (curve.dot_labels[d].empty() || centre.x < box.left || centre.x > box.right() || centre.y < box.top ||
                centre.y > box.bottom())
                continue;
            inside.place(dot_label_candidates(curve.dot_labels[d], centre), box);
        }
    }
}

// The legend under the plot: a sample of each curve's line and its label;
// returns the height under it.
double place_legend(const Figure& figure, FigureLayout& layout) {
    double y = under_tick_labels(layout) + LEGEND_GAP;
    if (layout.panels.size() > 1) y += AXIS_NAME_SIZE * LINE_SPACING;
    const double text_left = layout.plot.left + LEGEND_LINE + LEGEND_TEXT_GAP;
    for (std::size_t c = 0; c < figure.curves.size(); ++c) {
        const Curve& curve = figure.curves[c];
        if (!curve.in_legend) continue;
        const std::vector<RichText> lines =
            wrapped(plain(curve.label), WIDTH - MARGIN - text_left, LEGEND_SIZE, curve.emphasised);
        const double first_baseline = y + ascent_of(LEGEND_SIZE);
        layout.samples.push_back({c, layout.plot.left, layout.plot.left + LEGEND_LINE,
                                  first_baseline - LEGEND_SAMPLE_RISE * LEGEND_SIZE});
        for (const RichText& line : lines) {
            layout.texts.push_back(placed(TextRole::legend, line, text_left, y + ascent_of(LEGEND_SIZE), Anchor::start,
                                          LEGEND_SIZE, curve.emphasised));
            y += LEGEND_SIZE * LINE_SPACING;
        }
        y += LEGEND_ENTRY_GAP;
    }
    return y;
}

// The table under the legend, from `top`: columns as wide as their widest
// cell, the wide ones wrapped to a share of the room when they do
// not fit; returns the height under it.
double place_table(const Table& table, double top, FigureLayout& layout) {
    if (table.rows.empty()) return top;
    const std::size_t columns = table.header.size();
    std::vector<double> widths(columns, 0.0);
    for (std::size_t c = 0; c < columns; ++c) {
        widths[c] = text_width(table.header[c], TABLE_SIZE, true);
        for (const std::vector<std::string>& row : table.rows)
            if (c < row.size()) widths[c] = std::max(widths[c], text_width(row[c], TABLE_SIZE));
    }
    // Narrow columns keep their width; the room left is shared evenly among
    // the wide ones, each wrapped to its share.
    double room = WIDTH - 2.0 * MARGIN - TABLE_COLUMN_GAP * static_cast<double>(columns - 1);
    std::vector<std::size_t> narrow_first(columns);
    for (std::size_t c = 0; c < columns; ++c) narrow_first[c] = c;
    std::stable_sort(narrow_first.begin(), narrow_first.end(),
                     [&](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
    for (std::size_t i = 0; i < columns; ++i) {
        const std::size_t c = narrow_first[i];
        widths[c] = std::min(widths[c], room / static_cast<double>(columns - i));
        room -= widths[c];
    }
    const double line = TABLE_SIZE * LINE_SPACING;
    double y = top + TABLE_GAP;
    const auto write_row = [&](const std::vector<std::string>& cells, bool header) {
        double left = MARGIN;
        std::size_t lines = 1;
        for (std::size_t c = 0; c < columns && c < cells.size(); ++c) {
            const std::vector<RichText> wrapped_cell = wrapped(plain(cells[c]), widths[c], TABLE_SIZE, header);
            for (std::size_t l = 0; l < wrapped_cell.size(); ++l)
                layout.texts.push_back(placed(header ? TextRole::table_header : TextRole::table, wrapped_cell[l], left,
                                              y + ascent_of(TABLE_SIZE) + static_cast<double>(l) * line, Anchor::start,
                                              TABLE_SIZE, header));
            lines = std::max(lines, wrapped_cell.size());
            left += widths[c] + TABLE_COLUMN_GAP;
        }
        y += static_cast<double>(lines) * line;
    };
    write_row(table.header, true);
    for (const std::vector<std::string>& row : table.rows) write_row(row, false);
    return y;
}

}  // namespace

bool Box::overlaps(const Box& other) const {
    return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
}

bool Box::contains(const Box& other) const {
    return other.left >= left && other.right() <= right() && other.top >= top && other.bottom() <= bottom();
}

DataPoint FigureLayout::pixel(const DataPoint& data, std::size_t panel) const {
    const Box& box = panel == 0 || panel >= panels.size() ? plot : panels[panel].box;
    const AxisScale& scale = panel == 0 || panel >= panels.size() ? x : panels[panel].x;
    return {box.left + (data.x - scale.low) / (scale.high - scale.low) * box.width,
            box.bottom() - (data.y - y.low) / (y.high - y.low) * box.height};
}

FigureLayout lay_out(const Figure& figure) {
    FigureLayout layout;
    layout.width = WIDTH;
    const double below_title = place_title(figure, MARGIN, layout);
    fit_plot_box(figure, below_title, layout);
    place_tick_labels(layout);
    place_axis_names(figure, layout);
    place_inside_texts(figure, layout);
    layout.height = std::ceil(place_table(figure.table, place_legend(figure, layout), layout) + MARGIN);
    return layout;
}

}  // namespace velmora::drawing

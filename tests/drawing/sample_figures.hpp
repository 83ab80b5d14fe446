#pragma once

// Figures of every shape the layout must cope with, for the tests of the
// layout and of the SVG drawn from it.

#include "drawing/axis_scale.hpp"
#include "drawing/figure.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace velmora::testing {

using drawing::Curve;
using drawing::DataPoint;
using drawing::Figure;
using drawing::RichText;

// An ellipse through (x_plus, 0), (0, y_plus), (-x_minus, 0), (0, -y_minus).
inline Curve ellipse(const std::string& label, double x_plus, double x_minus, double y_plus, double y_minus) {
    Curve curve;
    curve.label = label;
    curve.stroke = {"#d55e00", ""};
    curve.closed = true;
    std::vector<DataPoint> points;
    for (int i = 0; i <= 400; ++i) {
        const double t = 2.0 * 3.141592653589793 * i / 400.0;
        const double c = std::cos(t);
        const double s = std::sin(t);
        points.push_back({c * (c >= 0.0 ? x_plus : x_minus), s * (s >= 0.0 ? y_plus : y_minus)});
    }
    curve.pieces.push_back(points);
    return curve;
}

inline void mark_intercepts(Figure& figure, double x_plus, double x_minus, double y_plus, double y_minus) {
    figure.markers.push_back({{x_plus, 0.0}, "x+"});
    figure.markers.push_back({{-x_minus, 0.0}, "x-"});
    figure.markers.push_back({{0.0, y_plus}, "y+"});
    figure.markers.push_back({{0.0, -y_minus}, "y-"});
}

inline Figure example_like() {
    Figure figure;
    figure.title = {{{"First-ply failure envelope of [0/45/\u221245/90]", false}, {"s", true},
                     {" laminate of material\u00A01", false}},
                    {{"\u0394T\u00A0=\u00A0\u2212156\u00B0, \u0394M\u00A0=\u00A00.5\u00A0%", false}}};
    figure.x_name = "Nxx";
    figure.y_name = "Mxx";
    figure.curves = {ellipse("Tsai-Wu (chosen criterion)", 242935.0, 520000.0, 102.9, 102.9),
                     ellipse("Maximum stress", 258513.0, 480000.0, 157.9, 157.9),
                     ellipse("Tsai-Hill", 255606.0, 490000.0, 127.8, 127.8)};
    figure.curves[0].emphasised = true;
    mark_intercepts(figure, 242935.0, 520000.0, 102.9, 102.9);
    for (drawing::Marker& marker : figure.markers)
        marker.label = drawing::value_text(marker.at.x != 0.0 ? marker.at.x : marker.at.y, 3);
    return figure;
}

struct Named {
    const char* name;
    Figure figure;
};

inline std::vector<Named> figures() {
    std::vector<Named> all;
    all.push_back({"the example's ranges", example_like()});
    {
        // Sixty plies of three materials: the title takes several lines.
        Figure f = example_like();
        RichText heading{{"First-ply failure envelope of [", false}};
        for (int k = 1; k <= 60; ++k) {
            std::string angle(k > 1 ? "/" : "");  // appended: see GCC bug 105329
            angle += k % 2 ? "\u221267.5" : "22.5";
            heading.push_back({std::move(angle), false});
            heading.push_back({std::to_string(1 + k % 3), true});
        }
        heading.push_back({"] laminate (subscripts: material numbers)", false});
        f.title.front() = heading;
        all.push_back({"a long layup", f});
    }
    {
        // Legend names as a user may give them: long, without spaces.
        Figure f = example_like();
        f.curves[1].label = std::string(150, 'W');
        f.curves[2].label = "runs/2024-06-11/quasi-isotropic/after-moisture-uptake/of-one-percent/at-21-degrees";
        all.push_back({"long legend names", f});
    }
    {
        // Legend names that are no UTF-8, as a folder's name may be: an
        // overlong form forty times, a sequence cut short, a surrogate.
        Figure f = example_like();
        std::string overlong;
        for (int i = 0; i < 40; ++i) overlong += "\xC0\x80";
        f.curves[1].label = overlong;
        f.curves[2].label = "dry \xE2\x88 run \xED\xA0\x80 and \xF4\x90\x80\x80 again";
        all.push_back({"legend names that are no UTF-8", f});
    }
    {
        // Intercepts tiny beside the envelope's far corner: the markers crowd
        // the origin.
        Figure f;
        f.title = {{{"Failure envelopes", false}}};
        f.x_name = "Nxx";
        f.y_name = "Nyy";
        f.curves = {ellipse("A", 1.87e5, 2.7e26, 1.0e5, 2.6e26)};
        mark_intercepts(f, 1.87e5, 2.79e7, 1.0e5, 2.0e5);
        all.push_back({"markers at the origin", f});
    }
    {
        // Everything in the first quadrant: both axes along the box's edges.
        Figure f;
        f.title = {{{"Failure envelopes", false}}};
        f.x_name = "Mxy";
        f.y_name = "Nxy";
        Curve c;
        c.label = "quarter";
        c.pieces = {{{0.0, 0.0}, {3.0e-4, 0.0}, {3.0e-4, 7.7e7}, {0.0, 7.7e7}}};
        f.curves = {c};
        f.markers = {{{3.0e-4, 0.0}, "3e-4"}, {{0.0, 7.7e7}, "7.7e7"}};
        all.push_back({"one quadrant", f});
    }
    {
        // Two panels sharing the vertical axis, levels across both, numbered
        // dots, a curve that leaves its fitted range, and a table under it.
        Figure f;
        f.title = {{{"Load and strain", false}}};
        f.x_name = "eps_xx";
        f.y_name = "load factor";
        f.x_fit = drawing::DataRange{-0.001, 0.012};
        f.panels = {{"kappa_xx \u00D7 H/2", drawing::DataRange{0.0, 0.004}}};
        f.levels = {{1.0, "limit (1)"}, {1.5, "ultimate (1.5)"}};
        for (std::size_t panel = 0; panel < 2; ++panel) {
            const double s = panel == 0 ? 1.0 : 0.3;
            Curve c;
            c.label = "Tsai-Wu";
            c.stroke = {"#0072b2", ""};
            c.panel = panel;
            c.in_legend = panel == 0;
            c.pieces = {{{-0.001 * s, 0.0}, {0.006 * s, 1.2}, {0.007 * s, 1.2}, {0.012 * s, 1.9}, {40.0, 1.9},
                         {0.0115 * s, 2.1}}};
            c.dots = {{0.006 * s, 1.2}, {0.012 * s, 1.9}, {0.0115 * s, 2.1}};
            c.dot_labels = {"1", "2", "3"};
            f.curves.push_back(c);
        }
        f.table.header = {"#", "factor", "plies (angle)", "modes"};
        f.table.rows = {{"1", "1.2", "4, 5 (90\u00B0)", "matrix"},
                        {"2", "1.9", "2, 7 (45\u00B0); 3, 6 (\u221245\u00B0); " + std::string(120, 'x'),
                         "matrix (2, 7, 3, 6, 9, 10, 11, 12, 13, 14), fiber (1, 4, 5, 8, 15, 16, 17, 18, 19, 20)"},
                        {"3", "2.1", "1, 8 (0\u00B0)", "fiber"}};
        all.push_back({"panels, levels and a table", f});
    }
    {
        Figure f;
        f.title = {{{"Nothing to draw", false}}};
        f.x_name = "Nxx";
        f.y_name = "Mxy";
        Curve c;
        c.label = "no envelope, it cannot be analysed";
        c.stroke = {"#000000", ""};
        f.curves = {c};
        all.push_back({"no data", f});
    }
    return all;
}

}  // namespace velmora::testing

/*
 * Draws figures from EnvelopeTable data rather than from raw envelopes: a run's picture with all
 * its criteria, and a comparison of several runs' tables. Every curve goes through curve_of, which
 * reads the point statuses of a TableCriterion, so both figures word their legend notes on missing
 * envelopes and gaps the same way. In a run's picture, strokes come from the criteria table; in a
 * comparison, run_stroke picks them by the run's position. oriented swaps a table's resultants so
 * that tables written the other way round can share the axes that comparison_figure takes from the
 * first table.
 */
#include "report/envelope_pictures.hpp"

#include "criteria/criteria_table.hpp"
#include "drawing/axis_scale.hpp"
#include "drawing/svg_figure.hpp"
#include "text/shortest_real.hpp"

#include <stdexcept>
#include <utility>

namespace velmora::report {

namespace {

constexpr const char* MINUS = "\u2212";

// Colours that stay apart for colour-blind readers, and dash patterns that
// keep the curves apart in black and white; the two cycle independently
// over the runs of a comparison.
constexpr const char* COLOURS[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00", "#56b4e9", "#000000"};
constexpr const char* DASHES[] = {"", "9 5", "2 4", "9 4 2 4"};

// Colours and dashes cycle separately: with 7 colours and 4 patterns, index 9 gets colour 2 and
// pattern 1, and a pair repeats only after 28 runs.
drawing::Stroke run_stroke(std::size_t index) {
    constexpr std::size_t colours = sizeof COLOURS / sizeof COLOURS[0];
    constexpr std::size_t dashes = sizeof DASHES / sizeof DASHES[0];
    return {COLOURS[index % colours], DASHES[index % dashes]};
}

drawing::Stroke criterion_stroke(model::FailureCriterion criterion) {
    const criteria::CriterionRow& row = criteria::row_of(criterion);
    return {std::string(row.colour), std::string(row.dashes)};
}

// A stored real as a title shows it: shortest text, typographic minus, a
// zero without a sign.
std::string title_number(float value) {
    if (value == 0.0f) return "0";
    const std::string text = text::shortest_real(value);
    return text.starts_with('-') ? MINUS + text.substr(1) : text;
}

bool mirrored(const model::Layup& layup) {
    const int n = layup.ply_count;
    if (n < 2 || n % 2 != 0) return false;
    for (int k = 1; k <= n / 2; ++k) {
        const model::Ply& lower = layup.plies[k];
        const model::Ply& upper = layup.plies[n + 1 - k];
        if (lower.material != upper.material || lower.angle_degrees != upper.angle_degrees) return false;
    }
    return true;
}

// Whether a criterion's columns hold an envelope: one that can be analysed,
// with failure loads in some direction.
bool has_envelope(const TableCriterion& columns) {
    // These are the same tests as the first two early returns of curve_of, so intercepts are
    // marked exactly when the chosen criterion has a drawn curve.
    return !columns.points.empty() && columns.points.front().status != PointStatus::unanalysable &&
           columns.has_failure_loads();
}

// The one way an envelope becomes a curve: polylines through the points in
// order, a point without failure loads (the residual stresses alone fail a
// ply there) leaving a gap; the legend entry `label` says when there is no
// envelope or the curve has gaps.
drawing::Curve curve_of(const TableCriterion& columns, std::string label, drawing::Stroke stroke, bool emphasised) {
    drawing::Curve curve;
    curve.stroke = std::move(stroke);
    curve.emphasised = emphasised;
    curve.label = std::move(label);
    // Only the first point is tested for unanalysable, because read_envelope_table refuses tables
    // in which only some of a criterion's points are unanalysable.
    if (columns.points.empty() || columns.points.front().status == PointStatus::unanalysable) {
        curve.label += ": no envelope, it cannot be analysed";
        return curve;
    }
    if (!columns.has_failure_loads()) {
        curve.label += ": no envelope, the residual stresses alone fail a ply";
        return curve;
    }
    bool gaps = false;
    std::vector<drawing::DataPoint> piece;
    for (const TablePoint& point : columns.points) {
        // Both residual and unanalysable points break the piece; only points with status fails
        // carry loads.
        if (point.status != PointStatus::fails) {
            gaps = true;
            if (!piece.empty()) curve.pieces.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        // The table's float values are widened to the double coordinates of a DataPoint.
        piece.push_back({static_cast<double>(point.first), static_cast<double>(point.second)});
    }
    if (!piece.empty()) curve.pieces.push_back(std::move(piece));
    curve.closed = !gaps;
    if (gaps) curve.label += "; gaps where the residual stresses alone fail a\u00A0ply";
    return curve;
}

// A comparison names its axes from the first table's pair, which is why every table must first be
// brought into that order.
void name_axes(drawing::Figure& figure, const model::ResultantPair& resultants) {
    figure.x_name = std::string(model::RESULTANT_NAMES[resultants.first]);
    figure.y_name = std::string(model::RESULTANT_NAMES[resultants.second]);
}

}  // namespace

drawing::RichText laminate_description(const model::Layup& layup) {
    bool several_materials = false;
    for (int k = 2; k <= layup.ply_count; ++k)
        several_materials = several_materials || layup.plies[k].material != layup.plies[1].material;
    const bool symmetric = mirrored(layup);
    const int shown = symmetric ? layup.ply_count / 2 : layup.ply_count;

    drawing::RichText text{{"[", false}};
    for (int k = 1; k <= shown; ++k) {
        const model::Ply& ply = layup.plies[k];
        // Appended, not `"/" + std::string`: g++ 12 at -O3 reports a false
        // -Wrestrict on that form (GCC bug 105329).
        std::string angle(k > 1 ? "/" : "");
        angle += title_number(ply.angle_degrees);
        text.push_back({std::move(angle), false});
        if (several_materials) text.push_back({std::to_string(ply.material), true});
    }
    text.push_back({"]", false});
    if (symmetric) text.push_back({"s", true});
    if (several_materials)
        text.push_back({" laminate (subscripts: material numbers)", false});
    else
        // A no-break space keeps the number with its word.
        text.push_back({std::string(" laminate of material\u00A0")
                            .append(std::to_string(layup.ply_count > 0 ? layup.plies[1].material : 0)),
                        false});
    return text;
}

drawing::RichText environment_line(const model::Environment& environment) {
    // No-break spaces hold each change together on a line.
    return {{"\u0394T\u00A0=\u00A0" + title_number(environment.delta_temperature) + "\u00B0, \u0394M\u00A0=\u00A0" +
                 title_number(environment.delta_moisture) + "\u00A0%",
             false}};
}

void add_criteria_curves(drawing::Figure& figure, const EnvelopeTable& table, bool chosen_first) {
    name_axes(figure, table.resultants);
    for (std::size_t c = 0; c < table.criteria.size(); ++c) {
        const TableCriterion& columns = table.criteria[c];
        // With chosen_first false, no curve is emphasised or labelled as chosen.
        const bool chosen = chosen_first && c == 0;
        std::string label(criteria::row_of(columns.criterion).title);
        if (chosen) label += " (chosen criterion)";
        figure.curves.push_back(curve_of(columns, std::move(label), criterion_stroke(columns.criterion), chosen));
    }
}

drawing::Figure envelope_figure(const model::AnalysisCase& analysis, const EnvelopeTable& table,
                                const model::AxisFactors& axis) {
    drawing::Figure figure;
    drawing::RichText heading{{"First-ply failure envelope of ", false}};
    for (drawing::TextRun& run : laminate_description(analysis.layup)) heading.push_back(std::move(run));
    figure.title.push_back(std::move(heading));
    figure.title.push_back(environment_line(analysis.environment));
    add_criteria_curves(figure, table, true);

    // The chosen criterion's intercepts with the axes: its failure loads on
    // each half-axis.
    if (has_envelope(table.criteria[0])) {
        const auto mark = [&figure](double x, double y, float value) {
            figure.markers.push_back({{x, y}, drawing::value_text(value, 3, true)});
        };
        mark(axis.first_plus, 0.0, axis.first_plus);
        mark(-static_cast<double>(axis.first_minus), 0.0, -axis.first_minus);
        mark(0.0, axis.second_plus, axis.second_plus);
        mark(0.0, -static_cast<double>(axis.second_minus), -axis.second_minus);
    }
    return figure;
}

void write_envelope_picture(std::ostream& out, const model::AnalysisCase& analysis, const EnvelopeTable& table,
                            const model::AxisFactors& axis) {
    drawing::write_svg(out, envelope_figure(analysis, table, axis));
}

EnvelopeTable oriented(EnvelopeTable table, const model::ResultantPair& resultants) {
    // A table already in the wanted order comes back unchanged.
    if (table.resultants.first == resultants.first && table.resultants.second == resultants.second) return table;
    table.resultants = resultants;
    for (TableCriterion& criterion : table.criteria) {
        for (TablePoint& point : criterion.points) {
            // Exchanging first and second mirrors each point about the diagonal; this is done for
            // points of every status, including those without loads.
            std::swap(point.first, point.second);
            // The direction mirrors about the diagonal: 90 degrees less the
            // angle, kept within 0 to 360.
            if (point.has_angle) {
                // 30 becomes 60; 200 becomes −110 and then 250; 360 becomes −270 and then 90, the
                // same as for 0.
                const double angle = 90.0 - static_cast<double>(point.angle);
                point.angle = static_cast<float>(angle < 0.0 ? angle + 360.0 : angle);
            }
        }
    }
    return table;
}

drawing::Figure comparison_figure(const std::vector<LabelledTable>& tables,
                                  std::optional<model::FailureCriterion> criterion,
                                  const std::optional<std::string>& heading) {
    drawing::Figure figure;
    bool one_criterion = true;
    // The runs share one criterion when every table's chosen() equals the first table's, or when
    // `criterion` names one for all of them.
    for (const LabelledTable& labelled : tables)
        one_criterion = one_criterion && labelled.table.chosen() == tables.front().table.chosen();
    one_criterion = one_criterion || criterion.has_value();
    // With no tables and no criterion, the title names the tsai_wu row's title, and there are no
    // curves.
    const model::FailureCriterion shown = criterion.value_or(tables.empty() ? model::FailureCriterion::tsai_wu
                                                                              : tables.front().table.chosen());
    std::string title = heading.value_or("First-ply failure envelopes");
    // A caller's heading replaces the whole title, including the criterion name.
    if (!heading && one_criterion) title += ", " + std::string(criteria::row_of(shown).title) + " criterion";
    figure.title.push_back({{title, false}});
    if (!tables.empty()) name_axes(figure, tables.front().table.resultants);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const model::FailureCriterion drawn = criterion.value_or(tables[i].table.chosen());
        std::string label = tables[i].label;
        // When runs draw different criteria, each legend entry adds its criterion's title in
        // parentheses.
        if (!one_criterion) label += " (" + std::string(criteria::row_of(drawn).title) + ")";
        const TableCriterion* columns = tables[i].table.of(drawn);
        // A table without the drawn criterion aborts the whole figure with std::out_of_range,
        // rather than leaving out that one run.
        if (columns == nullptr)
            throw std::out_of_range("the table of " + tables[i].label + " holds no " +
                                    std::string(criteria::row_of(drawn).title) + " envelope");
        // No curve is emphasised here; each run's stroke depends on its position i, not on its
        // criterion.
        figure.curves.push_back(curve_of(*columns, std::move(label), run_stroke(i), false));
    }
    return figure;
}

}  // namespace velmora::report

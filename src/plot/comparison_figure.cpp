/*
 * Draws several first-ply failure envelope tables as curves of one figure, one curve per table.
 * comparison_figure chooses the title and axis names, then lets curve_of turn each table's points,
 * under the criterion drawn for it, into unbroken pieces with a colour and dash of their own.
 * oriented can beforehand swap a table's two resultants so that its axes follow a given pair.
 */
#include "plot/comparison_figure.hpp"

#include <utility>

namespace velmora::plot {

namespace {

// Colours that stay apart for colour-blind readers, and dash patterns that
// keep the curves apart in black and white; the two cycle independently.
constexpr const char* COLOURS[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00", "#56b4e9", "#000000"};
constexpr const char* DASHES[] = {"", "9 5", "2 4", "9 4 2 4"};

// Colours and dashes cycle independently, so index 5 gets the sixth colour and the second dash,
// and a pair repeats only after 28 curves.
Stroke stroke_of(std::size_t index) {
    constexpr std::size_t colours = sizeof COLOURS / sizeof COLOURS[0];
    constexpr std::size_t dashes = sizeof DASHES / sizeof DASHES[0];
    return {COLOURS[index % colours], DASHES[index % dashes]};
}

Curve curve_of(const LabelledTable& labelled, model::FailureCriterion criterion, bool name_criterion,
               std::size_t index) {
    Curve curve;
    curve.stroke = stroke_of(index);
    curve.label = labelled.label;
    if (name_criterion) curve.label += " (" + std::string(criterion_title(criterion)) + ")";
    const TableCriterion& columns = labelled.table.of(criterion);
    if (columns.points.empty() || columns.points.front().status == PointStatus::unanalysable) {
        // The curve is then left with no pieces, and only its label says why.
        curve.label += ": no envelope, it cannot be analysed";
        return curve;
    }
    if (!columns.has_failure_loads()) {
        curve.label += ": no envelope, the residual stresses alone fail a ply";
        return curve;
    }
    // Each point that does not fail ends the current piece, so the curve is drawn as separate runs
    // of failing points, and it is closed only when every point fails.
    bool gaps = false;
    std::vector<DataPoint> piece;
    for (const TablePoint& point : columns.points) {
        if (point.status != PointStatus::fails) {
            gaps = true;
            if (!piece.empty()) curve.pieces.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        piece.push_back({static_cast<double>(point.first), static_cast<double>(point.second)});
    }
    if (!piece.empty()) curve.pieces.push_back(std::move(piece));
    curve.closed = !gaps;
    if (gaps) curve.label += "; gaps where the residual stresses alone fail a\u00A0ply";
    return curve;
}

}  // namespace

EnvelopeTable oriented(EnvelopeTable table, const model::ResultantPair& resultants) {
    if (table.resultants.first == resultants.first && table.resultants.second == resultants.second) return table;
    // Otherwise the given pair is taken as it is, and each point's two coordinates change places.
    table.resultants = resultants;
    for (TableCriterion& criterion : table.criteria) {
        for (TablePoint& point : criterion.points) {
            std::swap(point.first, point.second);
            // The direction mirrors about the diagonal: 90 degrees less the
            // angle, kept within 0 to 360.
            if (point.has_angle) {
                // For example, 120 degrees becomes -30 and then 330.
                const double angle = 90.0 - static_cast<double>(point.angle);
                point.angle = static_cast<float>(angle < 0.0 ? angle + 360.0 : angle);
            }
        }
    }
    return table;
}

Figure comparison_figure(const std::vector<LabelledTable>& tables, std::optional<model::FailureCriterion> criterion,
                         const std::optional<std::string>& heading) {
    Figure figure;
    // One criterion is named in the title when every table chose the same one or the caller gives
    // one; otherwise each curve's label names its own.
    bool one_criterion = true;
    for (const LabelledTable& labelled : tables)
        one_criterion = one_criterion && labelled.table.chosen() == tables.front().table.chosen();
    one_criterion = one_criterion || criterion.has_value();
    // With no tables and no criterion given, the title falls back to Tsai-Wu.
    const model::FailureCriterion shown = criterion.value_or(tables.empty() ? model::FailureCriterion::tsai_wu
                                                                              : tables.front().table.chosen());
    std::string title = heading.value_or("First-ply failure envelopes");
    if (!heading && one_criterion) title += ", " + std::string(criterion_title(shown)) + " criterion";
    figure.title.push_back({{title, false}});
    if (!tables.empty()) {
        // The axis names come from the first table only; the other tables' pairs are not
        // consulted.
        figure.x_name = std::string(model::RESULTANT_NAMES[tables.front().table.resultants.first]);
        figure.y_name = std::string(model::RESULTANT_NAMES[tables.front().table.resultants.second]);
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const model::FailureCriterion drawn = criterion.value_or(tables[i].table.chosen());
        figure.curves.push_back(curve_of(tables[i], drawn, !one_criterion, i));
    }
    return figure;
}

}  // namespace velmora::plot

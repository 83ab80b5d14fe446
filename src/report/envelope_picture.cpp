/*
 * Builds the SVG figure of one run's envelopes directly from its CriterionEnvelope results and
 * writes it. envelope_figure builds the title from laminate_description and the temperature and
 * moisture changes, and names the axes after the run's two resultants. It turns each envelope into
 * a curve with curve_of and marks the chosen criterion's axis intercepts. write_envelope_picture
 * passes the finished figure to write_svg. The first envelope in the span is taken as the chosen
 * one, so callers must put it first and pass at least one.
 */
#include "report/envelope_picture.hpp"

#include "criteria/criteria_table.hpp"
#include "plot/axis_scale.hpp"
#include "plot/envelope_table.hpp"
#include "plot/svg_figure.hpp"
#include "text/shortest_real.hpp"


namespace velmora::report {

using model::CriterionEnvelope;
using model::FailureCriterion;

namespace {

constexpr const char* MINUS = "\u2212";

// A stored real as a title shows it: shortest text, typographic minus, a
// zero without a sign.
std::string title_number(float value) {
    if (value == 0.0f) return "0";
    const std::string text = text::shortest_real(value);
    return text.starts_with('-') ? MINUS + text.substr(1) : text;
}

bool mirrored(const model::Layup& layup) {
    const int n = layup.ply_count;
    // Odd counts and single plies return false, so their laminate is written out in full.
    if (n < 2 || n % 2 != 0) return false;
    // Plies are numbered from 1 and ply k is paired with ply n+1-k: for 4 plies, 1 is checked
    // against 4 and 2 against 3, and every pair must match in both material and angle.
    for (int k = 1; k <= n / 2; ++k) {
        const model::Ply& lower = layup.plies[k];
        const model::Ply& upper = layup.plies[n + 1 - k];
        if (lower.material != upper.material || lower.angle_degrees != upper.angle_degrees) return false;
    }
    return true;
}

// Each criterion keeps its colour and dashes in every picture.
plot::Stroke stroke_of(FailureCriterion criterion) {
    const criteria::CriterionRow& row = criteria::row_of(criterion);
    return {std::string(row.colour), std::string(row.dashes)};
}

// `chosen` changes only the emphasis and the label suffix; the stroke comes from the criterion, so
// a criterion looks the same whether chosen or not.
plot::Curve curve_of(const CriterionEnvelope& envelope, bool chosen) {
    plot::Curve curve;
    curve.stroke = stroke_of(envelope.criterion);
    curve.emphasised = chosen;
    curve.label = std::string(plot::criterion_title(envelope.criterion)) + (chosen ? " (chosen criterion)" : "");
    // A residual_failure or unanalysable envelope returns a curve with no pieces; only its legend
    // label explains why.
    switch (envelope.envelope.status) {
    case model::EnvelopeResult::Status::residual_failure:
        curve.label += ": no envelope, the residual stresses alone fail a ply";
        return curve;
    case model::EnvelopeResult::Status::unanalysable:
        curve.label += ": no envelope, it cannot be analysed";
        return curve;
    case model::EnvelopeResult::Status::found: break;
    }
    // The curve runs through the points in order; a direction whose residual
    // stresses alone fail a ply has no failure load and leaves a gap.
    bool gaps = false;
    std::vector<plot::DataPoint> piece;
    // Points fail, fail, residual, fail give two pieces, the first two points and the last one;
    // residual points at either end only shorten a piece.
    for (const model::EnvelopePoint& point : envelope.envelope.points) {
        if (point.residual_failure) {
            gaps = true;
            if (!piece.empty()) curve.pieces.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        piece.push_back({point.first_value, point.second_value});
    }
    if (!piece.empty()) curve.pieces.push_back(std::move(piece));
    // The curve is closed only when no point was dropped, since closing it across a gap would join
    // the ends over a direction that has no failure load.
    curve.closed = !gaps;
    if (gaps) curve.label += "; gaps where the residual stresses alone fail a\u00A0ply";
    return curve;
}

}  // namespace

plot::RichText laminate_description(const model::Layup& layup) {
    bool several_materials = false;
    // Every ply is compared with ply 1; one differing material turns on the material subscripts
    // after each angle.
    for (int k = 2; k <= layup.ply_count; ++k)
        several_materials = several_materials || layup.plies[k].material != layup.plies[1].material;
    const bool symmetric = mirrored(layup);
    // A symmetric layup shows only plies 1 to n/2, and the subscript s stands for the mirrored
    // half.
    const int shown = symmetric ? layup.ply_count / 2 : layup.ply_count;

    plot::RichText text{{"[", false}};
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
    // An empty layup reads "[] laminate of material 0", because the loop adds nothing and ply 1 is
    // not read.
    if (several_materials)
        text.push_back({" laminate (subscripts: material numbers)", false});
    else
        // A no-break space keeps the number with its word.
        text.push_back({std::string(" laminate of material\u00A0")
                            .append(std::to_string(layup.ply_count > 0 ? layup.plies[1].material : 0)),
                        false});
    return text;
}

plot::Figure envelope_figure(const model::AnalysisCase& analysis, std::span<const CriterionEnvelope> envelopes) {
    plot::Figure figure;
    plot::RichText heading{{"First-ply failure envelope of ", false}};
    for (plot::TextRun& run : laminate_description(analysis.layup)) heading.push_back(std::move(run));
    figure.title.push_back(std::move(heading));
    // No-break spaces hold each change together on a line.
    figure.title.push_back({{"\u0394T\u00A0=\u00A0" + title_number(analysis.environment.delta_temperature) +
                                 "\u00B0, \u0394M\u00A0=\u00A0" +
                                 title_number(analysis.environment.delta_moisture) + "\u00A0%",
                             false}});
    figure.x_name = std::string(model::RESULTANT_NAMES[analysis.envelope.first]);
    figure.y_name = std::string(model::RESULTANT_NAMES[analysis.envelope.second]);

    // Only envelopes[0] is emphasised and labelled as chosen; the other criteria follow in span
    // order.
    for (std::size_t c = 0; c < envelopes.size(); ++c) figure.curves.push_back(curve_of(envelopes[c], c == 0));

    // The chosen criterion's intercepts with the axes: its failure loads on
    // each half-axis.
    const CriterionEnvelope& chosen = envelopes[0];
    // Intercepts are marked only for a found envelope. The minus factors are negated, so a
    // first_minus of 120 is marked at x = −120 with the value −120.
    if (chosen.envelope.status == model::EnvelopeResult::Status::found) {
        const model::AxisFactors& axis = chosen.envelope.axis;
        const auto mark = [&figure](double x, double y, float value) {
            figure.markers.push_back({{x, y}, plot::value_text(value, 3)});
        };
        mark(axis.first_plus, 0.0, axis.first_plus);
        mark(-static_cast<double>(axis.first_minus), 0.0, -axis.first_minus);
        mark(0.0, axis.second_plus, axis.second_plus);
        mark(0.0, -static_cast<double>(axis.second_minus), -axis.second_minus);
    }
    return figure;
}

void write_envelope_picture(std::ostream& out, const model::AnalysisCase& analysis,
                            std::span<const CriterionEnvelope> envelopes) {
    plot::write_svg(out, envelope_figure(analysis, envelopes));
}

}  // namespace velmora::report

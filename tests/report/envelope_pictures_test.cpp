// The picture of a run's envelopes: the laminate in the title's notation, the
// curves of every criterion with the chosen one emphasised and its axis
// intercepts marked, what the legend says of a criterion without a whole
// envelope, and the picture as a real renderer draws it.

#include "report/envelope_pictures.hpp"

#include "failure/criteria_envelopes.hpp"
#include "failure/failure_envelope.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "drawing/figure_layout.hpp"
#include "drawing/svg_figure.hpp"
#include "support/case_builder.hpp"
#include "support/program_runner.hpp"
#include "support/rendering.hpp"
#include "support/xml_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace velmora {
namespace {

using model::FailureCriterion;
using testing::PlyEntry;

// A title text with its subscripts spelled _{...}.
std::string spelled(const drawing::RichText& text) {
    // Joins the runs, wrapping each subscript run in _{...}, so an expected title can be compared
    // as one string.
    std::string s;
    for (const drawing::TextRun& run : text) s += run.subscript ? "_{" + run.text + "}" : run.text;
    return s;
}

// The titles use these characters, not a hyphen-minus and a plain space, so the expected strings
// build from them.
const std::string MINUS = "\u2212";
const std::string NBSP = "\u00A0";

// In these cases the _{s} form appears exactly when the angles form an even-length mirrored list,
// whatever the answer character is. Angles print as stored, negative ones with MINUS. With more
// than one material, each angle carries its material as a subscript.
TEST(EnvelopePicture, LaminateInTheNotationOfATitle) {
    const model::Material carbon = testing::carbon_epoxy();
    const model::Material glass = testing::glass_epoxy();
    const model::Strengths s1 = testing::carbon_epoxy_strengths();
    const model::Strengths s2 = testing::glass_epoxy_strengths();
    const struct {
        const char* name;
        model::AnalysisCase analysis;
        char symmetric_answer;
        std::string notation;
    } cases[] = {
        {"the example", testing::make_case({0, 45, -45, 90, 90, -45, 45, 0}), 'Y',
         "[0/45/" + MINUS + "45/90]_{s} laminate of material" + NBSP + "1"},
        {"mirrored without the answer Y", testing::make_case({0, 90, 90, 0}), 'N',
         "[0/90]_{s} laminate of material" + NBSP + "1"},
        {"unsymmetric", testing::make_case({0, 90}), 'N', "[0/90] laminate of material" + NBSP + "1"},
        {"an odd count is listed whole", testing::make_case({0, 90, 0}), 'Y',
         "[0/90/0] laminate of material" + NBSP + "1"},
        {"answered Y but not mirrored", testing::make_case({0, 45, 0, 45}), 'Y',
         "[0/45/0/45] laminate of material" + NBSP + "1"},
        {"angles as stored", testing::make_case({22.5f, -0.5f, 1.0e-3f}), 'N',
         "[22.5/" + MINUS + "0.5/0.001] laminate of material" + NBSP + "1"},
        {"two materials", testing::make_case({carbon, glass}, {s1, s2}, {{1, 0}, {2, 90}, {2, 90}, {1, 0}}), 'Y',
         "[0_{1}/90_{2}]_{s} laminate (subscripts: material numbers)"},
        {"one material of several", testing::make_case({carbon, glass, carbon}, {s1, s2, s1}, {{3, 45}, {3, -45}}),
         'N', "[45/" + MINUS + "45] laminate of material" + NBSP + "3"},
    };
    for (const auto& c : cases) {
        // A copy, so the case's own layup keeps its answer.
        model::Layup layup = c.analysis.layup;
        layup.symmetric_answer = c.symmetric_answer;
        EXPECT_EQ(spelled(report::laminate_description(layup)), c.notation) << c.name;
    }
}

// The eight-ply example at 177 and 21 degrees with 0.5 moisture, which gives the title's ΔT of
// −156. The pair {1, 4} draws Nxx across and Mxx up.
model::AnalysisCase example_case(FailureCriterion criterion) {
    model::AnalysisCase analysis = testing::make_case({0, 45, -45, 90, 90, -45, 45, 0});
    analysis.layup.symmetric_answer = 'Y';
    testing::set_environment(analysis, 177.0f, 21.0f, 0.5f);
    analysis.mode = model::AnalysisMode::failure_envelope;
    analysis.criterion = criterion;
    analysis.envelope = {1, 4};
    return analysis;
}

// Stiffness is computed once and serves both the chosen criterion's envelope and the envelopes of
// every criterion in DIALOGUE_CRITERIA. The tests treat index 0 as the chosen criterion.
failure::CriteriaEnvelopes envelopes_of(const model::AnalysisCase& analysis) {
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    return failure::envelopes_of_criteria(analysis, stiffness, failure::failure_envelope(analysis, stiffness),
                                          model::DIALOGUE_CRITERIA);
}

// The run's picture of the envelopes, through their table.
drawing::Figure figure_of(const model::AnalysisCase& analysis, const failure::CriteriaEnvelopes& envelopes) {
    // The figure is drawn from the table's values, and its axis intercepts come from the first
    // envelope's axis factors.
    return report::envelope_figure(analysis, report::envelope_table(analysis.envelope, envelopes),
                                   envelopes[0].envelope.axis);
}

TEST(EnvelopePicture, EveryCriterionChosenEmphasisedWithItsIntercepts) {
    const model::AnalysisCase analysis = example_case(FailureCriterion::tsai_hill);
    const auto envelopes = envelopes_of(analysis);
    const drawing::Figure figure = figure_of(analysis, envelopes);

    ASSERT_EQ(figure.title.size(), 2u);
    EXPECT_EQ(spelled(figure.title[0]),
              "First-ply failure envelope of [0/45/" + MINUS + "45/90]_{s} laminate of material" + NBSP + "1");
    // ΔT = 21 − 177 = −156, printed with MINUS and no-break spaces.
    EXPECT_EQ(spelled(figure.title[1]), "\u0394T" + NBSP + "=" + NBSP + MINUS + "156\u00B0, \u0394M" + NBSP + "=" +
                                            NBSP + "0.5" + NBSP + "%");
    EXPECT_EQ(figure.x_name, "Nxx");
    EXPECT_EQ(figure.y_name, "Mxx");

    // The chosen criterion comes first, then the other two in a fixed order.
    ASSERT_EQ(figure.curves.size(), 3u);
    const char* labels[] = {"Tsai-Hill (chosen criterion)", "Maximum stress", "Tsai-Wu"};
    for (std::size_t c = 0; c < 3; ++c) {
        const drawing::Curve& curve = figure.curves[c];
        EXPECT_EQ(curve.label, labels[c]);
        EXPECT_EQ(curve.emphasised, c == 0);
        EXPECT_TRUE(curve.closed);
        ASSERT_EQ(curve.pieces.size(), 1u);
        // A closed curve is one piece holding all ENVELOPE_POINTS points.
        ASSERT_EQ(curve.pieces[0].size(), static_cast<std::size_t>(model::ENVELOPE_POINTS));
        // Envelope points are numbered from 1 and curve points from 0, so point 1234 is
        // pieces[0][1233]. Exact equality shows the values pass through the table unchanged apart
        // from widening to double.
        const model::EnvelopePoint& point = envelopes[c].envelope.points[1234];
        EXPECT_EQ(curve.pieces[0][1233].x, static_cast<double>(point.first_value));
        EXPECT_EQ(curve.pieces[0][1233].y, static_cast<double>(point.second_value));
    }
    // Each criterion keeps its stroke, whichever is chosen.
    EXPECT_EQ(figure.curves[0].stroke.colour, "#009e73");
    EXPECT_EQ(figure.curves[1].stroke.colour, "#0072b2");
    EXPECT_EQ(figure.curves[2].stroke.colour, "#d55e00");

    const model::AxisFactors& axis = envelopes[0].envelope.axis;
    // Four intercepts of the chosen criterion: first_plus on +x, first_minus negated on -x, and
    // second_plus and second_minus likewise on y.
    ASSERT_EQ(figure.markers.size(), 4u);
    const struct {
        double x, y, value;
    } intercepts[] = {{axis.first_plus, 0.0, axis.first_plus},
                      {-static_cast<double>(axis.first_minus), 0.0, -static_cast<double>(axis.first_minus)},
                      {0.0, axis.second_plus, axis.second_plus},
                      {0.0, -static_cast<double>(axis.second_minus), -static_cast<double>(axis.second_minus)}};
    for (std::size_t m = 0; m < 4; ++m) {
        EXPECT_EQ(figure.markers[m].at.x, intercepts[m].x) << m;
        EXPECT_EQ(figure.markers[m].at.y, intercepts[m].y) << m;
        // Each label is value_text of the intercept with 3 as its second argument. For +x in this
        // case that gives "2.56e5".
        EXPECT_EQ(figure.markers[m].label, drawing::value_text(intercepts[m].value, 3)) << m;
    }
    EXPECT_EQ(figure.markers[0].label, "2.56e5");
}

TEST(EnvelopePicture, LegendSaysWhatIsMissing) {
    const model::AnalysisCase analysis = example_case(FailureCriterion::tsai_wu);
    failure::CriteriaEnvelopes envelopes = envelopes_of(analysis);
    // Directions 700 to 709 and the last one fail on the residual stresses alone.
    for (int k = 700; k <= 709; ++k) envelopes[0].envelope.points[k].residual_failure = true;
    // The last point also fails on the residual stresses alone.
    envelopes[0].envelope.points[model::ENVELOPE_POINTS].residual_failure = true;
    // The second and third criteria get statuses without an envelope, so only their legends can
    // show them.
    envelopes[1].envelope.status = model::EnvelopeResult::Status::residual_failure;
    envelopes[2].envelope.status = model::EnvelopeResult::Status::unanalysable;
    const drawing::Figure figure = figure_of(analysis, envelopes);

    const drawing::Curve& gaps = figure.curves[0];
    EXPECT_EQ(gaps.label, "Tsai-Wu (chosen criterion); gaps where the residual stresses alone fail a" + NBSP + "ply");
    EXPECT_FALSE(gaps.closed);
    // Failing points are dropped and the curve splits around them. Points 1 to 699 make 699
    // points. Points 710 to 2000 make 2000 − 709. The failing last point leaves the curve open.
    ASSERT_EQ(gaps.pieces.size(), 2u);
    EXPECT_EQ(gaps.pieces[0].size(), 699u);
    EXPECT_EQ(gaps.pieces[1].size(), 2000u - 709u);
    EXPECT_EQ(figure.curves[1].label, "Maximum stress: no envelope, the residual stresses alone fail a ply");
    EXPECT_EQ(figure.curves[2].label, "Tsai-Hill: no envelope, it cannot be analysed");
    // A criterion without an envelope keeps its legend entry but draws nothing.
    EXPECT_TRUE(figure.curves[1].pieces.empty());
    EXPECT_TRUE(figure.curves[2].pieces.empty());
    EXPECT_EQ(figure.markers.size(), 4u);  // the chosen criterion's intercepts stand
}

// The picture as rsvg-convert draws it: the chosen curve passes through the
// centre of each intercept's ring, every criterion shows in its colour and
// the axes cross at the origin.
TEST(EnvelopePicture, RenderedCurvePassesThroughTheIntercepts) {
    // Two choices put different criteria first, so emphasis and intercepts follow the choice.
    for (const FailureCriterion chosen : {FailureCriterion::maximum_stress, FailureCriterion::tsai_wu}) {
        SCOPED_TRACE(chosen.number);
        const model::AnalysisCase analysis = example_case(chosen);
        const auto envelopes = envelopes_of(analysis);
        std::ostringstream svg;
        drawing::write_svg(svg, figure_of(analysis, envelopes));
        // The SVG must draw no complaint from xml_problem before it is rendered.
        ASSERT_EQ(testing::xml_problem(svg.str()), "");

        const std::filesystem::path folder = testing::make_scratch_folder("envelope-picture");
        testing::write_file(folder / "Envelop.svg", svg.str());
        // render_svg returns an empty string on success and otherwise its message.
        ASSERT_EQ(testing::render_svg(folder / "Envelop.svg", folder / "Envelop.png"), "");
        const testing::Picture picture = testing::read_png(folder / "Envelop.png");

        const drawing::Figure figure = figure_of(analysis, envelopes);
        const drawing::FigureLayout layout = drawing::lay_out(figure);
        // Equal sizes make the layout's coordinates the picture's pixel coordinates, which the
        // checks below index directly.
        ASSERT_EQ(picture.width, static_cast<int>(layout.width));
        ASSERT_EQ(picture.height, static_cast<int>(layout.height));

        // Not blank: ink covers a fair share, and each criterion's colour shows.
        int ink = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) ink += testing::close_to(picture.at(x, y), "#ffffff", 10) ? 0 : 1;
        // Pixels more than 10 away from white count as ink. Ink must cover between 2% and half of
        // the picture.
        EXPECT_GT(ink, picture.width * picture.height / 50);
        EXPECT_LT(ink, picture.width * picture.height / 2);
        for (const drawing::Curve& curve : figure.curves) {
            int coloured = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    coloured += testing::close_to(picture.at(x, y), curve.stroke.colour) ? 1 : 0;
            // At least 300 pixels of each stroke colour, so no curve is hidden under another.
            EXPECT_GT(coloured, 300) << curve.label;
        }

        // The chosen curve at the centre of each ring, and the ring around it.
        const std::string& chosen_colour = figure.curves[0].stroke.colour;
        // The 3 × 3 neighbourhood absorbs the rounding of each marker centre to a pixel.
        for (const drawing::DataPoint& centre : layout.marker_centres) {
            const int cx = static_cast<int>(std::lround(centre.x));
            const int cy = static_cast<int>(std::lround(centre.y));
            bool on_curve = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    on_curve = on_curve || testing::close_to(picture.at(cx + dx, cy + dy), chosen_colour);
            EXPECT_TRUE(on_curve) << "no curve at the intercept " << cx << ", " << cy;
            int dark = 0;
            // Twenty-four samples on a circle of radius 5 around the centre. At least half must be
            // near black for a ring to count.
            for (int angle = 0; angle < 360; angle += 15) {
                const double a = angle * 3.141592653589793 / 180.0;
                const int x = static_cast<int>(std::lround(centre.x + 5.0 * std::cos(a)));
                const int y = static_cast<int>(std::lround(centre.y + 5.0 * std::sin(a)));
                dark += testing::close_to(picture.at(x, y), "#000000", 90) ? 1 : 0;
            }
            EXPECT_GE(dark, 12) << "no ring at " << cx << ", " << cy;
        }

        // The axes through the origin, crisp black lines from edge to edge of
        // the box (on the pixel row and column of the origin).
        const drawing::DataPoint origin = layout.pixel({0.0, 0.0});
        // The floor picks the pixel row and column holding the origin. Samples 3 pixels inside
        // each edge of the plot box check that both axes run across the box.
        const int oy = static_cast<int>(std::floor(origin.y));
        const int ox = static_cast<int>(std::floor(origin.x));
        for (const int x : {static_cast<int>(layout.plot.left) + 3, static_cast<int>(layout.plot.right()) - 3})
            EXPECT_TRUE(testing::close_to(picture.at(x, oy), "#000000", 60)) << x << ", " << oy;
        for (const int y : {static_cast<int>(layout.plot.top) + 3, static_cast<int>(layout.plot.bottom()) - 3})
            EXPECT_TRUE(testing::close_to(picture.at(ox, y), "#000000", 60)) << ox << ", " << y;
        // Each choice writes its files into its folder, which is removed at the end of the
        // iteration.
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace velmora

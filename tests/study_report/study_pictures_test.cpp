// The pictures of a study: their file names, the load along a load case,
// and the load-strain curve built from a sequence's events.

#include "study_report/study_pictures.hpp"

#include "drawing/figure_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

using model::FailureCriterion;

model::LoadCase load_case(std::string name, model::LoadVector loads, bool progressive = true) {
    model::LoadCase c;
    c.name = std::move(name);
    c.loads = loads;
    c.progressive = progressive;
    return c;
}

model::StudyLaminate laminate(std::string name) {
    model::StudyLaminate l;
    l.name = std::move(name);
    l.notation = "[0/90]s";
    return l;
}

// Only progressive load cases are drawn; names keep what a file name can
// hold, and names that come out alike stay apart.
TEST(StudyPictures, NamesEveryPictureOnce) {
    model::Study study;
    study.laminates = {laminate("skin/A"), laminate("skin_A")};
    study.load_cases = {load_case("2.5 g", {}), load_case("ground", {}, false), load_case("2.5_g", {})};
    study.criteria = {FailureCriterion::tsai_wu};
    study.last_ply_envelope = model::LastPlyEnvelopeRequest{};

    std::vector<std::string> names;
    for (const report::StudyPicture& picture : report::study_pictures(study)) names.push_back(picture.file_name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "load-strain.skin_A.2.5_g.svg", "load-strain.skin_A.2.5_g-2.svg",
                         "last-ply-envelope.skin_A.svg", "load-strain.skin_A.2.5_g-3.svg",
                         "load-strain.skin_A.2.5_g-4.svg", "last-ply-envelope.skin_A-2.svg"}));
    EXPECT_EQ(report::study_picture_folder("wing"), "wing.pictures");
}

// A name longer than a file system takes (with the new file's suffix while
// it is written) is cut and numbered, names cut alike stay apart, and a name
// of exactly the longest length is kept whole.
TEST(StudyPictures, CutsAndNumbersNamesTooLongForAFileSystem) {
    constexpr std::size_t LONGEST = report::MAXIMUM_PICTURE_NAME;
    ASSERT_EQ(LONGEST, 244u);
    const std::string prefix = "load-strain.L.";
    const std::string long_name(300, 'a');
    const std::string fits(LONGEST - prefix.size() - 4, 'b');
    model::Study study;
    study.laminates = {laminate("L")};
    study.load_cases = {load_case(long_name + "x", {}), load_case(long_name + "y", {}), load_case(fits, {}),
                        load_case(fits + "c", {})};
    std::vector<std::string> names;
    for (const report::StudyPicture& picture : report::study_pictures(study)) names.push_back(picture.file_name);
    const std::size_t cut = LONGEST - prefix.size() - 6;  // room left beside "-N.svg"
    EXPECT_EQ(names, (std::vector<std::string>{prefix + std::string(cut, 'a') + "-1.svg",
                                               prefix + std::string(cut, 'a') + "-2.svg", prefix + fits + ".svg",
                                               prefix + std::string(cut, 'b') + "-1.svg"}));
    for (const std::string& name : names) EXPECT_LE(name.size(), LONGEST);
}

// Each part of the load is measured by its own quantity with its sign when
// it has one resultant, along itself signed as its largest resultant when
// it has several; moments by their curvatures times H/2.
TEST(StudyPictures, MeasuresEachPartOfTheLoadWithItsSign) {
    model::StrainVector strains{};
    strains[1] = 0.003f;
    strains[2] = -0.001f;
    strains[3] = -0.002f;
    strains[4] = 0.5f;
    strains[5] = 0.25f;
    strains[6] = 0.0f;
    const float h = 0.002f;
    const double hd = static_cast<double>(h);
    const double exx = static_cast<double>(0.003f);
    const double eyy = static_cast<double>(-0.001f);
    struct Case {
        const char* name;
        model::LoadVector load;
        std::vector<std::string> names;
        std::vector<double> measured;
    };
    const Case cases[] = {
        {"tension", {{3e4f, 0, 0, 0, 0, 0}}, {"eps_xx"}, {exx}},
        {"compression", {{-3e4f, 0, 0, 0, 0, 0}}, {"eps_xx"}, {exx}},
        {"negative shear", {{0, 0, -2e4f, 0, 0, 0}}, {"gamma_xy"}, {static_cast<double>(-0.002f)}},
        {"biaxial, the larger compressive", {{3e4f, -4e4f, 0, 0, 0, 0}},
         {"strain along the load"}, {-(exx * 3e4 + eyy * -4e4) / 5e4}},
        {"bending", {{0, 0, 0, 3.0f, 4.0f, 0}}, {"curvature along the moments \u00D7 H/2"},
         {(0.5 * 3 + 0.25 * 4) / 5 * hd / 2}},
        {"stretching and bending", {{0, 5e3f, 0, 0, -2.0f, 0}}, {"eps_yy", "kappa_yy \u00D7 H/2"},
         {eyy, 0.25 * hd / 2}},
        {"no load", {{0, 0, 0, 0, 0, 0}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<report::LoadAxis> axes = report::load_axes(c.load, h);
        ASSERT_EQ(axes.size(), c.names.size());
        for (std::size_t a = 0; a < axes.size(); ++a) {
            EXPECT_EQ(axes[a].name, c.names[a]);
            EXPECT_NEAR(axes[a].strain(strains), c.measured[a], 1e-6 * std::fabs(c.measured[a]));
        }
    }
}

model::StrainVector strains_of(float exx) {
    model::StrainVector s{};
    s[1] = exx;
    return s;
}

// The curve runs from the strains of the temperature change alone through
// each event (at its factor, then the step to the strains after the
// degradation) and ends at the last event. Each event the rising load
// reaches is a numbered dot, those that follow it at the same factor going
// with it; the range is fitted to the dots, so a step to collapse strains
// runs out of the box with an arrowhead. A table row per dot names its
// events, plies and modes; a criterion without events has no curve and
// says so.
TEST(StudyPictures, DrawsTheLoadStrainCurveFromTheEvents) {
    model::Study study;
    study.laminates = {laminate("plate")};
    study.load_cases = {load_case("pull", {{1000.0f, 0, 0, 0, 0, 0}})};
    study.load_cases[0].ultimate_factor = 1.65f;
    study.criteria = {FailureCriterion::maximum_stress, FailureCriterion::tsai_wu};
    std::vector<model::LaminateStudyResult> results(1);
    model::LaminateStudyResult& result = results[0];
    result.analysis.layup.total_thickness = 0.5f;
    result.analysis.layup.ply_count = 4;
    const float angles[] = {0.0f, 90.0f, 90.0f, 0.0f};
    for (int k = 1; k <= 4; ++k) result.analysis.layup.plies[k].angle_degrees = angles[k - 1];
    result.pictured_cases = {0};
    result.cases.results.resize(2);
    result.cases.progressive.resize(2);
    model::ProgressiveSummary& followed = result.cases.progressive[1];
    followed.followed = true;
    followed.initial = strains_of(-0.25f);
    followed.first_event = 0;
    followed.event_count = 3;
    followed.last_ply_factor = 2.0f;
    result.cases.events = {{1.0f, 0, 2, strains_of(1.0f), strains_of(1.5f)},
                           {2.0f, 2, 1, strains_of(2.5f), strains_of(1e5f)},
                           {2.0f, 3, 2, strains_of(2e5f), strains_of(1e6f)}};
    using model::DamageMode;
    result.cases.failures = {{2, 3, DamageMode::matrix}, {3, 3, DamageMode::matrix}, {1, 1, DamageMode::fiber},
                             {1, 2, DamageMode::fiber}, {4, 3, DamageMode::matrix}};
    result.cases.progressive[0].followed = true;  // maximum stress: no event
    const report::StudyReport report{study, "case.toml", results};

    const drawing::Figure figure = report::study_figure(report, report::study_pictures(study).front());
    ASSERT_EQ(figure.curves.size(), 2u);
    EXPECT_TRUE(figure.curves[0].pieces.empty());
    EXPECT_EQ(figure.curves[0].label, "Maximum stress: no ply fails");
    const drawing::Curve& curve = figure.curves[1];
    EXPECT_EQ(curve.label, "Tsai-Wu");
    ASSERT_EQ(curve.pieces.size(), 1u);
    const std::vector<drawing::DataPoint> expected{{-0.25, 0.0}, {1.0, 1.0}, {1.5, 1.0}, {2.5, 2.0},
                                                   {1e5, 2.0},   {2e5, 2.0}};
    ASSERT_EQ(curve.pieces[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(curve.pieces[0][i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(curve.pieces[0][i].y, expected[i].y) << i;
    }
    ASSERT_EQ(curve.dots.size(), 2u);
    EXPECT_DOUBLE_EQ(curve.dots[1].x, 2.5);
    EXPECT_DOUBLE_EQ(curve.dots[1].y, 2.0);
    EXPECT_EQ(curve.dot_labels, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(figure.x_name, "eps_xx");
    EXPECT_EQ(figure.y_name, "load factor");
    ASSERT_TRUE(figure.x_fit.has_value());
    EXPECT_DOUBLE_EQ(figure.x_fit->low, -0.25);
    EXPECT_DOUBLE_EQ(figure.x_fit->high, 2.5);
    ASSERT_EQ(figure.levels.size(), 2u);
    EXPECT_EQ(figure.levels[0].y, 1.0);
    EXPECT_EQ(figure.levels[1].y, static_cast<double>(1.65f));
    EXPECT_EQ(figure.levels[1].label, "ultimate (1.65)");

    const std::vector<std::vector<std::string>> rows{
        {"1", "Tsai-Wu", "1", "1", "2, 3 (90\u00B0)", "matrix"},
        {"2", "Tsai-Wu", "2", "2\u20133", "1, 4 (0\u00B0)", "matrix (4), fiber (1)"}};
    EXPECT_EQ(figure.table.rows, rows);

    // Drawn: the collapse strain runs out to the right with its value.
    const drawing::FigureLayout layout = drawing::lay_out(figure);
    EXPECT_LT(layout.x.high, 5.0);
    ASSERT_EQ(layout.overruns.size(), 1u);
    EXPECT_TRUE(layout.overruns[0].rightwards);
    EXPECT_TRUE(std::any_of(layout.texts.begin(), layout.texts.end(), [](const drawing::PlacedText& t) {
        return t.role == drawing::TextRole::overrun && t.text.front().text == "1e5";
    }));
}

}  // namespace
}  // namespace velmora

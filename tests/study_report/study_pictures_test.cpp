// The pictures of a study: their file names, the load along a load case,
// and the load-strain curve built from a sequence's events.

#include "study_report/study_pictures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

using model::FailureCriterion;
using report::load_measure;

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

// In-plane loads are measured as the average stress and the strain along
// their direction; moments alone as their bending equivalents at the faces.
TEST(StudyPictures, MeasuresTheLoadAlongItsDirection) {
    model::StrainVector strains{};
    strains[1] = 0.003f;
    strains[2] = -0.001f;
    strains[3] = 0.002f;
    strains[4] = 0.5f;
    strains[5] = 0.25f;
    strains[6] = 0.0f;
    const float h = 0.002f;
    const double hd = static_cast<double>(h);
    struct Case {
        const char* name;
        model::LoadVector load;
        bool in_plane;
        double stress_at_2;  // at factor 2
        double strain;
    };
    const Case cases[] = {
        {"tension", {{3e4f, 0, 0, 0, 0, 0}}, true, 2 * 3e4 / hd, 0.003},
        {"biaxial", {{3e4f, -4e4f, 0, 7, 0, 0}}, true, 2 * 5e4 / hd,
         (0.003 * 3e4 + static_cast<double>(-0.001f) * -4e4) / 5e4},
        {"shear", {{0, 0, -2e4f, 0, 0, 0}}, true, 2 * 2e4 / hd, -static_cast<double>(0.002f)},
        {"bending", {{0, 0, 0, 3.0f, 4.0f, 0}}, false, 6 * 2 * 5.0 / (hd * hd), (0.5 * 3 + 0.25 * 4) / 5 * hd / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const report::LoadMeasure measure = load_measure(c.load, h);
        EXPECT_EQ(measure.in_plane, c.in_plane);
        EXPECT_NEAR(measure.stress(2.0f), c.stress_at_2, 1e-9 * c.stress_at_2);
        EXPECT_NEAR(measure.strain(strains, c.load), c.strain, 1e-6 * std::fabs(c.strain));  // strains in single precision
    }
}

// The curve runs from the strains of the temperature change alone through
// each event (a dot at its factor, then the step to the strains after the
// degradation) and ends at the last event; a criterion without events has
// no curve and says so.
TEST(StudyPictures, DrawsTheLoadStrainCurveFromTheEvents) {
    model::Study study;
    study.laminates = {laminate("plate")};
    study.load_cases = {load_case("pull", {{1000.0f, 0, 0, 0, 0, 0}})};
    study.criteria = {FailureCriterion::maximum_stress, FailureCriterion::tsai_wu};
    std::vector<model::LaminateStudyResult> results(1);
    model::LaminateStudyResult& result = results[0];
    result.analysis.layup.total_thickness = 0.5f;
    result.pictured_cases = {0};
    result.cases.results.resize(2);
    result.cases.progressive.resize(2);
    const auto strains = [](float exx) {
        model::StrainVector s{};
        s[1] = exx;
        return s;
    };
    model::ProgressiveSummary& followed = result.cases.progressive[1];
    followed.followed = true;
    followed.initial = strains(-0.25f);
    followed.first_event = 0;
    followed.event_count = 2;
    followed.last_ply_factor = 3.0f;
    result.cases.events = {{1.0f, 0, 1, strains(1.0f), strains(1.5f)}, {3.0f, 1, 1, strains(4.0f), strains(1e6f)}};
    result.cases.progressive[0].followed = true;  // maximum stress: no event
    const report::StudyReport report{study, "case.toml", results};

    const drawing::Figure figure = report::study_figure(report, report::study_pictures(study).front());
    ASSERT_EQ(figure.curves.size(), 2u);
    EXPECT_TRUE(figure.curves[0].pieces.empty());
    EXPECT_EQ(figure.curves[0].label, "Maximum stress: no ply fails");
    const drawing::Curve& curve = figure.curves[1];
    EXPECT_EQ(curve.label, "Tsai-Wu");
    ASSERT_EQ(curve.pieces.size(), 1u);
    const std::vector<drawing::DataPoint> expected{{-0.25, 0.0}, {1.0, 2000.0}, {1.5, 2000.0}, {4.0, 6000.0}};
    ASSERT_EQ(curve.pieces[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(curve.pieces[0][i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(curve.pieces[0][i].y, expected[i].y) << i;
    }
    ASSERT_EQ(curve.dots.size(), 2u);
    EXPECT_DOUBLE_EQ(curve.dots[1].y, 6000.0);
    EXPECT_EQ(figure.x_name, "\u03B5 along N");
    EXPECT_EQ(figure.y_name, "N/H");
}

}  // namespace
}  // namespace velmora

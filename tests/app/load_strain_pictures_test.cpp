// The load-strain pictures of sequences followed to the last ply with plies
// discounted to d = 1e-6, as laid out: the range fitted to the strains before
// the events the rising load reaches (not to those of the collapse after
// them), each part of the load with its sign, and the limit and ultimate
// levels.

#include "drawing/figure_layout.hpp"
#include "failure/load_case_set.hpp"
#include "cases/case_file.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/study_results.hpp"
#include "parallel/work_pool.hpp"
#include "study_report/study_pictures.hpp"
#include "support/study_case.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace velmora {
namespace {

struct Case {
    const char* name;
    const char* loads;  // the load case's resultants, as a case file writes them
    int sign;           // of every event's strain in each panel
    std::size_t panels;
    float ultimate;
};

TEST(LoadStrainPictures, FitTheEventsAndShowTheirSignsAndLevels) {
    const Case cases[] = {
        {"tension", "Nxx = 200e3\n", 1, 1, 1.5f},
        {"compression", "Nxx = -200e3\n", -1, 1, 1.5f},
        {"negative shear", "Nxy = -60e3\nultimate_factor = 1.65\n", -1, 1, 1.65f},
        {"stretching and bending", "Nxx = 100e3\nMxx = 10\n", 1, 2, 1.5f},
        {"bending alone", "Myy = -10\nultimate_factor = 1\n", -1, 1, 1.0f},
    };
    parallel::WorkPool pool(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = testing::CARBON_MATERIAL;
        text += "\n[laminates.plate]\nlayup = \"[0/\u00B145/90]s\"\nmaterial = \"carbon\"\n"
                "\n[environment]\nstress_free_temperature = 177\nservice_temperature = 21\n"
                "\n[analysis]\nprogressive = true\ndegradation = 1e-6\n"
                "\n[[load_cases]]\nname = \"case\"\n";
        text += c.loads;
        const model::Study study = input::parse_case_file(text, "case.toml", ".");
        std::vector<model::LaminateStudyResult> results(1);
        model::LaminateStudyResult& result = results[0];
        result.analysis = model::analysis_case_of(study, study.laminates[0]);
        result.stiffness = mechanics::laminate_stiffness(result.analysis);
        const model::LoadCaseOutcomes outcomes =
            failure::load_case_outcomes(result.analysis, result.stiffness, std::span(study.load_cases),
                                        study.criteria, study.progressive, pool);
        model::tally_results(result, outcomes, 0, study.load_cases, study.criteria.size());
        const report::StudyReport report{study, "case.toml", results};
        const drawing::Figure figure = report::study_figure(report, report::study_pictures(study).front());
        const drawing::FigureLayout layout = drawing::lay_out(figure);

        // The limit and ultimate levels, inside the vertical range from 0.
        std::vector<double> levels;
        for (const drawing::Level& level : figure.levels) levels.push_back(level.y);
        const std::vector<double> expected_levels =
            c.ultimate == 1.0f ? std::vector<double>{1.0} : std::vector<double>{1.0, static_cast<double>(c.ultimate)};
        EXPECT_EQ(levels, expected_levels);
        EXPECT_EQ(layout.y.low, 0.0);
        EXPECT_GE(layout.y.high, static_cast<double>(c.ultimate));

        ASSERT_EQ(layout.panels.size(), c.panels);
        std::size_t events = 0;
        for (const drawing::Curve& curve : figure.curves) {
            SCOPED_TRACE(curve.label + ", panel " + std::to_string(curve.panel));
            ASSERT_FALSE(curve.dots.empty());
            const drawing::AxisScale& x = layout.panels[curve.panel].x;
            double low = 0.0;
            double high = 0.0;
            for (const drawing::DataPoint& dot : curve.dots) {
                // Every event's strain before its degradation is drawn, with
                // the load's sign, and its factor is on the vertical scale.
                // (Events that follow another at the same factor go with its
                // dot: their strains are those of the collapse.)
                EXPECT_GE(dot.x, x.low);
                EXPECT_LE(dot.x, x.high);
                EXPECT_GT(dot.x * c.sign, 0.0) << dot.x;
                EXPECT_LE(dot.y, layout.y.high);
                low = std::min(low, dot.x);
                high = std::max(high, dot.x);
            }
            // The range is the events' (and zero's), not the strains of the
            // laminate collapsed after them: at most a margin and a round
            // step more.
            for (const drawing::Curve& other : figure.curves)
                for (const drawing::DataPoint& dot : other.dots)
                    if (other.panel == curve.panel) {
                        low = std::min(low, dot.x);
                        high = std::max(high, dot.x);
                    }
            EXPECT_LE(x.high - x.low, 2.0 * (high - low));
            if (curve.in_legend) events += curve.dots.size();
        }
        // One table row per dot, under every criterion.
        EXPECT_EQ(figure.table.rows.size(), events);
    }
}

}  // namespace
}  // namespace velmora

// What a mode-2 run leaves beside "Envelop.txt": the envelope table, whose
// chosen criterion's columns hold the values of "Envelop.txt" point by point,
// and the picture, as a renderer draws it; neither when the residual stresses
// alone fail the laminate; a run that cannot write them ends like any run
// whose result file cannot be written.

#include "report/envelope_table.hpp"
#include "support/program_runner.hpp"
#include "support/records.hpp"
#include "support/rendering.hpp"
#include "support/xml_check.hpp"
#include "text/layout.hpp"

#include <gtest/gtest.h>

#include <cctype>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::make_scratch_folder;
using testing::read_file;
using testing::folder_with_examples;
using testing::run_velmora;
using testing::write_file;

const fs::path EXAMPLES = VELMORA_EXAMPLES_DIR;

// Mode 2 on the data files in the folder: resultants `first` and `second`,
// cooled from 177 to 21 degrees with 0.5 % moisture, by `criterion`.
std::string envelope_input(int first, int second, int criterion, const std::string& temperatures = "177\n21\n0.5\n") {
    return "2\ny\ny\ny\ny\ny\ny\n" + std::to_string(first) + "\n" + std::to_string(second) + "\n" + temperatures +
           "y\n" + std::to_string(criterion) + "\n\n";
}

report::EnvelopeTable read_table(const fs::path& path) {
    std::istringstream in(read_file(path));
    return report::read_envelope_table(in);
}

// Every point of the chosen criterion's columns against its record in
// "Envelop.txt": the resultants written in the record's layout give the
// record's text, the ply its ply, the maximum stress mode its failure type; a
// point marked residual is the record whose ply shows as "**".
void expect_table_matches_envelope_file(const fs::path& folder, int criterion) {
    const report::EnvelopeTable table = read_table(folder / "Envelop.csv");
    ASSERT_EQ(table.chosen().number, criterion);
    const std::vector<std::string> records = testing::split_records(read_file(folder / "Envelop.txt"), "\r\n");
    constexpr std::size_t HEADING = 13;
    ASSERT_EQ(records.size(), HEADING + model::ENVELOPE_POINTS);
    const report::TableCriterion& chosen = table.criteria[0];
    for (std::size_t k = 0; k < chosen.points.size(); ++k) {
        const report::TablePoint& point = chosen.points[k];
        const std::string& record = records[HEADING + k];
        if (point.status == report::PointStatus::residual) {
            ASSERT_EQ(record.substr(34, 4), "  **") << "point " << k + 1;
            continue;
        }
        ASSERT_EQ(point.status, report::PointStatus::fails) << "point " << k + 1;
        std::string expected = text::render_layout("(3X,E13.7,3X,E13.7,4X,I2)", point.first, point.second, point.ply);
        expected.pop_back();  // the line end of the rendering
        ASSERT_EQ(record.substr(0, 38), expected) << "point " << k + 1;
        if (table.chosen() == model::FailureCriterion::maximum_stress) {
            // The table's word of the mode is its key in capitals.
            std::string word(criteria::mode_row(criteria::row_of(table.chosen()), point.mode)->key);
            for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            word.resize(6, ' ');
            ASSERT_EQ(record.substr(43), word) << "point " << k + 1;
        }
    }
}

TEST(EnvelopePictures, ChosenColumnsOfTheTableHoldTheValuesOfEnvelopTxt) {
    const struct {
        const char* name;
        int first, second, criterion;
    } cases[] = {
        {"maximum stress, Nxx and Mxy", 1, 6, 1},
        {"Tsai-Hill, Nyy and Nxy", 2, 3, 2},
        {"Tsai-Wu, Mxx and Nxx", 4, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = folder_with_examples("pictures-table");
        const auto run = run_velmora(folder, envelope_input(c.first, c.second, c.criterion));
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const report::EnvelopeTable table = read_table(folder / "Envelop.csv");
        EXPECT_EQ(table.resultants.first, c.first);
        EXPECT_EQ(table.resultants.second, c.second);
        expect_table_matches_envelope_file(folder, c.criterion);
    }
}

TEST(EnvelopePictures, DirectionsThatFailUnloadedAreMarkedInTheTable) {
    // One 0-degree ply of weak fibers under Nxx and Nyy, Tsai-Hill: the
    // diagonal directions find no real root and fail on the residual
    // stresses alone ("**" in Envelop.txt).
    const fs::path folder = make_scratch_folder("pictures-residual-points");
    write_file(folder / "PROPERTY", "1\n181e9 10.3e9 0.28 7.17e9 0.02e-6 22.5e-6 0 0.006 1.0\n");
    write_file(folder / "FSTRS.DAT", "1\n10 10 100 100 1000\n");
    write_file(folder / "LAMINATE", "N\n1\n1 0\n");
    const auto run = run_velmora(folder, envelope_input(1, 2, 2, "0\n0\n0\n"));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    expect_table_matches_envelope_file(folder, 2);
    const report::EnvelopeTable table = read_table(folder / "Envelop.csv");
    int residual = 0;
    for (const report::TablePoint& point : table.criteria[0].points)
        residual += point.status == report::PointStatus::residual ? 1 : 0;
    EXPECT_GT(residual, 100);
    EXPECT_NE(read_file(folder / "Envelop.svg").find("gaps where the residual stresses alone fail"),
              std::string::npos);
}

TEST(EnvelopePictures, NoTableOrPictureWhenTheResidualStressesFailTheLaminate) {
    // Cooled by 4000 degrees, the 90-degree plies crack before any load.
    const fs::path folder = folder_with_examples("pictures-residual-failure");
    for (const char* file : {"Envelop.txt", "Envelop.csv", "Envelop.svg"}) write_file(folder / file, "earlier\r\n");
    const auto run = run_velmora(folder, envelope_input(1, 4, 3, "2000\n-2000\n0.5\n"));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS"), std::string::npos);
    for (const char* file : {"Envelop.txt", "Envelop.csv", "Envelop.svg"})
        EXPECT_EQ(read_file(folder / file), "earlier\r\n") << file;
}

TEST(EnvelopePictures, TableOrPictureThatCannotBeWrittenEndsTheRun) {
    for (const char* file : {"Envelop.csv", "Envelop.svg"}) {
        SCOPED_TRACE(file);
        const fs::path folder = folder_with_examples("pictures-unwritable");
        fs::create_directory(folder / file);
        const auto run = run_velmora(folder, envelope_input(1, 4, 3));
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err.rfind(std::string("velmora: cannot create the file \"") + file + "\"", 0), 0u) << run.err;
        EXPECT_EQ(run.out.find("JOB ENDED NORMALLY"), std::string::npos);
        EXPECT_TRUE(fs::is_directory(folder / file));
        EXPECT_TRUE(fs::exists(folder / "Envelop.txt"));  // written before them
    }
}

// The picture of the shipped example as a user would open it: valid XML that
// rsvg-convert renders, with the three criteria in their colours and the
// chosen curve (Tsai-Wu) through the centre of each intercept's ring.
TEST(EnvelopePictures, ExamplePictureRendersWithTheCurveThroughItsIntercepts) {
    const fs::path folder = folder_with_examples("pictures-render");
    const auto run = run_velmora(folder, envelope_input(1, 4, 3));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = read_file(folder / "Envelop.svg");
    ASSERT_EQ(testing::xml_problem(svg), "");
    ASSERT_EQ(testing::render_svg(folder / "Envelop.svg", folder / "Envelop.png"), "");
    const testing::Picture picture = testing::read_png(folder / "Envelop.png");
    ASSERT_GT(picture.width, 0);

    const std::regex size("<svg [^>]*width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(svg, found, size));
    EXPECT_EQ(picture.width, std::stoi(found[1]));
    EXPECT_EQ(picture.height, std::stoi(found[2]));

    for (const char* colour : {"#d55e00", "#0072b2", "#009e73"}) {
        int pixels = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) pixels += testing::close_to(picture.at(x, y), colour) ? 1 : 0;
        EXPECT_GT(pixels, 300) << colour;
    }
    const std::regex ring("<circle cx=\"([0-9.]+)\" cy=\"([0-9.]+)\" r=\"5\"/>");
    int rings = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ring); it != std::sregex_iterator(); ++it) {
        ++rings;
        const int cx = static_cast<int>(std::lround(std::stod((*it)[1])));
        const int cy = static_cast<int>(std::lround(std::stod((*it)[2])));
        bool on_curve = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                on_curve = on_curve || testing::close_to(picture.at(cx + dx, cy + dy), "#d55e00");
        EXPECT_TRUE(on_curve) << "no Tsai-Wu curve at the intercept " << cx << ", " << cy;
    }
    EXPECT_EQ(rings, 4);
    // The intercepts of the table's chosen columns are among the labels.
    for (const char* label : {">2.43e5<", ">\u22125.20e5<", ">103<", ">\u2212103<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
}

// The picture README.md shows is the one the README's mode-2 example draws
// today. After a change to the drawing, refresh it with that run:
//   printf '2\ny\ny\ny\ny\ny\ny\n1\n4\n177\n21\n0.5\ny\n3\n\n' | ../build/velmora   (in run/)
//   cp run/Envelop.svg docs/envelope-example.svg
//   rsvg-convert -o docs/envelope-example.png docs/envelope-example.svg
TEST(EnvelopePictures, TheReadmePictureIsTheExampleRunsPicture) {
    const fs::path folder = folder_with_examples("pictures-readme");
    const auto run = run_velmora(folder, envelope_input(1, 4, 3));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const fs::path docs = EXAMPLES.parent_path() / "docs";
    EXPECT_TRUE(read_file(docs / "envelope-example.svg") == read_file(folder / "Envelop.svg"))
        << "docs/envelope-example.svg is not the picture of the README's example; see this test for how to refresh it";
    EXPECT_TRUE(fs::exists(docs / "envelope-example.png"));
}

}  // namespace
}  // namespace velmora

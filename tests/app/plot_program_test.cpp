// velmora-plot as a user runs it: two runs on one plot, each file with its
// label and colour; tables that cannot be used and command lines that cannot
// be followed end with a clear message and status 2; and both programs
// install into a prefix's bin/.

#include "app/plot_command_line.hpp"
#include "criteria/criteria_table.hpp"
#include "support/program_runner.hpp"
#include "support/rendering.hpp"
#include "support/xml_check.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::make_scratch_folder;
using testing::read_file;
using testing::run_velmora;
using testing::write_file;

// The shipped example data. envelope_run copies its three data files into each run's folder so the
// runs never write into this folder.
const fs::path EXAMPLES = VELMORA_EXAMPLES_DIR;

// A mode-2 run of the shipped example in `folder`: resultants `first` and
// `second`, the given moisture uptake, Tsai-Wu.
void envelope_run(const fs::path& folder, int first, int second, const std::string& moisture) {
    // The folders runs_folder passes do not exist yet. copy_file needs its target folder to exist.
    fs::create_directories(folder);
    for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
        fs::copy_file(EXAMPLES / file, folder / file, fs::copy_options::overwrite_existing);
    // The answers to the dialogue: mode 2, six confirmations of the data, the two resultants, 177
    // and 21 degrees, the moisture, one more confirmation, criterion 3 (Tsai-Wu) and a final empty
    // line for the closing prompt.
    const auto run = run_velmora(folder, "2\ny\ny\ny\ny\ny\ny\n" + std::to_string(first) + "\n" +
                                             std::to_string(second) + "\n177\n21\n" + moisture + "\ny\n3\n\n");
    // In this void helper a failed ASSERT returns from envelope_run alone. The failure is still
    // recorded for the test that is running.
    ASSERT_EQ(run.exit_status, 0) << run.err;
}

// Runs velmora-plot in `folder` with the arguments as the shell takes them.
testing::ProgramRun run_plot(const fs::path& folder, const std::string& arguments) {
    // The folder and executable are quoted so spaces survive the shell, but the arguments are not,
    // so a caller's own quoting ('after moisture') is parsed as the shell would. Standard input is
    // /dev/null, so any read of input sees end of file.
    const std::string command = "cd '" + folder.string() + "' && '" VELMORA_PLOT_EXECUTABLE "' " + arguments +
                                " >stdout.txt 2>stderr.txt </dev/null";
    // On POSIX, std::system returns a wait status. A program ended by a signal is reported as exit
    // status -1.
    const int status = std::system(command.c_str());
    testing::ProgramRun run;
    run.out = read_file(folder / "stdout.txt");
    run.err = read_file(folder / "stderr.txt");
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The capture files are removed so they do not stay in the shared runs folder for later tests.
    fs::remove(folder / "stdout.txt");
    fs::remove(folder / "stderr.txt");
    return run;
}

// Dry and after 0.5 % moisture, in the Nxx-Mxx plane; a third run in the
// Nxx-Mxy plane and one with the axes the other way round.
fs::path runs_folder() {
    // As a function-local static, this folder is made and its four mode-2 runs are done once per
    // process, on the first call. Every later test reuses the same tables.
    static const fs::path folder = [] {
        // Named for the process: the tests of this file may run side by side.
        const fs::path f = make_scratch_folder("plot-runs-" + std::to_string(getpid()));
        // dry and wet differ only in moisture. twist pairs resultants 1 and 6, which the
        // status-two test expects to be called Nxx and Mxy. turned has 4 and 1 in the other order.
        envelope_run(f / "dry", 1, 4, "0");
        envelope_run(f / "wet", 1, 4, "0.5");
        envelope_run(f / "twist", 1, 6, "0.5");
        envelope_run(f / "turned", 4, 1, "0.5");
        return f;
    }();
    return folder;
}

// Counts the pixels near `colour`. The tests compare this count with a small threshold, not an
// exact figure.
int pixels_of(const testing::Picture& picture, const std::string& colour) {
    int n = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) n += testing::close_to(picture.at(x, y), colour) ? 1 : 0;
    return n;
}

TEST(PlotProgram, TwoRunsOnOnePlotOneColourEach) {
    const fs::path folder = runs_folder();
    // The label belongs to wet/Envelop.csv, the file after it. dry/Envelop.csv has no label, so it
    // is named after its folder.
    const auto run = run_plot(folder, "--label 'after moisture' wet/Envelop.csv dry/Envelop.csv -o both.svg");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // On success nothing is printed: the picture is the only output.
    const std::string svg = read_file(folder / "both.svg");
    ASSERT_EQ(testing::xml_problem(svg), "");
    // The label goes with the file after it; a file without one is named by its folder.
    const std::size_t wet = svg.find(">after moisture<");
    const std::size_t dry = svg.find(">dry<");
    ASSERT_NE(wet, std::string::npos);
    ASSERT_NE(dry, std::string::npos);
    EXPECT_LT(wet, dry);
    EXPECT_NE(svg.find("First-ply failure envelopes, Tsai-Wu criterion"), std::string::npos);
    EXPECT_NE(svg.find(">Nxx<"), std::string::npos);
    EXPECT_NE(svg.find(">Mxx<"), std::string::npos);

    // Rendering checks that the drawn colours follow the input order: the first file in blue, the
    // second in orange.
    ASSERT_EQ(testing::render_svg(folder / "both.svg", folder / "both.png"), "");
    const testing::Picture picture = testing::read_png(folder / "both.png");
    EXPECT_GT(pixels_of(picture, "#0072b2"), 100);  // the first file's colour
    EXPECT_GT(pixels_of(picture, "#d55e00"), 100);  // the second's (dashed)
}

TEST(PlotProgram, NamedCriterionAndAxesTheOtherWayRound) {
    const fs::path folder = runs_folder();
    const auto run =
        run_plot(folder, "dry/Envelop.csv turned/Envelop.csv --criterion MAX_STRESS -o turned.svg --title 'Two runs'");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = read_file(folder / "turned.svg");
    EXPECT_EQ(testing::xml_problem(svg), "");
    EXPECT_NE(svg.find(">Two runs<"), std::string::npos);
    EXPECT_NE(svg.find(">turned<"), std::string::npos);
    // The first file's axes: Nxx across, Mxx up.
    EXPECT_LT(svg.find(">Nxx<"), svg.find(">Mxx<"));
}

// A table of some criteria only, as a run of fewer criteria writes it, is
// drawn beside one of the dialogue's three: the criterion named is in both.
TEST(PlotProgram, ATableOfSomeCriteriaIsDrawnBesideAnother) {
    const fs::path folder = runs_folder();
    // dry/Envelop.csv without its last group (Tsai-Hill's five columns).
    std::istringstream lines(read_file(folder / "dry" / "Envelop.csv"));
    std::string line, fewer;
    while (std::getline(lines, line)) {
        // Every line, including the header, must hold at least five commas.
        for (int drop = 0; drop < 5; ++drop) line.erase(line.rfind(','));
        fewer += line + "\r\n";
    }
    ASSERT_EQ(fewer.substr(0, fewer.find('\r')),
              "point,tsai_wu_angle,tsai_wu_Nxx,tsai_wu_Mxx,tsai_wu_ply,tsai_wu_status,max_stress_angle,max_stress_Nxx,"
              "max_stress_Mxx,max_stress_ply,max_stress_mode,max_stress_status");
    write_file(folder / "fewer.csv", fewer);
    // Maximum stress is in both tables, so the plot is drawn. Tsai-Hill is only in wet, so the
    // second run ends with status 2, and the message lists what fewer.csv does hold, in column
    // order.
    const auto run = run_plot(folder, "fewer.csv wet/Envelop.csv --criterion max-stress -o fewer.svg");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(testing::xml_problem(read_file(folder / "fewer.svg")), "");
    const auto missing = run_plot(folder, "fewer.csv wet/Envelop.csv --criterion tsai-hill -o fewer.svg");
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')),
              "velmora-plot: fewer.csv holds no envelope of Tsai-Hill; it holds Tsai-Wu and Maximum stress");
}

TEST(PlotProgram, UnusableInputsAndCommandLinesEndWithStatusTwo) {
    const fs::path folder = runs_folder();
    fs::create_directories(folder / "a-folder");
    write_file(folder / "empty.csv", "");
    const struct {
        const char* name;
        std::string arguments;
        int status;
        std::string message;  // the first line on standard error
    } cases[] = {
        {"another pair of resultants", "dry/Envelop.csv twist/Envelop.csv -o x.svg", 2,
         "velmora-plot: twist/Envelop.csv holds envelopes of Nxx and Mxy, dry/Envelop.csv of Nxx and Mxx: "
         "envelopes of other resultants cannot share one plot"},
        {"the fixed-layout file", "dry/Envelop.csv dry/Envelop.txt -o x.svg", 2,
         "velmora-plot: dry/Envelop.txt: not an envelope table written by velmora (line 1 does not name the "
         "columns of an envelope table: \"          **PROGRAM VELMORA***\")"},
        {"an empty file", "empty.csv -o x.svg", 2,
         "velmora-plot: empty.csv: not an envelope table written by velmora (the file is empty)"},
        {"a missing file", "dry/Envelop.csv nowhere.csv -o x.svg", 2, "velmora-plot: nowhere.csv: no such file"},
        {"a folder", "a-folder -o x.svg", 2, "velmora-plot: a-folder: not a regular file"},
        {"the picture over its input", "dry/Envelop.csv -o dry/Envelop.csv", 2,
         "velmora-plot: the picture dry/Envelop.csv would replace its own input"},
        {"no file", "-o x.svg", 2, "velmora-plot: no envelope table (FILE.csv) to draw"},
        {"no picture", "dry/Envelop.csv", 2, "velmora-plot: no picture to write: -o OUT.svg is missing"},
        {"an unknown criterion", "dry/Envelop.csv -o x.svg --criterion buckling", 2,
         "velmora-plot: no criterion is called \"buckling\"; use max-stress, tsai-hill, tsai-wu"},
        {"a criterion the table does not hold", "dry/Envelop.csv -o x.svg --criterion hashin", 2,
         "velmora-plot: dry/Envelop.csv holds no envelope of Hashin; it holds "},
        {"a label without its file", "dry/Envelop.csv --label last -o x.svg", 2,
         "velmora-plot: --label last is not followed by a file"},
        {"an unknown option", "dry/Envelop.csv -o x.svg --colour red", 2, "velmora-plot: "},
        {"a picture that cannot be written", "dry/Envelop.csv -o a-folder", 1,
         "velmora-plot: cannot create the file \"a-folder\""},
    };
    // Each message is compared as a prefix of the first stderr line. So "velmora-plot: " checks
    // only the start of an open-ended message, and the Hashin case does not check the list that
    // follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = run_plot(folder, c.arguments);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')).substr(0, c.message.size()), c.message) << run.err;
        EXPECT_EQ(run.out, "");
        // x.svg must be absent after every case, including those that never name it: no failed run
        // may leave a picture.
        EXPECT_FALSE(fs::exists(folder / "x.svg"));
    }
    // The failed write to a-folder must leave the folder as it was.
    EXPECT_TRUE(fs::is_directory(folder / "a-folder"));
}

TEST(PlotProgram, CommandLineTakesEachLabelForTheFileAfterIt) {
    std::ostringstream out, err;
    // The parser runs in the same process, with string streams standing in for standard output and
    // standard error.
    const app::PlotCommandLine line = app::parse_plot_command_line(
        {"--label", "dry", "a.csv", "b.csv", "--label", "wet, 1 %", "c/Envelop.csv", "-o", "p.svg", "--criterion",
         "Tsai-Hill"},
        out, err);
    ASSERT_TRUE(line.request) << err.str();
    const app::PlotRequest& request = *line.request;
    ASSERT_EQ(request.inputs.size(), 3u);
    // "dry" labels a.csv. b.csv has no label and no folder, so its name is its own file name.
    // c/Envelop.csv without a label takes its folder, "c".
    EXPECT_EQ(app::label_of(request.inputs[0]), "dry");
    EXPECT_EQ(app::label_of(request.inputs[1]), "b.csv");
    EXPECT_EQ(app::label_of(request.inputs[2]), "wet, 1 %");
    EXPECT_EQ(app::label_of({"c/Envelop.csv", std::nullopt}), "c");
    EXPECT_EQ(request.output, "p.svg");
    EXPECT_EQ(request.criterion, model::FailureCriterion::tsai_hill);
    EXPECT_FALSE(request.title);

    // Letter case, hyphens and underscores all vary, and the "Maximum" spelling is taken. An
    // abbreviation like "hill" is not.
    for (const char* name : {"max-stress", "Maximum-Stress", "max_stress", "tsai_wu", "TSAI-HILL"})
        EXPECT_TRUE(criteria::criterion_named(name)) << name;
    EXPECT_FALSE(criteria::criterion_named("hill"));

    std::ostringstream help, version, none;
    // Help and version both end with status 0 and write to the first stream only; `none` must stay
    // empty.
    EXPECT_EQ(app::parse_plot_command_line({"--help"}, help, none).exit_status, 0);
    EXPECT_EQ(help.str().rfind("Usage: velmora-plot [--label NAME] FILE.csv ... -o OUT.svg", 0), 0u);
    EXPECT_EQ(app::parse_plot_command_line({"--version"}, version, none).exit_status, 0);
    EXPECT_EQ(version.str(), std::string("velmora-plot ") + VELMORA_VERSION + "\n");
    EXPECT_EQ(none.str(), "");
}

// `cmake --install` puts both programs in the prefix's bin/, where they run.
TEST(PlotProgram, InstallPutsBothProgramsInBin) {
    const fs::path prefix = make_scratch_folder("install-prefix");
    // Installs the build tree into a scratch prefix and writes cmake's output to a log, which is
    // shown if the install fails.
    const std::string command = "'" VELMORA_CMAKE_COMMAND "' --install '" VELMORA_BUILD_DIR "' --prefix '" +
                                prefix.string() + "' >'" + (prefix / "install.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(prefix / "install.log");
    for (const char* program : {"velmora", "velmora-plot"}) {
        const fs::path installed = prefix / "bin" / program;
        ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
        // The owner-execute bit must be set, and each program must then run and report its name
        // and version.
        EXPECT_NE(fs::status(installed).permissions() & fs::perms::owner_exec, fs::perms::none) << installed;
        const std::string version = "'" + installed.string() + "' --version >'" + (prefix / "version").string() + "'";
        ASSERT_EQ(std::system(version.c_str()), 0) << installed;
        EXPECT_EQ(read_file(prefix / "version"), std::string(program) + " " + VELMORA_VERSION + "\n");
    }
    fs::remove_all(prefix);
}

}  // namespace
}  // namespace velmora

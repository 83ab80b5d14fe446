// The whole run through app::run_program with string streams in a scratch
// folder, and through the real executable: how each ending shows on the
// console, in the exit status and in the result files.

#include "app/run_sequence.hpp"

#include "files/file_fixtures.hpp"
#include "support/child_process.hpp"
#include "support/program_runner.hpp"
#include "text/console.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using velmora::testing::ChildProcess;
using velmora::testing::folder_picture;
using velmora::testing::make_scratch_folder;
using velmora::testing::read_file;
using velmora::testing::run_velmora;
using velmora::testing::write_file;

const std::string BANNER =
    "                 ***PROGRAM VELMORA*****\n"
    "\n"
    "  THIS PROGRAM PERFORMS A FIRST-PLY FAILURE ANALYSIS FOR\n"
    "  A MULTI-PLY, MULTI-ANGLE LAMINATE, BASED ON CLASSICAL\n"
    "   LAMINATION THEORY AND SPECIFIED FAILURE CRITERION\n"
    "\n"
    "\n";
const std::string FIRST_QUESTION = "  DO YOU WISH TO PERFORM A FIRST-PLY FAILURE ANALYSIS\n";
const std::string PAUSE_PROMPT = "  PRESS ENTER TO CONTINUE\n";

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

ProgramRun run_program(const fs::path& folder, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    velmora::text::Console console{in, out, err};
    ProgramRun run;
    run.status = velmora::app::run_program(console, folder);
    run.out = out.str();
    run.err = err.str();
    return run;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One carbon/epoxy typed at the keyboard, a [0/90]s laminate of 0.125 mm plies.
const std::string MATERIALS =
    "N\n1\n181e9 10.3e9 0.28 7.17e9\n0.02e-6 22.5e-6\n0 0.6\n0.000125\nY\n"
    "N\n1500e6 1500e6 40e6 246e6 68e6\nY\n"
    "N\nY\n2\n1 0\n1 90\nY\n";
// Temperatures and moisture, confirmed: none, or a drop of 1000 degrees that
// cracks the 90-degree plies before any load.
const std::string NO_CHANGE = "0\n0\n0\nY\n";
const std::string HUGE_DROP = "500\n-500\n0\nY\n";

// Mode 1 under unit Nxx, or mode 2 in the Nxx-Nyy plane, by Tsai-Hill; the
// last line answers the pause.
std::string mode1_input(const std::string& environment) { return "1\n" + MATERIALS + "1 0 0 0 0 0\nY\n" + environment + "2\n\n"; }
std::string mode2_input(const std::string& environment) { return "2\n" + MATERIALS + "1\n2\n" + environment + "2\n\n"; }

// Two programs on one folder: while one runs, from before it reads the first
// data file until it has written its last result file, another ends at once
// with one line, status 1, nothing read or written, whether it was started
// in the folder or named it with -C. While the first waits at the closing
// pause, its files are written and the folder is free again.
TEST(RunSequence, ASecondRunOnAFolderInUseEndsAtOnce) {
    const fs::path folder = make_scratch_folder("run-folder-in-use");
    const fs::path elsewhere = make_scratch_folder("run-folder-in-use-elsewhere");
    const std::string busy = "velmora: another run is using the folder " + folder.string() + "\n";

    ChildProcess first({{VELMORA_EXECUTABLE}, folder, {}, false, {}});
    ASSERT_TRUE(first.wait_for_output(FIRST_QUESTION)) << first.err();
    write_file(folder / "PROPERTY", "not read\r\n");
    const auto before = folder_picture(folder);

    const auto second = run_velmora(folder, mode1_input(NO_CHANGE));
    EXPECT_EQ(second.exit_status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, busy);
    ChildProcess named({{VELMORA_EXECUTABLE, "-C", folder.string()}, elsewhere, {}, false, {}});
    const int named_status = named.wait();
    ASSERT_TRUE(WIFEXITED(named_status));
    EXPECT_EQ(WEXITSTATUS(named_status), 1);
    EXPECT_EQ(named.out(), "");
    EXPECT_EQ(named.err(), busy);
    EXPECT_EQ(folder_picture(folder), before) << "nothing read, nothing written";
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // The first run goes on to its result and waits at the pause.
    const std::string input = mode1_input(NO_CHANGE);
    first.write_input(input.substr(0, input.size() - 1));
    ASSERT_TRUE(first.wait_for_output(PAUSE_PROMPT)) << first.err();
    EXPECT_TRUE(fs::exists(folder / "Answer.txt"));
    const auto third = run_velmora(folder, mode1_input(NO_CHANGE));
    EXPECT_EQ(third.exit_status, 0) << third.err;
    const int first_status = first.wait();
    ASSERT_TRUE(WIFEXITED(first_status));
    EXPECT_EQ(WEXITSTATUS(first_status), 0) << first.err();
}

TEST(RunSequence, BannerIsTheFirstOutputAndTheModeQuestionFollows) {
    const ProgramRun run = run_program(make_scratch_folder("run-banner"), "");
    EXPECT_EQ(run.out.substr(0, BANNER.size() + FIRST_QUESTION.size()), BANNER + FIRST_QUESTION);
}

TEST(RunSequence, EmptyStandardInputEndsAsAnInputErrorWithoutPause) {
    const auto folder = make_scratch_folder("empty-input");
    const auto run = run_velmora(folder, "");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out.rfind(BANNER, 0), 0u);
    EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos);
    EXPECT_NE(run.err.find("input ended"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line on standard error";
}

// Every normal ending, a failure before any load included, waits for Enter
// and gives status 0 with nothing on standard error. A residual failure
// writes no "Answer.txt" or "Envelop.txt": in mode 1 an earlier "Answer.txt"
// is removed (the run writes "Answer.json", and the two would describe two
// different runs), in mode 2 an earlier "Envelop.txt" stays as it was.
TEST(RunSequence, NormalEndingsPauseWithStatusZero) {
    enum class Earlier { replaced, removed, kept };
    const struct {
        const char* name;
        std::string input;
        const char* result_file;
        Earlier earlier;
        const char* last_words;
    } cases[] = {
        {"mode-1", mode1_input(NO_CHANGE), "Answer.txt", Earlier::replaced,
         "  WRITTEN TO THE FILE \"Answer.txt\"\n\n"},
        {"mode-1-residual", mode1_input(HUGE_DROP), "Answer.txt", Earlier::removed,
         "   THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS FOR THIS PROBLEM\n\n\n"},
        {"mode-2", mode2_input(NO_CHANGE), "Envelop.txt", Earlier::replaced,
         " (PLOT THE RESULTS IN THIS FILE TO CREATE A FAILURE ENVELOPE)\n"},
        {"mode-2-residual", mode2_input(HUGE_DROP), "Envelop.txt", Earlier::kept,
         "   THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS FOR THIS PROBLEM\n\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = make_scratch_folder(std::string("run-ending-") + c.name);
        write_file(folder / c.result_file, "an earlier result\r\n");
        const ProgramRun run = run_program(folder, c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(ends_with(run.out, c.last_words + PAUSE_PROMPT))
            << run.out.substr(run.out.size() > 400 ? run.out.size() - 400 : 0);
        switch (c.earlier) {
        case Earlier::replaced: EXPECT_NE(read_file(folder / c.result_file), "an earlier result\r\n"); break;
        case Earlier::removed: EXPECT_FALSE(fs::exists(folder / c.result_file)); break;
        case Earlier::kept: EXPECT_EQ(read_file(folder / c.result_file), "an earlier result\r\n"); break;
        }
    }
}

// Threads start only when an analysis has work to share: mode 1 starts none,
// mode 2 shares its envelope's directions.
TEST(RunSequence, OnlyAnEnvelopeStartsThePoolsThreads) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        velmora::parallel::WorkPool pool(2);
        std::istringstream in(mode == 1 ? mode1_input(NO_CHANGE) : mode2_input(NO_CHANGE));
        std::ostringstream out, err;
        velmora::text::Console console{in, out, err};
        EXPECT_EQ(velmora::app::run_program(console, make_scratch_folder("run-threads-" + std::to_string(mode)), pool),
                  0);
        EXPECT_EQ(pool.started(), mode == 2);
    }
}

// The real program, run twice in one folder: after a residual failure in
// mode 1 the folder holds that run's "Answer.json" and no "Answer.txt" of the
// run before, so no reader can take the two for one run.
TEST(RunSequence, AfterAResidualFailureTheResultFilesDescribeThatRun) {
    const fs::path folder = make_scratch_folder("run-residual-after-result");
    ASSERT_EQ(run_velmora(folder, mode1_input(NO_CHANGE)).exit_status, 0);
    ASSERT_TRUE(fs::exists(folder / "Answer.txt"));
    const std::string first_json = read_file(folder / "Answer.json");

    const auto run = run_velmora(folder, mode1_input(HUGE_DROP));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fs::exists(folder / "Answer.txt"));
    const std::string json = read_file(folder / "Answer.json");
    EXPECT_NE(json, first_json);
    EXPECT_NE(json.find("\"outcome\": \"residual_failure\""), std::string::npos);
    EXPECT_NE(json.find("\"at_failure\": null"), std::string::npos);
}

// A result file that cannot be created (a folder of its name is in the way)
// ends the run: one line on standard error naming the file and the reason,
// status 1, and no pause. The console holds the whole dialogue and nothing of
// the closing lines a good run adds after it.
TEST(RunSequence, ResultFileThatCannotBeCreatedEndsTheRunWithStatusOne) {
    const struct {
        const char* name;
        std::string input;
        const char* result_file;
        const char* closing_lines;
    } cases[] = {
        {"mode-1", mode1_input(NO_CHANGE), "Answer.txt", "\n\n  PLY NUMBER  2 IS PREDICTED TO FAIL IF UNIT\n"},
        {"mode-1-json", mode1_input(NO_CHANGE), "Answer.json", "\n\n  PLY NUMBER  2 IS PREDICTED TO FAIL IF UNIT\n"},
        {"mode-2", mode2_input(NO_CHANGE), "Envelop.txt", "\n JOB ENDED NORMALLY\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun good = run_program(make_scratch_folder(std::string("run-writable-") + c.name), c.input);
        ASSERT_EQ(good.status, 0) << good.err;

        const fs::path folder = make_scratch_folder(std::string("run-unwritable-") + c.name);
        fs::create_directory(folder / c.result_file);
        const ProgramRun run = run_program(folder, c.input);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(std::string("\"") + c.result_file + "\""), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Is a directory"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line on standard error";
        EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos);
        ASSERT_LT(run.out.size(), good.out.size());
        EXPECT_EQ(good.out.substr(0, run.out.size()), run.out);
        EXPECT_EQ(good.out.substr(run.out.size(), std::string(c.closing_lines).size()), c.closing_lines);
        EXPECT_TRUE(fs::is_directory(folder / c.result_file));
    }
}

}  // namespace

namespace {

// Tiny, huge and non-finite numbers: a case the program cannot analyse ends
// like a singular laminate (one line naming the cause, status 1, no pause,
// no result file); tiny loads that it can analyse get their true factor.
TEST(RunSequence, NumbersBeyondRangeEndTheRunNamingTheCause) {
    const struct {
        const char* name;
        std::string input;
        std::string message;  // empty: the run ends normally
    } cases[] = {
        {"unit loads of 1e-30", "1\n" + MATERIALS + "1e-30 0 0 0 0 0\nY\n" + NO_CHANGE + "2\n\n", ""},
        {"unit loads of 3e38", "1\n" + MATERIALS + "3e38 0 0 0 0 0\nY\n" + NO_CHANGE + "2\n\n",
         "velmora: the ply stresses of the unit loads are not finite (check the size of the unit loads); "
         "the case cannot be analysed\n"},
        {"temperatures of +-3e38", mode1_input("3e38\n-3e38\n0\nY\n"),
         "velmora: the change in temperature is not finite (check the stress-free and service temperatures); "
         "the case cannot be analysed\n"},
        {"envelope, temperatures of +-3e38", mode2_input("-3e38\n3e38\n0\nY\n"),
         "velmora: the change in temperature is not finite (check the stress-free and service temperatures); "
         "the case cannot be analysed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = make_scratch_folder("beyond-range");
        const ProgramRun run = run_program(folder, c.input);
        if (c.message.empty()) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            // The true factor of a 1e-30 load, not the 0.100E+21 of a search
            // that never left its starting value, and a real ply.
            EXPECT_NE(run.out.find("  PLY NUMBER  2 IS PREDICTED TO FAIL IF UNIT\n"
                                   "  LOADS ARE INCREASED BY A FACTOR OF   0.187E+36\n"),
                      std::string::npos)
                << run.out;
            EXPECT_TRUE(fs::exists(folder / "Answer.txt"));
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_FALSE(ends_with(run.out, PAUSE_PROMPT));
        EXPECT_FALSE(fs::exists(folder / "Answer.txt"));
        EXPECT_FALSE(fs::exists(folder / "Envelop.txt"));
    }
}

// Standard output on a full device: the run cannot show its questions or
// results, so it ends with status 1 and says so on standard error; the
// result file it wrote stays.
TEST(RunSequence, ConsoleThatCannotBeWrittenEndsWithStatusOne) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    const auto folder = make_scratch_folder("full-console");
    write_file(folder / "stdin.txt", mode1_input(NO_CHANGE));
    const std::string command = "cd '" + folder.string() + "' && '" VELMORA_EXECUTABLE
                                "' <stdin.txt >/dev/full 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_file(folder / "stderr.txt"),
              "velmora: standard output could not be written; what the console shows is incomplete\n");
    EXPECT_TRUE(fs::exists(folder / "Answer.txt"));
}

}  // namespace

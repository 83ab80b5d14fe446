// The progress of a case-file run on standard error: nothing in a run's first
// second; then on a terminal one line rewritten in place and cleared at the
// end, elsewhere a plain line every few seconds. Timed by a clock the test
// moves by hand.

#include "app/progress_line.hpp"
#include "app/analyse.hpp"

#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using app::ProgressDisplay;
using app::ProgressLine;
using Clock = std::chrono::steady_clock;

// A clock read by the progress line: the time the test last set.
struct HandClock {
    std::shared_ptr<Clock::time_point> time = std::make_shared<Clock::time_point>();
    void set(Clock::duration since_start) const { *time = Clock::time_point{} + since_start; }
    ProgressDisplay display(bool terminal) const {
        return {terminal, 80, [time = time] { return *time; }};
    }
};

// Shows each step at its time on one line of `laminates`, then clears it.
struct Step {
    Clock::duration at;
    std::size_t laminate;
    const char* items;
    std::size_t done;
    std::size_t count;
};
std::string shown(bool terminal, std::size_t laminates, const std::vector<Step>& steps, std::size_t columns = 80) {
    const HandClock clock;
    std::ostringstream err;
    ProgressDisplay display = clock.display(terminal);
    display.columns = columns;
    ProgressLine line(err, display, laminates);
    for (const Step& step : steps) {
        clock.set(step.at);
        line.stage(step.laminate, step.items).items_done(step.done, step.count);
    }
    line.clear();
    return err.str();
}

TEST(ProgressLine, ShowsNothingInARunsFirstSecond) {
    const std::vector<Step> steps = {{0ms, 1, "load cases", 256, 100000},
                                     {500ms, 1, "load cases", 50000, 100000},
                                     {999ms, 1, "load cases", 100000, 100000}};
    EXPECT_EQ(shown(true, 1, steps), "");
    EXPECT_EQ(shown(false, 3, steps), "");
}

TEST(ProgressLine, OnATerminalOneLineIsRewrittenInPlaceAtMostTenTimesASecondAndClearedAtTheEnd) {
    const std::vector<Step> steps = {
        {900ms, 1, "load cases", 10, 600},   {1000ms, 1, "load cases", 300, 600},
        {1050ms, 1, "load cases", 310, 600},  // too soon after the last
        {1200ms, 1, "load cases", 600, 600}, {1300ms, 2, "last-ply envelope directions", 3, 361},
        {1400ms, 2, "load cases", 5, 600},  // shorter: padded over the line before
    };
    const std::string first = "velmora: laminate 1 of 2: 300 of 600 load cases (50%)";
    const std::string second = "velmora: laminate 1 of 2: 600 of 600 load cases (100%)";
    const std::string third = "velmora: laminate 2 of 2: 3 of 361 last-ply envelope directions (0%)";
    const std::string fourth = "velmora: laminate 2 of 2: 5 of 600 load cases (0%)";
    EXPECT_EQ(shown(true, 2, steps), "\r" + first + "\r" + second + "\r" + third + "\r" + fourth +
                                         std::string(third.size() - fourth.size(), ' ') + "\r" +
                                         std::string(third.size(), ' ') + "\r");
    // On a terminal narrower than the line, it stops short of the last column.
    EXPECT_EQ(shown(true, 2, steps, 41), "\r" + first.substr(0, 40) + "\r" + second.substr(0, 40) + "\r" +
                                             third.substr(0, 40) + "\r" + fourth.substr(0, 40) + "\r" +
                                             std::string(40, ' ') + "\r");
}

TEST(ProgressLine, ElsewhereAPlainLineEveryFiveSeconds) {
    std::vector<Step> steps;
    for (int tenth = 0; tenth <= 120; ++tenth)
        steps.push_back({tenth * 100ms, 1, "last-ply envelope directions", static_cast<std::size_t>(tenth), 121});
    EXPECT_EQ(shown(false, 1, steps),
              "velmora: 10 of 121 last-ply envelope directions (8%)\n"
              "velmora: 60 of 121 last-ply envelope directions (49%)\n"
              "velmora: 110 of 121 last-ply envelope directions (90%)\n");
}

// Through the whole case-file route, with a clock that moves on 0.4 s at each
// reading: the progress goes to standard error, cleared before the summary;
// standard output and the result files are those of a quick run.
TEST(ProgressLine, ALongRunShowsItsProgressAndChangesNothingElse) {
    namespace fs = std::filesystem;
    const auto run = [](const fs::path& folder, const ProgressDisplay& display, std::string& out, std::string& err) {
        fs::copy_file(fs::path(VELMORA_EXAMPLES_DIR) / "cases" / "cross-ply.toml", folder / "cross-ply.toml");
        const app::AnalyseRequest request{folder / "cross-ply.toml", folder, {}};
        parallel::WorkPool pool(2);
        std::ostringstream out_stream;
        std::ostringstream err_stream;
        const int status = app::run_analyse(request, out_stream, err_stream, pool, display);
        out = out_stream.str();
        err = err_stream.str();
        return status;
    };
    const fs::path quick = testing::make_scratch_folder("progress-quick");
    std::string quick_out;
    std::string quick_err;
    ASSERT_EQ(run(quick, {}, quick_out, quick_err), 0) << quick_err;
    EXPECT_EQ(quick_err, "");

    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "plain");
        const fs::path slow = testing::make_scratch_folder(terminal ? "progress-slow-terminal" : "progress-slow");
        auto time = std::make_shared<Clock::time_point>();
        const ProgressDisplay display{terminal, 80, [time] { return *time += 400ms; }};
        std::string out;
        std::string err;
        ASSERT_EQ(run(slow, display, out, err), 0) << err;
        EXPECT_NE(err.find("velmora: laminate 1 of 2: "), std::string::npos) << err;
        EXPECT_NE(err.find(" last-ply envelope directions ("), std::string::npos) << err;
        if (terminal) {
            EXPECT_EQ(err.front(), '\r');
            EXPECT_EQ(err.find('\n'), std::string::npos);
            EXPECT_EQ(err.find_last_not_of(' '), err.size() - 1);  // the line cleared
            EXPECT_EQ(err.back(), '\r');
        } else {
            EXPECT_EQ(err.back(), '\n');
        }
        // The folder's name apart.
        const auto as_quick = [&](std::string text) {
            for (std::size_t at = 0; (at = text.find(slow.string(), at)) != std::string::npos;)
                text.replace(at, slow.string().size(), quick.string());
            return text;
        };
        EXPECT_EQ(as_quick(out), quick_out);
        int files = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(quick)) {
            if (!entry.is_regular_file()) continue;
            const fs::path name = fs::relative(entry.path(), quick);
            EXPECT_EQ(as_quick(testing::read_file(slow / name)), testing::read_file(entry.path())) << name;
            ++files;
        }
        EXPECT_GT(files, 5);
    }
}

}  // namespace
}  // namespace velmora

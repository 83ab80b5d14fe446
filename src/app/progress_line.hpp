#pragma once

#include "parallel/work_pool.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string_view>

namespace velmora::app {

// Where the progress of a case-file run goes: whether standard error is a
// terminal and how wide, and the clock it is timed by.
struct ProgressDisplay {
    bool terminal = false;
    std::size_t columns = 80;
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

// The display of the file descriptor `fd`: a terminal and its width, or not.
ProgressDisplay progress_display_of(int fd);

// The progress of a case-file run on standard error, counted by the loops
// that share out its analyses. Nothing is shown in the run's first second, so
// that a short run writes nothing there. Then, on a terminal, one line is
// rewritten in place (a carriage return, then the text padded over the one
// before, cut short of the terminal's width so that it never wraps) at most
// ten times a second, and cleared when the analyses are done; elsewhere (a
// log file, a pipe) a plain line every five seconds.
//
//   velmora: laminate 2 of 3: 124 of 361 last-ply envelope directions (34%)
class ProgressLine {
public:
    // The clock of the run's first second starts here.
    ProgressLine(std::ostream& err, ProgressDisplay display, std::size_t laminates);
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The count of one loop: laminate `laminate` (from 1), its `items`
    // ("load cases").
    class Stage final : public parallel::Progress {
    public:
        Stage(ProgressLine& line, std::size_t laminate, std::string_view items)
            : line_(line), laminate_(laminate), items_(items) {}
        void items_done(std::size_t done, std::size_t count) noexcept override {
            line_.show(laminate_, items_, done, count);
        }

    private:
        ProgressLine& line_;
        std::size_t laminate_;
        std::string_view items_;
    };
    Stage stage(std::size_t laminate, std::string_view items) { return Stage(*this, laminate, items); }

    // Removes the line from a terminal, before anything else is written.
    void clear();

private:
    void show(std::size_t laminate, std::string_view items, std::size_t done, std::size_t count);

    std::ostream& err_;
    ProgressDisplay display_;
    std::size_t laminates_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_shown_;
    bool shown_ = false;
    std::size_t width_ = 0;  // of the line on the terminal
};

}  // namespace velmora::app

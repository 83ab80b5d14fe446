/*
 * Decides how progress is shown on a descriptor and writes the progress line. Each Stage forwards
 * its loop's counts to show, which stays silent during the run's first second, limits how often it
 * writes, formats the text and either rewrites the terminal line or appends a plain one; clear
 * removes the terminal line.
 */
#include "app/progress_line.hpp"

#include <sys/ioctl.h>
#include <unistd.h>
#include <string>
#include <utility>

namespace velmora::app {

namespace {

using namespace std::chrono_literals;

constexpr auto QUIET_AT_FIRST = 1s;
constexpr auto TERMINAL_EVERY = 100ms;
constexpr auto PLAIN_EVERY = 5s;

}  // namespace

ProgressDisplay progress_display_of(int fd) {
    ProgressDisplay display;
    display.terminal = ::isatty(fd) == 1;
    winsize size{};
    // Only a terminal is asked its width; when the ioctl fails or reports zero columns, the
    // default of 80 stays.
    if (display.terminal && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) display.columns = size.ws_col;
    return display;
}

ProgressLine::ProgressLine(std::ostream& err, ProgressDisplay display, std::size_t laminates)
    : err_(err), display_(std::move(display)), laminates_(laminates), start_(display_.now()) {}

void ProgressLine::show(std::size_t laminate, std::string_view items, std::size_t done, std::size_t count) {
    const auto now = display_.now();
    if (now - start_ < QUIET_AT_FIRST) return;
    if (shown_ && now - last_shown_ < (display_.terminal ? TERMINAL_EVERY : PLAIN_EVERY)) return;
    shown_ = true;
    last_shown_ = now;
    std::string text = "velmora: ";
    if (laminates_ > 1) text += "laminate " + std::to_string(laminate) + " of " + std::to_string(laminates_) + ": ";
    text += std::to_string(done) + " of " + std::to_string(count) + " ";
    text += items;
    // A count of zero shows 100%; otherwise the share rounds down, so 124 of 361 gives 34%.
    text += " (" + std::to_string(count == 0 ? 100 : done * 100 / count) + "%)";
    if (!display_.terminal) {
        err_ << text << '\n' << std::flush;
        return;
    }
    // Short of the last column, where a terminal may wrap.
    if (display_.columns > 1 && text.size() >= display_.columns) text.resize(display_.columns - 1);
    err_ << '\r' << text;
    // width_ holds the longest line written since the last clear, so a shorter line is padded with
    // blanks that cover what the longer one left behind.
    if (text.size() < width_)
        err_ << std::string(width_ - text.size(), ' ');
    else
        width_ = text.size();
    err_ << std::flush;
}

void ProgressLine::clear() {
    if (!display_.terminal || width_ == 0) return;
    err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    width_ = 0;
}

}  // namespace velmora::app

#pragma once

#include "app/plot_sequence.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace velmora::app {

// What the command line of velmora-plot asks for: a picture to draw, or an
// immediate exit with `exit_status` once the help text, the version or an
// error has been printed.
struct PlotCommandLine {
    std::optional<PlotRequest> request;
    int exit_status = 0;
};

// Reads the arguments that follow the program name:
//   velmora-plot [--label NAME] FILE.csv ... -o OUT.svg [--criterion NAME] [--title TEXT]
// A --label names the file that follows it. `--help` and `--version` print
// to `out`; errors print to `err`, each starting "velmora-plot: ", with exit
// status 2.
PlotCommandLine parse_plot_command_line(const std::vector<std::string>& arguments, std::ostream& out,
                                        std::ostream& err);

}  // namespace velmora::app

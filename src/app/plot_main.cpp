/*
 * Entry point of velmora-plot: reads the arguments after the program name, then draws the
 * requested picture.
 */
#include "app/plot_command_line.hpp"
#include "app/plot_sequence.hpp"
#include "app/signals.hpp"

#include <iostream>

int main(int argc, char** argv) {
    velmora::app::install_signal_handlers();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const velmora::app::PlotCommandLine command_line =
        velmora::app::parse_plot_command_line(arguments, std::cout, std::cerr);
    // Help, the version or an error was already printed; the program ends with its status.
    if (!command_line.request) return command_line.exit_status;
    return velmora::app::run_plot(*command_line.request, std::cerr);
}

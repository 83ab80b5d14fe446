#include "app/command_line.hpp"
#include "app/run_sequence.hpp"
#include "app/signals.hpp"
#include "app/working_stack.hpp"

#include <iostream>

namespace {

struct Arguments {
    int argc;
    char** argv;
};

int run(void* context) {
    const auto& [argc, argv] = *static_cast<const Arguments*>(context);
    const velmora::app::CommandLine command_line = velmora::app::parse_command_line(argc, argv, std::cout, std::cerr);
    if (!command_line.analyse && !command_line.folder) return command_line.exit_status;
    // The threads that share out the analyses, started when an analysis first
    // has work to share: a run that shares none (mode 1) starts no thread.
    velmora::parallel::WorkPool pool;
    if (command_line.analyse)
        return velmora::app::run_analyse(*command_line.analyse, std::cout, std::cerr, pool,
                                         velmora::app::progress_display_of(STDERR_FILENO));
    velmora::text::Console console{std::cin, std::cout, std::cerr};
    return velmora::app::run_program(console, *command_line.folder, pool);
}

}  // namespace

int main(int argc, char** argv) {
    velmora::app::install_signal_handlers();
    Arguments arguments{argc, argv};
    return velmora::app::run_on_working_stack(run, &arguments);
}

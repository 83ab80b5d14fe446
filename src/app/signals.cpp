#include "app/signals.hpp"

#include "files/file_replacement.hpp"

#include <csignal>
#include <signal.h>

namespace velmora::app {

namespace {

// Runs with every other signal held. The default action was restored on entry
// (SA_RESETHAND); the signal raised again stays pending until this returns
// and then ends the program.
void end_after_removing_the_save_in_progress(int signal) {
    files::remove_new_files_in_progress();
    ::raise(signal);
}

}  // namespace

void install_signal_handlers() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = end_after_removing_the_save_in_progress;
        ::sigfillset(&action.sa_mask);
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace velmora::app

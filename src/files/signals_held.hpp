#pragma once

#include <csignal>
#include <signal.h>

namespace velmora::files {

// Holds back every signal that can be held, in the calling thread, for as
// long as it lives: a file's creation, renaming or removal and the note of it
// for a signal handler become one step to the handler, and a signal that
// comes meanwhile is delivered when it goes. The helpers of the work pool
// hold every signal all along, so the thread that saves is the one that
// receives them.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace velmora::files

#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <utility>

namespace velmora::testing {

// Runs `body` on a thread of its own and waits for it a generous while: a
// loop that hangs ends the test program with a message, and so fails its
// test, instead of stalling the suite. An exception of `body` is rethrown.
template <typename Body>
void within_bound(const char* what, Body&& body) {
    constexpr auto BOUND = std::chrono::minutes(2);
    std::future<void> ran = std::async(std::launch::async, std::forward<Body>(body));
    if (ran.wait_for(BOUND) == std::future_status::timeout) {
        std::fprintf(stderr, "%s: not done after two minutes; it hangs\n", what);
        std::fflush(stderr);
        std::abort();
    }
    ran.get();
}

}  // namespace velmora::testing

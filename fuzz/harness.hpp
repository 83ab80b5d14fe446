#pragma once

// The one thing every libFuzzer harness adds to its target: a broken property
// (Finding) is printed and ends the process like a crash, so that libFuzzer
// keeps the input that showed it.

#include "fuzz/targets.hpp"

#include <cstdio>
#include <cstdlib>

namespace velmora::fuzz {

inline int run_guarded(Target target, const std::uint8_t* data, std::size_t size) {
    try {
        return target(data, size);
    } catch (const Finding& finding) {
        std::fprintf(stderr, "velmora fuzz finding: %s\n", finding.what());
        std::abort();
    }
}

}  // namespace velmora::fuzz

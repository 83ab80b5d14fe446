#pragma once

// The real program run with tests/support/hold_save preloaded: its save of
// the file named `held` stops, the new file written whole but not yet in
// place, until a signal ends the program.

#include "support/child_process.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

inline ChildProcess::Options holding_the_save_of(const std::filesystem::path& folder, const std::string& held,
                                                 const std::vector<std::string>& arguments = {}) {
    std::string sanitizer_options = "verify_asan_link_order=0";
    if (const char* own = std::getenv("ASAN_OPTIONS")) sanitizer_options = std::string(own) + ":" + sanitizer_options;
    ChildProcess::Options options;
    options.arguments = {VELMORA_EXECUTABLE};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.folder = folder;
    options.environment = {"LD_PRELOAD=" VELMORA_HOLD_SAVE_LIBRARY, "VELMORA_HOLD_SAVE_OF=" + held,
                           "ASAN_OPTIONS=" + sanitizer_options};
    return options;
}

}  // namespace velmora::testing

// libFuzzer harness of the case_file_reader target (fuzz/targets.hpp).

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velmora::fuzz::run_guarded(velmora::fuzz::case_file_reader, data, size);
}

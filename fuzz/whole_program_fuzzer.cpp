// libFuzzer harness of the whole_program target (fuzz/targets.hpp).

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velmora::fuzz::run_guarded(velmora::fuzz::whole_program, data, size);
}

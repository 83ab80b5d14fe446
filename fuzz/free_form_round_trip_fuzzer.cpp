// libFuzzer harness of the free_form_round_trip target (fuzz/targets.hpp).

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velmora::fuzz::run_guarded(velmora::fuzz::free_form_round_trip, data, size);
}

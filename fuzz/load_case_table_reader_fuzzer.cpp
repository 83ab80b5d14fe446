// libFuzzer harness of the load_case_table_reader target (fuzz/targets.hpp).

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velmora::fuzz::run_guarded(velmora::fuzz::load_case_table_reader, data, size);
}

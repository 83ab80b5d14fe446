#pragma once

#include "parallel/work_pool.hpp"
#include "text/console.hpp"

#include <filesystem>

namespace velmora::app {

// The whole run: banner, dialogue, laminate stiffness, the chosen analysis
// with its console summary and result file, and the pause. Data and result
// files live in `folder`. Returns the exit status: 0 after every normal
// ending (a residual failure included), otherwise the status of the error
// that ended the run (1 when the input failed, the laminate stiffness could
// not be inverted or a result file could not be written), whose message is
// then the last line on standard error. The envelopes are shared out over the
// threads of `pool`, started before the run.
int run_program(text::Console& console, const std::filesystem::path& folder, parallel::WorkPool& pool);

// The same with a pool of its own, one thread per processor.
int run_program(text::Console& console, const std::filesystem::path& folder);

}  // namespace velmora::app

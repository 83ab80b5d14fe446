#pragma once

#include "text/console.hpp"

#include <filesystem>
#include <ostream>

namespace velmora {

void print_banner(std::ostream& out);

// The whole run: banner, dialogue, stiffness, the chosen analysis, and the
// pause. Data and result files live in `folder`. Returns the exit status:
// 0 after every normal ending, 1 when the input failed, the laminate
// stiffness could not be inverted or a result file could not be written.
int run_program(text::Console& console, const std::filesystem::path& folder);

}  // namespace velmora

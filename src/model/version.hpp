#pragma once

#include <string_view>

namespace velmora::model {

// The program's version, set by the build from the project's version.
inline constexpr std::string_view PROGRAM_VERSION = VELMORA_VERSION;

}  // namespace velmora::model

#pragma once

#include "model/error.hpp"

#include <ostream>
#include <string_view>

namespace velmora::app {

// The exit status of a run that an error of `kind` ends: 2 for input that a
// command line named and that cannot be used, 1 for every other.
int exit_status(model::ErrorKind kind);

// Writes the error as one line on `err`, with the name of the program that
// met it: "velmora: <message>". Returns the exit status.
int report_error(std::ostream& err, std::string_view program, const model::Error& error);

}  // namespace velmora::app

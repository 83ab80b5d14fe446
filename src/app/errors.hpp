#pragma once

#include "model/error.hpp"

#include <filesystem>
#include <ostream>
#include <string_view>

namespace velmora::app {

// The exit status of a run that an error of `kind` ends: 2 for input that a
// command line named and that cannot be used, 1 for every other.
int exit_status(model::ErrorKind kind);

// Writes the error as one line on `err`, with the name of the program that
// met it: "velmora: <message>". The names and file names a message quotes
// may hold any bytes; it is printed as unicode::printable gives it, so that
// it stays one line and cannot move the terminal's cursor. Returns the exit
// status.
int report_error(std::ostream& err, std::string_view program, const model::Error& error);

// Writes the one line of a run that finds its folder locked by another run
// (files::FolderLock): "velmora: another run is using the folder DIR", the
// folder named in full so that it is clear which one. Returns the exit
// status, 1.
int report_folder_in_use(std::ostream& err, std::string_view program, const std::filesystem::path& folder);

}  // namespace velmora::app

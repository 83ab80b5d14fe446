#pragma once

#include "app/analyse.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::app {

// What the command line asks for: the dialogue, reading and writing its files
// in `folder`; the analysis of a case file (`analyse`); or an immediate exit
// with `exit_status` once the help text, the version or an error has been
// printed.
struct CommandLine {
    std::optional<std::filesystem::path> folder;
    int exit_status = 0;
    std::optional<AnalyseRequest> analyse;
};

// Exit status of a command line that cannot be used: an unknown option, a
// missing or surplus argument, a folder that does not exist.
inline constexpr int USAGE_ERROR = 2;

// One option of a help text: "  OPTION" in a column of 25 characters, then
// `text` in words wrapped within 92 columns, the lines after the first
// indented to the same column.
std::string option_help(std::string_view option, std::string_view text);

// Reads the arguments that follow the program name. `--help` and `--version`
// print to `out`; errors print to `err`, each starting "velmora: ".
CommandLine parse_command_line(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The same, straight from main's parameters (argv[0] is skipped).
CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace velmora::app

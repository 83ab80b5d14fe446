#include "app/command_line.hpp"

#include "model/version.hpp"

#include <CLI/CLI.hpp>

#include <ostream>
#include <system_error>

namespace velmora::app {

namespace {

constexpr const char* PROGRAM = "velmora";
constexpr const char* USAGE = "Usage: velmora [--help] [--version] [-C DIR | --directory DIR]\n";

constexpr const char* DESCRIPTION =
    "Predicts the first-ply failure of a fibre-composite laminate. The program asks its questions\n"
    "on standard output and reads the answers, one per line, from standard input (a terminal or a\n"
    "pipe). The data files PROPERTY, FSTRS.DAT and LAMINATE are read and written, and the result\n"
    "files written, in the current folder unless -C names another.\n";

constexpr const char* OPTIONS =
    "\n"
    "Options:\n"
    "  -h, --help             print this text and exit\n"
    "      --version          print the version and exit\n"
    "  -C, --directory DIR    read and write the data and result files in DIR\n";

// The folder named by -C must exist before the dialogue starts: otherwise
// the failure would only show when the first file is opened.
std::optional<std::string> folder_problem(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found) return "no such folder: " + folder.string();
    if (error) return "cannot use folder " + folder.string() + ": " + error.message();
    if (!std::filesystem::is_directory(status)) return "not a folder: " + folder.string();
    return std::nullopt;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CLI::App parser{"", PROGRAM};
    // Help and version are handled here rather than through the parser's own
    // flags, so their text and exit status stay under this program's control.
    parser.set_help_flag();
    bool help = false;
    bool version = false;
    std::string folder = ".";
    parser.add_flag("-h,--help", help);
    parser.add_flag("--version", version);
    parser.add_option("-C,--directory", folder)->type_name("DIR");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        parser.parse(reversed);
    } catch (const CLI::ParseError& error) {
        err << PROGRAM << ": " << error.what() << '\n' << USAGE << "Run 'velmora --help' for more information.\n";
        return {std::nullopt, USAGE_ERROR};
    }

    if (help) {
        out << USAGE << '\n' << DESCRIPTION << OPTIONS;
        return {std::nullopt, 0};
    }
    if (version) {
        out << PROGRAM << ' ' << model::PROGRAM_VERSION << '\n';
        return {std::nullopt, 0};
    }
    if (const auto problem = folder_problem(folder)) {
        err << PROGRAM << ": " << *problem << '\n';
        return {std::nullopt, USAGE_ERROR};
    }
    return {std::filesystem::path(folder), 0};
}

CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse_command_line(arguments, out, err);
}

}  // namespace velmora::app

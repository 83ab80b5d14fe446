/*
 * Turns the program's arguments into a CommandLine: the dialogue in a folder, an analyse request,
 * or an exit status once help, the version or a usage error has been printed. parse_command_line
 * builds a CLI11 parser with a top-level -C option and an analyse subcommand. After parsing it
 * settles the outcome in a fixed order: help, then version, then analyse, and only then the -C
 * folder check of the dialogue. option_help formats the --criterion line of the help text, because
 * its list of names comes from the criteria table at run time.
 */
#include "app/command_line.hpp"

#include "criteria/criteria_table.hpp"
#include "model/version.hpp"

#include <CLI/CLI.hpp>

#include <ostream>
#include <system_error>

namespace velmora::app {

namespace {

constexpr const char* PROGRAM = "velmora";
constexpr const char* USAGE =
    "Usage: velmora [--help] [--version] [-C DIR | --directory DIR]\n"
    "       velmora analyse CASE.toml [-o DIR] [--criterion NAME]...\n";

constexpr const char* DESCRIPTION =
    "Predicts the first-ply failure of a fiber-composite laminate. Without a command the program\n"
    "asks its questions on standard output and reads the answers, one per line, from\n"
    "standard input (a terminal or a pipe). The data files PROPERTY, FSTRS.DAT and LAMINATE are\n"
    "read and written, and the result files written, in the current folder unless -C names another.\n"
    "\n"
    "'velmora analyse CASE.toml' checks the laminates of a case file against its load cases under\n"
    "every criterion it names, without questions: reserve factors and margins of safety on the\n"
    "console and in CASE.results.csv and CASE.results.json. Load cases followed to the last ply\n"
    "add CASE.events.csv and load-strain pictures in CASE.pictures/; the first-ply envelopes of\n"
    "every criterion add CASE.first-ply-envelopes.csv, a last-ply envelope\n"
    "CASE.last-ply-envelope.csv, and their pictures there.\n";

// The --criterion line is not here: parse_command_line adds it after this text through
// option_help.
constexpr const char* OPTIONS =
    "\n"
    "Options:\n"
    "  -h, --help             print this text and exit\n"
    "      --version          print the version and exit\n"
    "  -C, --directory DIR    read and write the data and result files in DIR\n"
    "\n"
    "Options of analyse:\n"
    "  -o, --output DIR       write the result files in DIR, made if it does not exist (default: the\n"
    "                         current folder)\n"
    "'analyze' is the same command as 'analyse'.\n";

// The folder named by -C must exist before the dialogue starts: otherwise
// the failure would only show when the first file is opened.
std::optional<std::string> folder_problem(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // Not-found is tested before the error code so that a missing folder gets its own message
    // rather than the system's text.
    if (status.type() == std::filesystem::file_type::not_found) return "no such folder: " + folder.string();
    if (error) return "cannot use folder " + folder.string() + ": " + error.message();
    if (!std::filesystem::is_directory(status)) return "not a folder: " + folder.string();
    return std::nullopt;
}

}  // namespace

std::string option_help(std::string_view option, std::string_view text) {
    constexpr std::size_t COLUMN = 25;
    constexpr std::size_t WIDTH = 92;
    std::string help = "  " + std::string(option);
    // Pads the indented option out to column 25; an option that already reaches column 24 gets a
    // single blank instead. Example: "  --criterion NAME" is 18 characters, so 7 blanks bring it
    // to 25.
    help.append(help.size() < COLUMN - 1 ? COLUMN - help.size() : 1, ' ');
    std::size_t line_start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        const std::string_view word = text.substr(at, blank == std::string_view::npos ? blank : blank - at);
        // True only when nothing has been written on the current line past the column, so the
        // first word of each line gets no leading blank.
        const bool first_word = help.size() - line_start == COLUMN;
        // A word that would pass column 92, counting its blank, starts a new line indented to
        // column 25. A single word wider than the 67 remaining columns is still placed whole and
        // runs past it.
        if (!first_word && help.size() - line_start + 1 + word.size() > WIDTH) {
            help += '\n';
            line_start = help.size();
            help.append(COLUMN, ' ');
        } else if (!first_word) {
            help += ' ';
        }
        help += word;
        at = blank == std::string_view::npos ? text.size() : blank + 1;
    }
    return help + '\n';
}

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
    CLI::Option* folder_option = parser.add_option("-C,--directory", folder)->type_name("DIR");

    CLI::App* analyse = parser.add_subcommand("analyse", "analyse a case file");
    analyse->alias("analyze");
    analyse->set_help_flag();
    bool analyse_help = false;
    std::string case_file;
    std::string output = ".";
    std::vector<std::string> criteria;
    analyse->add_flag("-h,--help", analyse_help);
    analyse->add_option("case", case_file)->type_name("CASE.toml");
    analyse->add_option("-o,--output", output)->type_name("DIR");
    analyse->add_option("--criterion", criteria)->type_name("NAME");

    // CLI11's vector form of parse consumes arguments from the back of the vector, so the
    // arguments are handed over last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    auto usage_error = [&](const std::string& message) {
        err << PROGRAM << ": " << message << '\n' << USAGE << "Run 'velmora --help' for more information.\n";
        return CommandLine{std::nullopt, USAGE_ERROR, std::nullopt};
    };
    try {
        parser.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return usage_error(error.what());
    }

    // Help is settled before version and before any check of analyse, so `velmora analyse --help`
    // succeeds without a case file; both help flags print the same full text.
    if (help || analyse_help) {
        out << USAGE << '\n'
            << DESCRIPTION << OPTIONS
            << option_help("--criterion NAME", "analyse with this criterion only (repeatable): " +
                                                   criteria::criterion_options() +
                                                   " (default: those the case file names, or maximum stress, "
                                                   "Tsai-Hill and Tsai-Wu)");
        return {std::nullopt, 0, std::nullopt};
    }
    if (version) {
        out << PROGRAM << ' ' << model::PROGRAM_VERSION << '\n';
        return {std::nullopt, 0, std::nullopt};
    }
    if (analyse->parsed()) {
        // -C is refused whenever it was given at all, even as ".", since count looks at its
        // presence rather than its value.
        if (folder_option->count() > 0) return usage_error("-C is for the dialogue; analyse writes to the folder of -o");
        if (case_file.empty()) return usage_error("analyse needs a case file");
        AnalyseRequest request{case_file, output, {}};
        // The names keep the order and repeats they were given in; run_analyse later keeps only
        // the criteria it finds here, in the criteria table's order.
        for (const std::string& name : criteria) {
            const std::optional<model::FailureCriterion> criterion = criteria::criterion_named(name);
            if (!criterion) return usage_error("unknown criterion " + name + "; the criteria are " + criteria::criterion_options());
            request.criteria.push_back(*criterion);
        }
        return {std::nullopt, 0, request};
    }
    // The -C folder is checked only on the dialogue path, after help, version and analyse have
    // returned.
    if (const auto problem = folder_problem(folder)) {
        err << PROGRAM << ": " << *problem << '\n';
        return {std::nullopt, USAGE_ERROR, std::nullopt};
    }
    return {std::filesystem::path(folder), 0, std::nullopt};
}

CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse_command_line(arguments, out, err);
}

}  // namespace velmora::app

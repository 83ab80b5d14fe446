/*
 * Parses the arguments of velmora-plot into a PlotRequest of labelled envelope tables, an output
 * picture and an optional criterion and title, or into an exit status once help, the version or a
 * usage error has been printed. CLI11 collects files and labels into separate vectors, and the
 * parse order then pairs each label with the file after it.
 */
#include "app/plot_command_line.hpp"

#include "app/command_line.hpp"

#include "criteria/criteria_table.hpp"

#include <CLI/CLI.hpp>

#include <ostream>

namespace velmora::app {

namespace {

constexpr const char* PROGRAM = "velmora-plot";
constexpr const char* USAGE =
    "Usage: velmora-plot [--label NAME] FILE.csv ... -o OUT.svg [--criterion NAME] [--title TEXT]\n";

constexpr const char* DESCRIPTION =
    "Draws the failure envelopes of several velmora runs on one plot, one colour per run. Each\n"
    "FILE.csv is the Envelop.csv of a run in mode 2; all must show the same two resultants.\n";

constexpr const char* OPTIONS =
    "\n"
    "Options:\n"
    "  --label NAME           the legend name of the file that follows (default: the folder\n"
    "                         of an Envelop.csv, or the path as given)\n"
    "  -o, --output OUT.svg   the picture to write\n";

constexpr const char* MORE_OPTIONS =
    "  --title TEXT           the heading of the picture\n"
    "  -h, --help             print this text and exit\n"
    "      --version          print the version and exit\n";

// Every usage error exits with status 2 and no request.
PlotCommandLine usage_error(std::ostream& err, const std::string& message) {
    err << PROGRAM << ": " << message << '\n' << USAGE << "Run 'velmora-plot --help' for more information.\n";
    return {std::nullopt, 2};
}

}  // namespace

PlotCommandLine parse_plot_command_line(const std::vector<std::string>& arguments, std::ostream& out,
                                        std::ostream& err) {
    CLI::App parser{"", PROGRAM};
    parser.set_help_flag();
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
    std::vector<std::string> labels;
    std::string output;
    std::string criterion;
    std::string title;
    parser.add_flag("-h,--help", help);
    parser.add_flag("--version", version);
    CLI::Option* file_option = parser.add_option("files", files)->type_name("FILE.csv");
    // One value per --label: the file after it is a file, not a second name.
    CLI::Option* label_option = parser.add_option("--label", labels)->type_name("NAME")->allow_extra_args(false);
    CLI::Option* output_option = parser.add_option("-o,--output", output)->type_name("OUT.svg");
    CLI::Option* criterion_option = parser.add_option("--criterion", criterion)->type_name("NAME");
    CLI::Option* title_option = parser.add_option("--title", title)->type_name("TEXT");

    // Reversed because CLI11's vector parse takes arguments from the back.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        parser.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return usage_error(err, error.what());
    }
    if (help) {
        // --criterion is printed between OPTIONS and MORE_OPTIONS so that it follows -o in the
        // option list; its names come from the criteria table.
        out << USAGE << '\n'
            << DESCRIPTION << OPTIONS
            << option_help("--criterion NAME", "draw this criterion of every run, which every table must hold: " +
                                                   criteria::criterion_options() +
                                                   " (default: each run's chosen criterion)")
            << MORE_OPTIONS;
        return {std::nullopt, 0};
    }
    if (version) {
        out << PROGRAM << ' ' << VELMORA_VERSION << '\n';
        return {std::nullopt, 0};
    }
    if (files.empty()) return usage_error(err, "no envelope table (FILE.csv) to draw");
    // An -o given with an empty value counts as missing.
    if (output_option->count() == 0 || output.empty())
        return usage_error(err, "no picture to write: -o OUT.svg is missing");
    if (output_option->count() > 1) return usage_error(err, "-o names more than one picture");

    PlotRequest request;
    request.output = output;
    // -o, --criterion and --title may each appear at most once. Without --criterion,
    // request.criterion is left unset, which the help text describes as each run's chosen
    // criterion.
    if (criterion_option->count() > 1) return usage_error(err, "--criterion is given more than once");
    if (criterion_option->count() == 1) {
        request.criterion = criteria::criterion_named(criterion);
        if (!request.criterion)
            return usage_error(err, "no criterion is called \"" + criterion + "\"; use " +
                                        criteria::criterion_options());
    }
    if (title_option->count() > 1) return usage_error(err, "--title is given more than once");
    if (title_option->count() == 1) request.title = title;

    // Each label goes with the file that follows it on the command line.
    std::size_t next_file = 0;
    std::size_t next_label = 0;
    std::optional<std::string> pending;
    // parse_order lists one entry per occurrence in command-line order, and labels and files fill
    // their vectors in that same order, so the two counters walk them in step. Example: `--label A
    // x.csv y.csv --label B z.csv` gives x.csv with A, y.csv with no label and z.csv with B.
    for (const CLI::Option* option : parser.parse_order()) {
        if (option == label_option) {
            // Two labels in a row, as in `--label A --label B x.csv`, leave A without a file.
            if (pending) return usage_error(err, "--label " + *pending + " is not followed by a file");
            pending = labels.at(next_label++);
        } else if (option == file_option) {
            request.inputs.push_back({files.at(next_file++), pending});
            pending.reset();
        }
    }
    // A label at the end of the line has no file after it.
    if (pending) return usage_error(err, "--label " + *pending + " is not followed by a file");
    return {request, 0};
}

}  // namespace velmora::app

/*
 * Draws several envelope tables on one SVG plot. run_plot checks each input against the output
 * path, reads it through read_table, turns it to the first table's order of resultants, checks
 * that it holds any criterion asked for, and names it with label_of. The labelled tables then
 * become one figure, written as a result file. Every refusal is a model::Error, caught once and
 * turned into one message and an exit status by report_error.
 */
#include "app/plot_sequence.hpp"

#include "app/errors.hpp"
#include "criteria/criteria_table.hpp"
#include "files/input_file.hpp"
#include "model/error.hpp"
#include "drawing/svg_figure.hpp"
#include "report/envelope_pictures.hpp"
#include "report/envelope_table.hpp"
#include "report/result_file.hpp"

#include <system_error>

namespace velmora::app {

namespace {

constexpr std::string_view PROGRAM = "velmora-plot";

// A table that cannot be used; the message names the file.
class BadInput : public model::Error {
public:
    explicit BadInput(const std::string& message) : model::Error(model::ErrorKind::unusable_input, message) {}
};

// Asked with an error code, so it never throws; only a path that does not exist is refused here,
// and every other case is left to the attempt to open it.
report::EnvelopeTable read_table(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) throw BadInput(path.string() + ": no such file");
    files::InputFile file(path);
    if (!file.is_open()) {
        // When the file exists but did not open, its status picks the message: a regular file is
        // called unreadable, anything else (a folder, say) is not a regular file.
        const bool regular = std::filesystem::is_regular_file(status);
        throw BadInput(path.string() + (regular ? ": cannot be opened for reading" : ": not a regular file"));
    }
    try {
        return report::read_envelope_table(file.stream());
    } catch (const report::TableError& table_error) {
        throw BadInput(path.string() + ": not an envelope table written by velmora (" + table_error.what() + ")");
    }
}

std::string plane_of(const model::ResultantPair& resultants) {
    return std::string(model::RESULTANT_NAMES[resultants.first]) + " and " +
           std::string(model::RESULTANT_NAMES[resultants.second]);
}

// The titles of the criteria a table holds: "Maximum stress, Tsai-Hill and Tsai-Wu".
std::string criteria_held(const report::EnvelopeTable& table) {
    std::string words;
    for (std::size_t c = 0; c < table.criteria.size(); ++c) {
        // Commas separate the titles and " and " comes before the last: three criteria give "A, B
        // and C", one gives its title alone, none gives an empty text.
        if (c > 0) words += c + 1 == table.criteria.size() ? " and " : ", ";
        words += criteria::row_of(table.criteria[c].criterion).title;
    }
    return words;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // Any error, for example from a path that does not exist yet, counts as different files, so a
    // new output never stops a run.
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

std::string label_of(const PlotInput& input) {
    if (input.label) return *input.label;
    // Runs write fixed names, so the folder of a run names it best.
    if (input.path.filename() == report::ENVELOPE_TABLE_FILE_NAME && input.path.has_parent_path())
        return input.path.parent_path().string();
    // Any other file, or an "Envelop.csv" with no folder in its path, is named by its path as
    // given: runs/a/Envelop.csv gives runs/a, a bare Envelop.csv gives Envelop.csv.
    return input.path.string();
}

int run_plot(const PlotRequest& request, std::ostream& err) {
    try {
        std::vector<report::LabelledTable> tables;
        for (const PlotInput& input : request.inputs) {
            // Checked before the input is read, so the picture can never be written over a table
            // it is drawn from.
            if (same_file(input.path, request.output))
                throw BadInput("the picture " + request.output.string() + " would replace its own input");
            report::EnvelopeTable table = read_table(input.path);
            if (!tables.empty()) {
                const model::ResultantPair& wanted = tables.front().table.resultants;
                const model::ResultantPair& found = table.resultants;
                const bool same = found.first == wanted.first && found.second == wanted.second;
                const bool exchanged = found.first == wanted.second && found.second == wanted.first;
                if (!same && !exchanged)
                    throw BadInput(input.path.string() + " holds envelopes of " + plane_of(found) + ", " +
                                   request.inputs.front().path.string() + " of " + plane_of(wanted) +
                                   ": envelopes of other resultants cannot share one plot");
                // The first table fixes the plane; a later one with its resultants exchanged (Nyy,
                // Nxx against Nxx, Nyy) is turned to that order, so every curve shares the axes.
                table = report::oriented(std::move(table), wanted);
            }
            if (request.criterion && table.of(*request.criterion) == nullptr)
                throw BadInput(input.path.string() + " holds no envelope of " +
                               std::string(criteria::row_of(*request.criterion).title) + "; it holds " +
                               criteria_held(table));
            tables.push_back({label_of(input), std::move(table)});
        }
        const drawing::Figure figure = report::comparison_figure(tables, request.criterion, request.title);
        report::write_result_file(request.output, [&](std::ostream& out) { drawing::write_svg(out, figure); });
    } catch (const model::Error& error) {
        return report_error(err, PROGRAM, error);
    }
    return 0;
}

}  // namespace velmora::app

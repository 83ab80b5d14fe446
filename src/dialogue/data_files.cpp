#include "dialogue/data_files.hpp"

#include "files/file_replacement.hpp"
#include "files/input_file.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "text/free_form.hpp"
#include "text/input_failure.hpp"
#include "text/layout.hpp"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace velmora::input {

namespace {

using text::Nulls;
using text::ReadOutcome;

[[noreturn]] void fail_in_file(const std::filesystem::path& file, std::string_view what, int number,
                               ReadOutcome outcome) {
    std::string name = file.string() + " (" + std::string(what);
    if (number != 0) {
        name += ' ';
        name += std::to_string(number);
    }
    name += ")";
    throw text::InputFailure{name, outcome, text::InputFailure::Source::data_file};
}

bool positive_and_finite(float value) { return std::isfinite(value) && value > 0.0f; }

bool valid_strengths(const model::Strengths& s) {
    return positive_and_finite(s.sig11_plus) && positive_and_finite(s.sig11_minus) &&
           positive_and_finite(s.sig22_plus) && positive_and_finite(s.sig22_minus) && positive_and_finite(s.sig12);
}

// Replaces a data file with the records `write_records` produces, never
// leaving it half written. A failure is the warning's words: the dialogue
// goes on, the answers are still good for this run. The words say what is
// left at the file's name: the earlier file, untouched, or nothing at all
// (the file never existed, or its folder was removed during the run).
std::optional<std::string> save_data_file(const std::filesystem::path& file,
                                          const std::function<void(std::ostream& out)>& write_records) {
    const std::optional<files::ReplaceFailure> failure = files::replace_file(file, write_records, files::Durability::flushed_unless_unchanged);
    if (!failure) return std::nullopt;
    std::error_code error;
    const bool something_there = std::filesystem::symlink_status(file, error).type() !=
                                 std::filesystem::file_type::not_found;
    return file.string() + " could not be saved (" + failure->reason + "); " +
           (something_there ? "it keeps its previous content" : "no earlier version of it exists");
}

// A data file opened for reading, past a UTF-8 byte-order mark an editor may
// have put at its start.
std::istream& data_stream(files::InputFile& file) {
    std::istream& in = file.stream();
    text::skip_byte_order_mark(in);
    return in;
}

// The symmetry answer as a data file keeps it: any printable character as it
// was typed or read (only Y and y mean symmetric), anything else, which could
// not be read back as the same answer, as N.
char storable_symmetry_answer(char answer) {
    const auto code = static_cast<unsigned char>(answer);
    return code >= 0x20 && code <= 0x7E ? answer : 'N';
}

}  // namespace

FileContent load_property_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder) {
    files::InputFile file(data_folder / PROPERTY_FILE);
    if (!file.is_open()) return FileContent::absent;
    std::istream& in = data_stream(file);

    // The count alone on the first line; a count the case cannot hold makes
    // the file as good as absent. The count stays as read even then: a slash
    // typed at the keyboard's count question keeps it. Every value must be
    // there: an empty field makes the file absent like a missing value.
    int count = 0;
    if (text::read_free_form(in, {count}, Nulls::refused) != ReadOutcome::success) return FileContent::absent;
    analysis.material_count = count;
    if (count < 1 || count > model::MAX_MATERIALS) return FileContent::absent;

    for (int i = 1; i <= count; ++i) {
        model::Material& m = analysis.materials[i];
        const ReadOutcome outcome = text::read_free_form(
            in, {m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22, m.thickness},
            Nulls::refused);
        if (outcome != ReadOutcome::success) return FileContent::absent;
    }
    return FileContent::readable;
}

std::optional<std::string> save_property_file(const model::AnalysisCase& analysis,
                                          const std::filesystem::path& data_folder) {
    return save_data_file(data_folder / PROPERTY_FILE, [&](std::ostream& out) {
        text::write_free_form(out, {analysis.material_count});
        for (int i = 1; i <= analysis.material_count; ++i) {
            const model::Material& m = analysis.materials[i];
            text::write_free_form(out, {m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22,
                                        m.thickness});
        }
    });
}

FileContent load_strength_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder) {
    const std::filesystem::path file = data_folder / STRENGTH_FILE;
    files::InputFile input(file);
    if (!input.is_open()) return FileContent::absent;
    std::istream& in = data_stream(input);

    // Materials are known by position only: the count is the one check.
    int count = 0;
    if (text::read_free_form(in, {count}, Nulls::refused) != ReadOutcome::success) return FileContent::absent;
    if (count != analysis.material_count) return FileContent::incompatible;

    const model::StrengthTable before = analysis.strengths;
    for (int i = 1; i <= count; ++i) {
        model::Strengths& s = analysis.strengths[i];
        const ReadOutcome outcome = text::read_free_form(
            in, {s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12}, Nulls::refused);
        if (outcome != ReadOutcome::success) fail_in_file(file, "STRENGTHS OF MATERIAL", i, outcome);
    }
    // A strength is a positive magnitude, as the keyboard insists; a file with
    // any other value is no more use than one that cannot be read, and leaves
    // the strengths as they were.
    for (int i = 1; i <= count; ++i) {
        if (!valid_strengths(analysis.strengths[i])) {
            analysis.strengths = before;
            return FileContent::absent;
        }
    }
    return FileContent::readable;
}

std::optional<std::string> save_strength_file(const model::AnalysisCase& analysis,
                                          const std::filesystem::path& data_folder) {
    return save_data_file(data_folder / STRENGTH_FILE, [&](std::ostream& out) {
        text::write_free_form(out, {analysis.material_count});
        for (int i = 1; i <= analysis.material_count; ++i) {
            const model::Strengths& s = analysis.strengths[i];
            text::write_free_form(out, {s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12});
        }
    });
}

FileContent load_laminate_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder) {
    const std::filesystem::path file = data_folder / LAMINATE_FILE;
    files::InputFile input(file);
    if (!input.is_open()) return FileContent::absent;
    std::istream& in = data_stream(input);

    // Only the first character of the first line counts, whatever it is.
    char symmetric = ' ';
    if (text::read_answer_character(in, symmetric) != ReadOutcome::success) return FileContent::absent;
    analysis.layup.symmetric_answer = symmetric;

    int count = 0;
    const ReadOutcome counted = text::read_free_form(in, {count}, Nulls::refused);
    if (counted != ReadOutcome::success) fail_in_file(file, "NUMBER OF PLIES", 0, counted);
    // Held as read even when the file proves incompatible, as the keyboard's
    // count questions keep it on a slash.
    analysis.layup.ply_count = count;
    if (count < 1 || count > model::MAX_PLIES) return FileContent::incompatible;

    // The file holds the whole laminate, mirrored half included: no mirroring.
    for (int p = 1; p <= count; ++p) {
        model::Ply& ply = analysis.layup.plies[p];
        const ReadOutcome outcome = text::read_free_form(in, {ply.material, ply.angle_degrees}, Nulls::refused);
        if (outcome != ReadOutcome::success) fail_in_file(file, "PLY", p, outcome);
        ply.angle_radians = model::degrees_to_radians(ply.angle_degrees);
    }
    for (int p = 1; p <= count; ++p)
        if (analysis.layup.plies[p].material < 1 || analysis.layup.plies[p].material > analysis.material_count)
            return FileContent::incompatible;
    return FileContent::readable;
}

std::optional<std::string> save_laminate_file(const model::AnalysisCase& analysis,
                                              const std::filesystem::path& data_folder) {
    return save_data_file(data_folder / LAMINATE_FILE, [&](std::ostream& out) {
        const char symmetric = storable_symmetry_answer(analysis.layup.symmetric_answer);
        text::write_layout(out, text::RecordEnd::file, "(A1)", std::string_view(&symmetric, 1));
        text::write_free_form(out, {analysis.layup.ply_count});
        for (int p = 1; p <= analysis.layup.ply_count; ++p)
            text::write_free_form(out, {analysis.layup.plies[p].material, analysis.layup.plies[p].angle_degrees});
    });
}

}  // namespace velmora::input

#include "input/data_files.hpp"

#include "input/dialogue_steps.hpp"
#include "text/free_form.hpp"
#include "text/input_failure.hpp"
#include "text/layout.hpp"

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

namespace velmora::input {

namespace {

using text::ReadOutcome;

// Opens a data file for reading. A file that does not exist is created empty
// first and stays so until its block is saved; one that cannot be opened, or
// created, reads as absent.
bool open_for_reading(const std::filesystem::path& file, std::ifstream& in) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) std::ofstream create(file, std::ios::binary);
    in.open(file, std::ios::binary);
    return in.is_open();
}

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

std::string errno_reason(int error) {
    if (error == 0) return "the file could not be written";
    return std::error_code(error, std::generic_category()).message();
}

// Replaces a data file with the records `write_records` produces. They are
// written to a new file beside it that is then renamed over the old one, so a
// failed save (full disk, read-only folder) leaves the old content whole. A
// failure is reported on `warnings` and the dialogue goes on: the answers are
// still good for this run.
template <typename WriteRecords>
void replace_file(const std::filesystem::path& file, std::ostream& warnings, WriteRecords write_records) {
    std::filesystem::path fresh = file;
    fresh += ".new";

    std::string reason;
    bool created = false;
    {
        errno = 0;
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        created = out.is_open();
        if (created) {
            write_records(out);
            out.close();  // flushes: a full disk shows here
        }
        const int error = errno;
        if (!out.fail()) {
            std::error_code renamed;
            std::filesystem::rename(fresh, file, renamed);
            if (!renamed) return;
            reason = renamed.message();
        } else {
            reason = errno_reason(error);
        }
    }
    // Only what this save wrote is taken away, never something else in its way.
    if (created) {
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
    }
    warnings << "velmora: warning: " << file.string() << " could not be saved (" << reason
             << "); it keeps its previous content\n";
}

}  // namespace

FileContent load_property_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder) {
    std::ifstream in;
    if (!open_for_reading(data_folder / PROPERTY_FILE, in)) return FileContent::absent;

    // The count alone on the first line; a count the case cannot hold makes
    // the file as good as absent. The count stays as read even then: a slash
    // typed at the keyboard's count question keeps it.
    int count = 0;
    if (text::read_free_form(in, {count}) != ReadOutcome::success) return FileContent::absent;
    analysis.material_count = count;
    if (count < 1 || count > model::MAX_MATERIALS) return FileContent::absent;

    for (int i = 1; i <= count; ++i) {
        model::Material& m = analysis.materials[i];
        const ReadOutcome outcome = text::read_free_form(
            in, {m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22, m.thickness});
        if (outcome != ReadOutcome::success) return FileContent::absent;
    }
    return FileContent::readable;
}

void save_property_file(const model::AnalysisCase& analysis, const std::filesystem::path& data_folder,
                        std::ostream& warnings) {
    replace_file(data_folder / PROPERTY_FILE, warnings, [&](std::ostream& out) {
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
    std::ifstream in;
    if (!open_for_reading(file, in)) return FileContent::absent;

    // Materials are known by position only: the count is the one check.
    int count = 0;
    if (text::read_free_form(in, {count}) != ReadOutcome::success) return FileContent::absent;
    if (count != analysis.material_count) return FileContent::incompatible;

    for (int i = 1; i <= count; ++i) {
        model::Strengths& s = analysis.strengths[i];
        const ReadOutcome outcome =
            text::read_free_form(in, {s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12});
        if (outcome != ReadOutcome::success) fail_in_file(file, "STRENGTHS OF MATERIAL", i, outcome);
    }
    return FileContent::readable;
}

void save_strength_file(const model::AnalysisCase& analysis, const std::filesystem::path& data_folder,
                        std::ostream& warnings) {
    replace_file(data_folder / STRENGTH_FILE, warnings, [&](std::ostream& out) {
        text::write_free_form(out, {analysis.material_count});
        for (int i = 1; i <= analysis.material_count; ++i) {
            const model::Strengths& s = analysis.strengths[i];
            text::write_free_form(out, {s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12});
        }
    });
}

FileContent load_laminate_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder) {
    const std::filesystem::path file = data_folder / LAMINATE_FILE;
    std::ifstream in;
    if (!open_for_reading(file, in)) return FileContent::absent;

    // Only the first character of the first line counts, whatever it is.
    char symmetric = ' ';
    if (text::read_answer_character(in, symmetric) != ReadOutcome::success) return FileContent::absent;
    analysis.layup.symmetric_answer = symmetric;

    int count = 0;
    const ReadOutcome counted = text::read_free_form(in, {count});
    if (counted != ReadOutcome::success) fail_in_file(file, "NUMBER OF PLIES", 0, counted);
    // Held as read even when the file proves incompatible, as the keyboard's
    // count questions keep it on a slash.
    analysis.layup.ply_count = count;
    if (count < 1 || count > model::MAX_PLIES) return FileContent::incompatible;

    // The file holds the whole laminate, mirrored half included: no mirroring.
    for (int p = 1; p <= count; ++p) {
        model::Ply& ply = analysis.layup.plies[p];
        const ReadOutcome outcome = text::read_free_form(in, {ply.material, ply.angle_degrees});
        if (outcome != ReadOutcome::success) fail_in_file(file, "PLY", p, outcome);
        ply.angle_radians = model::degrees_to_radians(ply.angle_degrees);
    }
    for (int p = 1; p <= count; ++p)
        if (analysis.layup.plies[p].material < 1 || analysis.layup.plies[p].material > analysis.material_count)
            return FileContent::incompatible;
    return FileContent::readable;
}

void save_laminate_file(const model::AnalysisCase& analysis, const std::filesystem::path& data_folder,
                        std::ostream& warnings) {
    replace_file(data_folder / LAMINATE_FILE, warnings, [&](std::ostream& out) {
        text::write_layout(out, text::RecordEnd::file, "(A1)",
                           {std::string_view(&analysis.layup.symmetric_answer, 1)});
        text::write_free_form(out, {analysis.layup.ply_count});
        for (int p = 1; p <= analysis.layup.ply_count; ++p)
            text::write_free_form(out, {analysis.layup.plies[p].material, analysis.layup.plies[p].angle_degrees});
    });
}

}  // namespace velmora::input

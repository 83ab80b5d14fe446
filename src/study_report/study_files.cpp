/*
 * Plans and writes the output files of a study run so that, afterwards, the files named after the
 * case file describe this run alone. plan_study_files inspects the output folder and lists the
 * tables to write, the pictures to draw, and the leftovers of an earlier run to remove.
 * first_input_clash checks that plan against the run's inputs before anything is written.
 * write_study_files runs the analysis while it streams the result tables, then writes the files
 * that need the whole study and the pictures. All of them go through one files::ResultSet whose
 * commit puts them in place.
 */
#include "study_report/study_files.hpp"

#include "files/result_set.hpp"
#include "report/result_file.hpp"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace velmora::report {

namespace {

namespace fs = std::filesystem;

// A regular file or a link at `path`, seen without following a link: what a
// clean-up removes.
bool removable(const fs::path& path) {
    // lstat judges the entry itself, so a link counts even when it leads nowhere. A missing path
    // is never removable.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode));
}

bool is_link(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The same device and inode means the same file, and this holds for hard links too.
bool same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether writing `output` (through a link to a regular file, as results
// are) would replace the input.
bool replaces(const fs::path& output, const fs::path& input) {
    // stat follows links on both sides, so an output that is a link to the input, or a hard link
    // of it, counts as replacing it.
    struct stat written {}, read {};
    return ::stat(output.c_str(), &written) == 0 && ::stat(input.c_str(), &read) == 0 && same(written, read);
}

// Whether removing `output` (the entry itself, a link never followed) would
// remove the input or the link that names it.
bool removes(const fs::path& output, const fs::path& input) {
    struct stat removed {}, read {};
    // The output entry is taken without following links. It is compared both with the file the
    // input leads to and with the input's own entry, which catches the removal of the very link
    // that names the input.
    if (::lstat(output.c_str(), &removed) != 0) return false;
    return (::stat(input.c_str(), &read) == 0 && same(removed, read)) ||
           (::lstat(input.c_str(), &read) == 0 && same(removed, read));
}

}  // namespace

StudyFiles plan_study_files(const fs::path& folder, std::string_view case_file_stem, const model::Study& study) {
    StudyFiles files;
    const StudyFileNames names = study_file_names(case_file_stem);
    // The results table always comes first and has no writer because it is streamed.
    // write_study_files relies on it being front().
    files.tables = {{folder / names.table, nullptr}};
    // Each optional file is either planned, or, when an earlier run left a removable file at its
    // name, marked stale.
    if (study.json_document)
        files.tables.push_back({folder / names.document, write_study_document});
    else if (removable(folder / names.document))
        files.stale.push_back(folder / names.document);
    if (any_progressive(study))
        files.tables.push_back({folder / names.events, nullptr});
    else if (removable(folder / names.events))
        files.stale.push_back(folder / names.events);
    if (study.first_ply_envelope)
        files.tables.push_back({folder / names.first_ply_envelopes, write_first_ply_envelopes});
    else if (removable(folder / names.first_ply_envelopes))
        files.stale.push_back(folder / names.first_ply_envelopes);
    if (study.last_ply_envelope)
        files.tables.push_back({folder / names.envelope, write_last_ply_envelopes});
    else if (removable(folder / names.envelope))
        files.stale.push_back(folder / names.envelope);

    files.picture_folder = folder / study_picture_folder(case_file_stem);
    files.pictures = study_pictures(study);
    // When the picture folder is refused, the error is only thrown if this run draws pictures or
    // the name is a link. Otherwise the plan comes back without any picture clean-up.
    if (const auto refused = files::folder_refusal(files.picture_folder)) {
        // Only a link is refused when nothing is drawn: anything else at the
        // name holds no picture of an earlier run.
        if (!files.pictures.empty() || is_link(files.picture_folder))
            throw result_file_error({files::ResultSetFailure::Action::make_folder, files.picture_folder, *refused});
        return files;
    }
    std::error_code error;
    // Any error from is_directory is ignored here: with no folder there is nothing to clean up.
    if (!fs::is_directory(files.picture_folder, error)) return files;  // none yet

    std::set<std::string> drawn;
    for (const StudyPicture& picture : files.pictures) drawn.insert(picture.file_name);
    std::size_t kept = 0;
    // Iteration stops at the first error, which is reported after the loop.
    for (fs::directory_iterator entry(files.picture_folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // An entry is stale only if it matches a picture pattern, is not drawn by this run, and is
        // a file or link. Everything else counts as kept.
        if (is_study_picture_name(name) && !drawn.contains(name) && removable(entry->path()))
            files.stale.push_back(entry->path());
        else
            ++kept;
    }
    if (error)
        throw ResultFileError("cannot read the folder " + files.picture_folder.string() + " (" + error.message() +
                              ")");
    // For example, a run that draws nothing, in a folder holding only two old pictures, leaves
    // kept at 0 and two stale entries, so the folder is removed too.
    files.remove_picture_folder = files.pictures.empty() && kept == 0 && !files.stale.empty();
    return files;
}

std::optional<InputClash> first_input_clash(const StudyFiles& files, const std::vector<fs::path>& inputs) {
    for (const fs::path& input : inputs) {
        // An empty input path is skipped.
        if (input.empty()) continue;
        for (const StudyFiles::Table& table : files.tables)
            if (replaces(table.path, input)) return InputClash{table.path, input, false};
        for (const StudyPicture& picture : files.pictures)
            if (replaces(files.picture_folder / picture.file_name, input))
                return InputClash{files.picture_folder / picture.file_name, input, false};
        // Clashes with stale entries are flagged removed, as opposed to replaced by a result.
        for (const fs::path& stale : files.stale)
            if (removes(stale, input)) return InputClash{stale, input, true};
    }
    return std::nullopt;
}

void write_study_files(const StudyFiles& files, StudyReport report,
                       const std::function<void(StudyStream& stream)>& compute) {
    files::ResultSet set;
    const auto check = [](std::optional<files::ResultSetFailure> failure) {
        if (failure) throw result_file_error(*failure);
    };
    // The files of result rows, written while the study is analysed.
    const fs::path& table = files.tables.front().path;
    const StudyFiles::Table* events = nullptr;
    for (const StudyFiles::Table& t : files.tables)
        if (!t.write && &t != &files.tables.front()) events = &t;
    // The stream is only given the output folder when the JSON document is among the tables.
    const bool document = std::any_of(files.tables.begin(), files.tables.end(),
                                      [](const StudyFiles::Table& t) { return t.write == write_study_document; });
    std::unique_ptr<StudyStream> stream;
    // The stream is built inside the write callback, so it can write into the open table files. It
    // lives on after them, so the later writers can read its entries.
    const auto run = [&](std::ostream& table_out, std::ostream* events_out) {
        stream = std::make_unique<StudyStream>(report.study, table_out, events_out,
                                               document ? std::optional(table.parent_path()) : std::nullopt);
        compute(*stream);
        stream->finish();
    };
    // The writes are nested so that the results and events files are both open while `compute`
    // runs.
    check(set.write(table, [&](std::ostream& table_out) {
        if (!events) return run(table_out, nullptr);
        check(set.write(events->path, [&](std::ostream& events_out) { run(table_out, &events_out); }));
    }));
    // `report` is a copy, so pointing it at the stream lets the document writer copy the entries
    // without touching the caller's report.
    report.results = stream.get();

    for (const StudyFiles::Table& t : files.tables)
        if (t.write) check(set.write(t.path, [&](std::ostream& out) { t.write(out, report); }));
    if (!files.pictures.empty()) check(set.make_folder(files.picture_folder));
    for (const StudyPicture& picture : files.pictures)
        check(set.write(files.picture_folder / picture.file_name,
                        [&](std::ostream& out) { write_study_picture(out, report, picture); }));
    // Removals only happen at commit, after every new file is in place.
    for (const fs::path& stale : files.stale) set.remove_when_committed(stale);
    if (files.remove_picture_folder) set.remove_folder_when_committed(files.picture_folder);
    check(set.commit());
}

}  // namespace velmora::report

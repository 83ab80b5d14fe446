/*
 * Stages each file of a run with stage_file and keeps it until commit() renames every one into
 * place with signals held, then removes the files and folders marked for removal. Until commit()
 * clears them, the destructor drops the staged files, which unlinks them, and rmdirs the folders
 * make_folder created.
 */
#include "files/result_set.hpp"

#include "files/signals_held.hpp"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora::files {

namespace {

using Action = ResultSetFailure::Action;

// A write-stage failure maps to Action::write, and any other stage maps to Action::create.
Action action_of(ReplaceFailure::Stage stage) {
    return stage == ReplaceFailure::Stage::write ? Action::write : Action::create;
}

}  // namespace

std::optional<std::string> folder_refusal(const std::filesystem::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return std::strerror(errno);
    }
    // lstat does not follow links, so a link that leads to a folder is refused here rather than
    // used.
    if (S_ISLNK(status.st_mode)) return "it is a symbolic link, which is never followed";
    if (!S_ISDIR(status.st_mode)) return "a file has its name";
    return std::nullopt;
}

ResultSet::~ResultSet() {
    // The new files first: a folder the set made is empty only without them.
    written_.clear();
    // Reverse order matters: a folder made inside an earlier made one must go first, or the outer
    // rmdir fails.
    for (auto folder = made_folders_.rbegin(); folder != made_folders_.rend(); ++folder) ::rmdir(folder->c_str());
}

std::optional<ResultSetFailure> ResultSet::make_folder(const std::filesystem::path& folder) {
    if (auto refused = folder_refusal(folder)) return ResultSetFailure{Action::make_folder, folder, *refused};
    if (::mkdir(folder.c_str(), 0777) == 0) {
        made_folders_.push_back(folder);
        return std::nullopt;
    }
    const int error = errno;
    if (error != EEXIST) return ResultSetFailure{Action::make_folder, folder, std::strerror(error)};
    // Something came to the name meanwhile: a folder is as good as one made.
    if (auto refused = folder_refusal(folder)) return ResultSetFailure{Action::make_folder, folder, *refused};
    return std::nullopt;
}

std::optional<ResultSetFailure> ResultSet::write(const std::filesystem::path& path,
                                                 const std::function<void(std::ostream& out)>& write_content) {
    std::variant<StagedFile, ReplaceFailure> staged = stage_file(path, write_content);
    if (const auto* failed = std::get_if<ReplaceFailure>(&staged))
        return ResultSetFailure{action_of(failed->stage), path, failed->reason};
    written_.push_back({path, std::get<StagedFile>(std::move(staged))});
    return std::nullopt;
}

void ResultSet::remove_when_committed(const std::filesystem::path& path) { removed_files_.push_back(path); }

void ResultSet::remove_folder_when_committed(const std::filesystem::path& folder) {
    removed_folders_.push_back(folder);
}

std::optional<ResultSetFailure> ResultSet::commit() {
    const SignalsHeld held;
    // A failed rename returns before written_ is cleared, so the destructor still removes every
    // file not yet placed.
    for (Written& written : written_)
        if (auto failed = written.file.place()) return ResultSetFailure{Action::create, written.path, failed->reason};
    written_.clear();
    // From here on, the folders this set made stay even when a removal below fails.
    made_folders_.clear();
    for (const std::filesystem::path& path : removed_files_)
        if (auto reason = remove_file(path)) return ResultSetFailure{Action::remove, path, *reason};
    // Errors from rmdir are ignored, so a folder that still holds anything stays.
    for (const std::filesystem::path& folder : removed_folders_) ::rmdir(folder.c_str());
    return std::nullopt;
}

}  // namespace velmora::files

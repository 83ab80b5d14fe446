#pragma once

#include <climits>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace velmora::files {

// Why a file could not be replaced.
struct ReplaceFailure {
    enum class Stage {
        create,  // the new file could not be created, or not put in the old one's place
        write,   // not every byte reached the new file
    };
    Stage stage;
    std::string reason;  // the system's words for the error where there is one
};

// How far a replacement goes to reach the disk.
enum class Durability {
    // A file made from what the user typed, which cannot be made again: when
    // the file already holds exactly the new bytes nothing is written at all
    // (no new file, no flush, no rename); otherwise the new file is flushed
    // to disk before the rename and the folder after it, so that a power cut
    // leaves the old content or the new, whole.
    flushed_unless_unchanged,
    // A file the program makes again on the next run: renamed into place and
    // left to the system to write out, without waiting for the disk.
    unflushed,
};

// Replaces the file at `path` with the bytes `write_content` writes, so that
// the file is either the old one, whole, or the new one, whole:
// - The bytes go to a new file created exclusively under a unique name
//   ("<name>.new-XXXXXX") in the folder of the file that is replaced, never
//   through a link found at that name, and it is renamed over the old file;
//   `durability` says whether the file and the folder are flushed to disk.
// - A link to a regular file is saved through: the file it leads to is
//   replaced and the link stays. A dangling link, a link to anything but a
//   regular file, a path that is itself no regular file (a folder, a FIFO, a
//   device) and a file the user may not write are refused; nothing is touched.
// - The new file keeps the old file's permission bits (read, write and
//   execute; never set-user-ID or set-group-ID, which would pass to whoever
//   saves) and, where the user may give them, its owner and group. A file
//   that did not exist gets the modes a newly created file gets.
// - On any failure the new file is removed (only the file this call created)
//   and the old file is left as it was. An exception from `write_content` does
//   the same and goes on to the caller.
// Returns the failure, or nothing when the file was replaced.
// - The name of the new file is listed, in a place a signal handler reads,
//   from the moment it is created until it is renamed or removed, so that a
//   signal that ends the program can remove it (remove_new_files_in_progress).
std::optional<ReplaceFailure> replace_file(const std::filesystem::path& path,
                                           const std::function<void(std::ostream& out)>& write_content,
                                           Durability durability);

// The suffix of a new file's name, "<name>.new-XXXXXX", is 11 bytes: a file
// whose name is at most this long can be replaced on a file system that takes
// names of NAME_MAX (255) bytes.
inline constexpr std::size_t LONGEST_REPLACEABLE_NAME = NAME_MAX - 11;

class TemporaryFile;

// The new content of a file, written whole under its new file's name and not
// yet put in place: the first half of an unflushed replace_file, so that the
// new files of several files can all be written before any is put in place.
// A staged file that goes without being placed is removed.
class StagedFile {
public:
    StagedFile(std::unique_ptr<TemporaryFile> file, std::filesystem::path target, bool flush);
    StagedFile(StagedFile&&) noexcept;
    StagedFile& operator=(StagedFile&&) noexcept;
    ~StagedFile();

    // Renames the new file over the file it replaces; the failure (Stage::create)
    // when it cannot be, the new file then staying staged.
    std::optional<ReplaceFailure> place();

private:
    std::unique_ptr<TemporaryFile> file_;
    std::filesystem::path target_;
    bool flush_ = false;
};

// Writes the new content of the file at `path` as an unflushed replace_file
// does, with the same checks, but does not put it in place.
std::variant<StagedFile, ReplaceFailure> stage_file(const std::filesystem::path& path,
                                                    const std::function<void(std::ostream& out)>& write_content);

// For the handler of a signal that ends the program: removes every new file
// of a save or result set in progress that is not yet in place, and nothing
// else; the files they would have replaced stay as they were.
// Async-signal-safe: it walks a list that is only changed with signals held
// and calls unlink.
void remove_new_files_in_progress() noexcept;

// Removes the file at `path` when it is a regular file or a symbolic link
// (the link itself, never what it leads to); no file at all, or anything else
// at that name (a folder, a FIFO), is left alone. Only an earlier run's
// result is ever removed, so the folder is not flushed.
// Returns the system's words for an error, or nothing.
std::optional<std::string> remove_file(const std::filesystem::path& path);

}  // namespace velmora::files

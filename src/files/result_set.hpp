#pragma once

#include "files/file_replacement.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::files {

// Why a result set could not be written, put in place or cleaned up.
struct ResultSetFailure {
    enum class Action {
        make_folder,  // a folder of the set could not be made, or is no folder of its own
        create,       // a new file could not be created, or not put in place
        write,        // not every byte reached a new file
        remove,       // an earlier file could not be removed
    };
    Action action;
    std::filesystem::path path;
    std::string reason;  // the system's words for the error where there is one
};

// Why files cannot be written into `folder`: a symbolic link at its name
// (never followed, wherever it leads), or anything else there that is not a
// folder. Nothing when a folder or nothing at all is at the name.
std::optional<std::string> folder_refusal(const std::filesystem::path& folder);

// The files of one run, put in place together: every file is first written
// whole under a new name beside the file it replaces (as replace_file does,
// unflushed), and only when all are written are they renamed into place, one
// after another, and then the earlier files that the run no longer writes
// removed. A failure while writing leaves every earlier file as it was and
// removes every new file and every folder the set made; so does a set that
// goes without being committed (an exception, a run that fails later).
// The new files are listed for a signal handler (remove_new_files_in_progress)
// until they are in place, and the renames and removals of the commit happen
// with every signal held, so a signal that ends the program leaves the
// earlier files or this set's, never a mix.
class ResultSet {
public:
    ResultSet() = default;
    ~ResultSet();
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Makes `folder` when nothing is at its name, so that files of the set
    // can go into it; it is removed again unless the set is committed. A
    // folder already there is used as it is; a link or anything else at the
    // name is refused (folder_refusal).
    std::optional<ResultSetFailure> make_folder(const std::filesystem::path& folder);

    // Writes the new content of the file at `path`; refused as replace_file
    // refuses (a folder or a FIFO in the way, a dangling link, a read-only
    // file), and not put in place before commit().
    std::optional<ResultSetFailure> write(const std::filesystem::path& path,
                                          const std::function<void(std::ostream& out)>& write_content);

    // An earlier file that commit() removes once every file is in place (a
    // link is removed, never what it leads to; see remove_file).
    void remove_when_committed(const std::filesystem::path& path);

    // A folder that commit() removes last when it is empty by then, and
    // leaves alone otherwise.
    void remove_folder_when_committed(const std::filesystem::path& folder);

    // Puts every file in place, then removes the earlier ones. A rename or a
    // removal that fails ends the commit with that failure: files already in
    // place stay, the new files not yet in place are removed.
    std::optional<ResultSetFailure> commit();

private:
    struct Written {
        std::filesystem::path path;
        StagedFile file;
    };
    std::vector<Written> written_;
    std::vector<std::filesystem::path> made_folders_;
    std::vector<std::filesystem::path> removed_files_;
    std::vector<std::filesystem::path> removed_folders_;
};

}  // namespace velmora::files

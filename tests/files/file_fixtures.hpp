#pragma once

// Fixtures for tests of how files are read and replaced: a picture of a
// folder to compare before and after, FIFOs, and runs of the real program
// under a time limit or as an unprivileged user.

#include "support/program_runner.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::testing {

// Every entry of a folder with what it is: a regular file with its
// permission bits and bytes, a link with the path it holds, or its kind.
// Two pictures compare equal when nothing in the folder was touched.
inline std::map<std::string, std::string> folder_picture(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> picture;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path& path = entry.path();
        const fs::file_status status = fs::symlink_status(path);
        std::string what;
        switch (status.type()) {
            case fs::file_type::symlink:
                what = "link to " + fs::read_symlink(path).string();
                break;
            case fs::file_type::regular: {
                char mode[8];
                std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.permissions()));
                // A long file is shown by its start, length and a hash of all
                // its bytes, so that a failed comparison stays readable.
                const std::string content = read_file(path);
                what = std::string("file ") + mode + " ";
                if (content.size() <= 100)
                    what += content;
                else
                    what += content.substr(0, 40) + "... (" + std::to_string(content.size()) + " bytes, hash " +
                            std::to_string(std::hash<std::string>{}(content)) + ")";
                break;
            }
            case fs::file_type::directory:
                what = "folder";
                break;
            case fs::file_type::fifo:
                what = "fifo";
                break;
            default:
                what = "other";
                break;
        }
        picture[path.filename().string()] = what;
    }
    return picture;
}

// The picture of a folder and of every folder in it (links not followed),
// entries named by their path from `folder`.
inline std::map<std::string, std::string> folder_tree_picture(const std::filesystem::path& folder) {
    std::map<std::string, std::string> picture = folder_picture(folder);
    for (const auto& [name, what] : folder_picture(folder)) {
        if (what != "folder") continue;
        for (const auto& [inner, inner_what] : folder_tree_picture(folder / name))
            picture[name + "/" + inner] = inner_what;
    }
    return picture;
}

// A tmpfs of `size` (for example "64k") mounted on `folder` for as long as it
// lives, where the test may mount one: a file system that is soon full.
class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0)
            mounted_ = true;
        else
            reason_ = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    // Why it could not be mounted, as a test that skips says it.
    std::string skip_reason() const {
        return "cannot mount a small tmpfs here (" + reason_ + "): the full file system is not tried";
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string reason_;
};

inline void make_fifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0)
        throw std::filesystem::filesystem_error("mkfifo", path, std::error_code(errno, std::generic_category()));
}

inline void set_mode(const std::filesystem::path& path, unsigned mode) {
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

inline unsigned mode_of(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return static_cast<unsigned>(status.st_mode & 07777);
}

// The file's inode: a file replaced by a rename gets another one.
inline unsigned long long inode_of(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return static_cast<unsigned long long>(status.st_ino);
}

// Runs the velmora executable in `folder` with `input` as its standard input,
// the command line starting with `prefix` (for example "timeout 10").
// A run stopped by `timeout` has exit status 124.
inline ProgramRun run_velmora_with(const std::string& prefix, const std::filesystem::path& folder,
                                   const std::string& input) {
    return run_velmora_command(folder, prefix, "", input);
}

}  // namespace velmora::testing

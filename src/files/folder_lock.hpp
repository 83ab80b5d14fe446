#pragma once

#include <filesystem>

namespace velmora::files {

// An advisory lock on a folder, so that two programs that take it never work
// in one folder at the same time: an exclusive flock on the folder itself,
// opened for reading, so that no lock file is ever left behind. The lock is
// held from construction until release() or destruction, and the system
// drops it when the process ends, however it ends. Taking it never waits.
class FolderLock {
public:
    enum class State {
        held,         // this object holds the lock
        taken,        // another holds it: the folder is in use
        unavailable,  // the folder cannot be opened for reading, or its file
                      // system keeps no such locks: nothing is held
        released,     // held until release()
    };

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    void release();

private:
    int descriptor_ = -1;
    State state_ = State::unavailable;
};

}  // namespace velmora::files

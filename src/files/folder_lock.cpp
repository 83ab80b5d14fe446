/*
 * Takes a non-blocking exclusive flock on the opened folder in the constructor and drops it in
 * release(), by closing the descriptor; the destructor calls release() too.
 */
#include "files/folder_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora::files {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    descriptor_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) return;
    int locked = -1;
    do {
        locked = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        state_ = State::held;
        return;
    }
    // Only EWOULDBLOCK means another holds the lock; any other error leaves nothing held, and the
    // descriptor is closed.
    state_ = errno == EWOULDBLOCK ? State::taken : State::unavailable;
    ::close(descriptor_);
    descriptor_ = -1;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (descriptor_ < 0) return;
    // Closing the only descriptor of the open folder drops its lock.
    ::close(descriptor_);
    descriptor_ = -1;
    state_ = State::released;
}

}  // namespace velmora::files

#include "files/input_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::files {

namespace {

// The descriptor of `path` when it is a regular file, -1 otherwise. A path
// that is no regular file is not opened at all: opening some devices does
// something. One swapped in after that look is still caught: O_NONBLOCK keeps
// the open of a FIFO without a writer from waiting for one, and the type is
// judged again on what was actually opened.
int open_regular_file(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;

    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return -1;

    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    // A regular file never blocks; plain reads from here on.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

}  // namespace

InputFile::InputFile(const std::filesystem::path& path)
    : descriptor_(open_regular_file(path)), buffer_(descriptor_), stream_(&buffer_) {}

InputFile::~InputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (descriptor_ < 0) return traits_type::eof();
    ssize_t count = 0;
    do {
        count = ::read(descriptor_, bytes_.data(), bytes_.size());
    } while (count < 0 && errno == EINTR);
    if (count <= 0) return traits_type::eof();
    setg(bytes_.data(), bytes_.data(), bytes_.data() + count);
    return traits_type::to_int_type(*gptr());
}

}  // namespace velmora::files

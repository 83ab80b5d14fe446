#pragma once

#include <array>
#include <filesystem>
#include <istream>
#include <streambuf>

namespace velmora::files {

// A regular file opened for reading. Opening never blocks and never creates
// anything: a path that is missing, or that names (after following links) a
// FIFO, a device, a folder or anything else that is not a regular file, is
// simply not open. The check is made on the opened descriptor itself, so a
// file swapped for a FIFO or a device just before the open is refused too.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return descriptor_ >= 0; }

    // The bytes of the file from its start; a file that is not open reads as
    // empty. A read error ends the bytes like the end of the file.
    std::istream& stream() { return stream_; }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int descriptor) : descriptor_(descriptor) {}

    protected:
        int_type underflow() override;

    private:
        int descriptor_;
        std::array<char, 8192> bytes_{};
    };

    int descriptor_;
    Buffer buffer_;
    std::istream stream_;
};

}  // namespace velmora::files

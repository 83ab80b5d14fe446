#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <streambuf>
#include <string>
#include <utility>

namespace velmora::testing {

// An input made of `prefix`, then `filler` repeated `filler_count` times
// (without end by default, like /dev/zero or a pipe that never stops), then
// `suffix`. Nothing of it is held in memory, so a test can offer a line of
// any length; it counts the characters the reader took, so the test can show
// where the reader stopped.
class CountingInput : public std::streambuf {
public:
    static constexpr std::uint64_t ENDLESS = std::numeric_limits<std::uint64_t>::max();

    CountingInput(std::string prefix, char filler, std::uint64_t filler_count = ENDLESS, std::string suffix = "")
        : prefix_(std::move(prefix)), filler_(filler), filler_count_(filler_count), suffix_(std::move(suffix)) {}

    // Characters taken by the reader; one only looked at is not counted.
    std::uint64_t characters_read() const { return delivered_ - static_cast<std::uint64_t>(egptr() - gptr()); }

protected:
    int_type underflow() override {
        std::size_t length = 0;
        while (length < sizeof(buffer_)) {
            const int c = at(delivered_ + length);
            if (c < 0) break;
            buffer_[length++] = static_cast<char>(c);
        }
        if (length == 0) return traits_type::eof();
        delivered_ += length;
        setg(buffer_, buffer_, buffer_ + length);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    // The character at `position`, or -1 past the end.
    int at(std::uint64_t position) const {
        if (position < prefix_.size()) return static_cast<unsigned char>(prefix_[position]);
        position -= prefix_.size();
        if (position < filler_count_) return static_cast<unsigned char>(filler_);
        position -= filler_count_;
        if (position < suffix_.size()) return static_cast<unsigned char>(suffix_[position]);
        return -1;
    }

    std::string prefix_;
    char filler_;
    std::uint64_t filler_count_;
    std::string suffix_;
    std::uint64_t delivered_ = 0;
    char buffer_[4096];
};

}  // namespace velmora::testing

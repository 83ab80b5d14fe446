#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmora::text {

// One record under construction, in fixed storage. The longest record of the
// program is well under 200 columns; anything past the capacity is dropped
// rather than written out of bounds. Only the first length() characters are
// ever read, so the storage needs no clearing.
class RecordBuffer {
public:
    static constexpr int CAPACITY = 512;

    void clear() { length_ = 0; }
    int length() const { return length_; }
    std::string_view view() const { return {data_, static_cast<std::size_t>(length_)}; }

    void append(char c) {
        if (length_ < CAPACITY) data_[length_++] = c;
    }
    void append(std::string_view s) {
        const std::size_t count = fitting(s.size());
        if (count > 0) std::memcpy(data_ + length_, s.data(), count);
        length_ += static_cast<int>(count);
    }
    void append_repeated(char c, int count) {
        if (count <= 0) return;
        const std::size_t fitted = fitting(static_cast<std::size_t>(count));
        std::memset(data_ + length_, c, fitted);
        length_ += static_cast<int>(fitted);
    }

private:
    // How many of `count` characters still fit.
    std::size_t fitting(std::size_t count) const {
        const auto room = static_cast<std::size_t>(CAPACITY - length_);
        return count < room ? count : room;
    }

    char data_[CAPACITY];
    int length_ = 0;
};

}  // namespace velmora::text

#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::text {

// One record under construction, in fixed storage. The longest record of the
// program is well under 200 columns; anything past the capacity is dropped
// rather than written out of bounds.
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
        for (char c : s) append(c);
    }
    void append_repeated(char c, int count) {
        for (int i = 0; i < count; ++i) append(c);
    }

private:
    char data_[CAPACITY]{};
    int length_ = 0;
};

}  // namespace velmora::text

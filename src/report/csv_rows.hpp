#pragma once

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora::report {

// Rows of comma-separated values gathered in a buffer and passed on in large
// pieces; nothing is allocated per cell.
class CsvRows {
public:
    explicit CsvRows(std::ostream& out) : out_(out) { buffer_.reserve(2 * SPILL_SIZE); }
    CsvRows(const CsvRows&) = delete;
    CsvRows& operator=(const CsvRows&) = delete;

    void text(std::string_view cell) {
        separate();
        // A name holding a comma, a quote or a line end is quoted, its quotes doubled.
        if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
            buffer_.append(cell);
            return;
        }
        buffer_.push_back('"');
        for (const char c : cell) {
            if (c == '"') buffer_.push_back('"');
            buffer_.push_back(c);
        }
        buffer_.push_back('"');
    }
    // A finite real as its shortest text, a zero without a sign; a value that
    // is not finite leaves the cell empty.
    void real(float value) {
        separate();
        if (!std::isfinite(value)) return;
        if (value == 0.0f) {
            buffer_.push_back('0');
            return;
        }
        char digits[32];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        buffer_.append(digits, end.ptr);
    }
    void integer(int value) {
        separate();
        char digits[16];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        buffer_.append(digits, end.ptr);
    }
    void empty() { separate(); }
    void end_row() {
        buffer_.append("\r\n");
        first_ = true;
        if (buffer_.size() >= SPILL_SIZE) spill();
    }
    // Hands the rows gathered so far to the stream; call it after the last row.
    void spill() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr std::size_t SPILL_SIZE = 1 << 16;
    void separate() {
        if (!first_) buffer_.push_back(',');
        first_ = false;
    }
    std::ostream& out_;
    std::string buffer_;
    bool first_ = true;
};

}  // namespace velmora::report

/*
 * Turns a sequence of begin, key, value and end calls into indented JSON text, gathered in an
 * in-memory buffer that is handed to the stream once it reaches 64 KiB. The writer keeps a stack
 * of Level records, one per open container, each holding the container's shape, whether it has any
 * member yet and its closing bracket. before_value reads the innermost record to write the
 * separator, line end and indent, and after_key_ skips that step for the value that follows a key.
 * Each begin_* must be matched by an end_*, and finish is allowed only back at depth zero.
 */
#include "report/json_writer.hpp"

#include "unicode/characters.hpp"

#include <cassert>
#include <charconv>
#include <cmath>

namespace velmora::report {

namespace {

// A value that leaves the buffer at 65536 bytes or more sends it to the stream; the constructor
// reserves twice this as room for the value that crosses the threshold.
constexpr std::size_t SPILL_SIZE = 1 << 16;

}  // namespace

JsonWriter::JsonWriter(std::ostream& out) : out_(out) { buffer_.reserve(2 * SPILL_SIZE); }

void JsonWriter::indent(std::size_t depth) { buffer_.append(2 * depth, ' '); }

// What goes before a value (or a key, which starts a member): the separator
// from the previous member and, one member a line, the line end and indent.
void JsonWriter::before_value() {
    // The value shares the key's line, which key() has already separated with ": ", so it gets no
    // separator or indent.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    // A top-level value has no enclosing container, so there is nothing to separate it from.
    if (depth_ == 0) return;
    Level& level = levels_[depth_ - 1];
    // The first member follows the opening bracket with a bare "\n" and later members with ",\n";
    // indent(depth_) puts members one level deeper than their container, so a container at depth 1
    // indents its members by 2 spaces.
    if (level.shape == Shape::lines) {
        buffer_.append(level.empty ? "\n" : ",\n");
        indent(depth_);
    } else if (!level.empty) {
        buffer_.append(", ");
    }
    level.empty = false;
}

void JsonWriter::begin(char open, char close, Shape shape) {
    before_value();
    assert(depth_ < MAX_DEPTH);
    // The new container starts empty, so its first member gets no comma; its closing bracket is
    // stored here so that end() needs no argument.
    levels_[depth_++] = {shape, true, close};
    buffer_.push_back(open);
}

void JsonWriter::end() {
    assert(depth_ > 0);
    // The record is copied before depth_ drops, so indent(depth_) puts the closing bracket at the
    // container's own indent; an empty container closes straight after its opener, as "[]" or
    // "{}".
    const Level level = levels_[--depth_];
    if (level.shape == Shape::lines && !level.empty) {
        buffer_.push_back('\n');
        indent(depth_);
    }
    buffer_.push_back(level.close);
    spill_if_full();
}

JsonWriter& JsonWriter::begin_object(Shape shape) {
    begin('{', '}', shape);
    return *this;
}
JsonWriter& JsonWriter::end_object() {
    end();
    return *this;
}
JsonWriter& JsonWriter::begin_array(Shape shape) {
    begin('[', ']', shape);
    return *this;
}
JsonWriter& JsonWriter::end_array() {
    end();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    before_value();
    quoted(name);
    buffer_.append(": ");
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(float real) {
    // null() does its own before_value, so a non-finite real is returned before any separator is
    // written.
    if (!std::isfinite(real)) return null();
    before_value();
    char digits[32];
    // to_chars with no format gives the shortest text that reads back as the same float, for
    // example 90.0f gives "90", which becomes "90.0", and -0.0f gives "-0.0".
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, real);
    const std::string_view text(digits, static_cast<std::size_t>(end.ptr - digits));
    buffer_.append(text);
    // A real always looks like one ("90.0", not "90"), so that readers keep
    // it a real and a negative zero keeps its sign.
    if (text.find_first_of(".e") == std::string_view::npos) buffer_.append(".0");
    spill_if_full();
    return *this;
}

JsonWriter& JsonWriter::value(int integer) { return value(static_cast<std::int64_t>(integer)); }

JsonWriter& JsonWriter::value(std::int64_t integer) {
    before_value();
    char digits[24];
    // 24 bytes hold the 20 characters of the most negative 64-bit integer.
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, integer);
    buffer_.append(digits, end.ptr);
    spill_if_full();
    return *this;
}

JsonWriter& JsonWriter::value(bool truth) {
    before_value();
    buffer_.append(truth ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::null() {
    before_value();
    buffer_.append("null");
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    before_value();
    quoted(text);
    spill_if_full();
    return *this;
}

void JsonWriter::quoted(std::string_view text) {
    buffer_.push_back('"');
    // Runs of characters that need no escape are copied whole; a byte that
    // is not UTF-8 (a file name can hold any) becomes U+FFFD, so that the
    // JSON stays UTF-8.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (code >= 0x80) {
            // A well-formed sequence is left in the run, and i skips its remaining bytes because
            // the loop adds the last one; a malformed lead byte flushes the run and is replaced
            // alone, so resynchronisation starts at the very next byte.
            const std::size_t length = unicode::well_formed_length(text.substr(i));
            if (length > 0) {
                i += length - 1;
                continue;
            }
            buffer_.append(text.data() + run, i - run);
            buffer_.append(unicode::REPLACEMENT_CHARACTER);
            run = i + 1;
            continue;
        }
        // Printable ASCII other than the quote and the backslash stays in the current run and is
        // copied later in one piece.
        if (code >= 0x20 && code != '"' && code != '\\') continue;
        buffer_.append(text.data() + run, i - run);
        run = i + 1;
        switch (code) {
        case '"': buffer_.append("\\\""); break;
        case '\\': buffer_.append("\\\\"); break;
        case '\b': buffer_.append("\\b"); break;
        case '\f': buffer_.append("\\f"); break;
        case '\n': buffer_.append("\\n"); break;
        case '\r': buffer_.append("\\r"); break;
        case '\t': buffer_.append("\\t"); break;
        default: {
            constexpr char HEX[] = "0123456789abcdef";
            buffer_.append("\\u00");
            buffer_.push_back(HEX[code >> 4]);
            buffer_.push_back(HEX[code & 0xF]);
        }
        }
    }
    // Copies the run left after the last escape, which is the whole text when nothing needed
    // escaping.
    buffer_.append(text.data() + run, text.size() - run);
    buffer_.push_back('"');
}

void JsonWriter::spill_if_full() {
    if (buffer_.size() < SPILL_SIZE) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

JsonWriter::JsonWriter(std::ostream& out, std::size_t depth) : JsonWriter(out) {
    assert(depth > 0 && depth < MAX_DEPTH);
    // Every outer level counts as non-empty and only the innermost as empty, so the first member
    // this writer emits opens with a bare line end and is indented to depth.
    for (std::size_t level = 0; level < depth; ++level) levels_[level] = {Shape::lines, level + 1 == depth, ']'};
    depth_ = depth;
}

void JsonWriter::spill() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

JsonWriter& JsonWriter::append_written(const std::function<void(std::ostream& out)>& copy, bool any) {
    // Inserting text between a key and its value, or outside any container, would break the JSON.
    assert(depth_ > 0 && !after_key_);
    // Spilling first keeps the buffered text ahead of what copy writes, because copy writes
    // straight to the stream.
    spill();
    copy(out_);
    // Marking the container non-empty makes this writer's next member start with ",\n" and makes
    // end() put the closing bracket on its own line.
    if (any) levels_[depth_ - 1].empty = false;
    return *this;
}

// Unlike spill_if_full, this writes whatever is buffered, whatever its size.
void JsonWriter::finish() {
    assert(depth_ == 0);
    buffer_.push_back('\n');
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace velmora::report

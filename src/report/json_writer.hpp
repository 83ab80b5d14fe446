#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora::report {

// Writes a JSON document straight to a stream, member by member, in the
// layout of every results file of the program: two spaces of indentation per
// level; an array or object either one member a line (`lines`) or all on one
// line (`one_line`, for containers of numbers, texts, booleans and nulls); an
// empty container as "[]" or "{}". Each real is the shortest text that reads
// back as the same single-precision value, with ".0" added where that text
// has neither a decimal point nor an exponent; a real that is not finite is
// null. Texts are escaped as JSON requires and otherwise kept as UTF-8; a
// byte that is not UTF-8 is written as U+FFFD.
//
// The text is gathered in a buffer of the writer's own and passed on in large
// pieces; nothing is allocated per value. finish() ends the JSON with a
// line end and hands over the rest.
class JsonWriter {
public:
    enum class Shape { lines, one_line };

    explicit JsonWriter(std::ostream& out);
    // A writer of members that go into another writer's container
    // (append_written): it starts within `depth` containers of one member a
    // line, the innermost still empty, as that writer is there.
    JsonWriter(std::ostream& out, std::size_t depth);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& begin_object(Shape shape = Shape::lines);
    JsonWriter& end_object();
    JsonWriter& begin_array(Shape shape = Shape::lines);
    JsonWriter& end_array();

    // The key of the next member of an object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(float real);
    JsonWriter& value(int integer);
    JsonWriter& value(std::int64_t integer);
    JsonWriter& value(bool truth);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& null();

    template <typename T>
    JsonWriter& member(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    void finish();
    // Hands over what is buffered, the JSON not yet ended.
    void spill();
    // Members written by a writer made for this container (the constructor
    // with a depth), `copy` putting their text on the stream; `any` when there
    // is at least one.
    JsonWriter& append_written(const std::function<void(std::ostream& out)>& copy, bool any);

private:
    struct Level {
        Shape shape = Shape::lines;
        bool empty = true;
        char close = '}';
    };

    void before_value();
    void quoted(std::string_view text);
    void begin(char open, char close, Shape shape);
    void end();
    void spill_if_full();
    void indent(std::size_t depth);

    static constexpr std::size_t MAX_DEPTH = 32;
    std::ostream& out_;
    std::string buffer_;
    Level levels_[MAX_DEPTH];
    std::size_t depth_ = 0;
    bool after_key_ = false;
};

}  // namespace velmora::report

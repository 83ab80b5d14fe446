#pragma once

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace velmora::text {

// How a record ends: console lines with a line feed, file records with a
// carriage return and a line feed.
enum class RecordEnd { console, file };

// One value for a data field of a layout: an integer for Iw, a single-precision
// real for Fw.d and Ew.d, a text for Aw. There is deliberately no constructor
// from double: every printed real is a stored single-precision value.
struct LayoutValue {
    enum class Kind { integer, real, text };
    Kind kind;
    long long integer = 0;
    float real = 0.0f;
    std::string_view text;

    LayoutValue(int v) : kind(Kind::integer), integer(v) {}
    LayoutValue(float v) : kind(Kind::real), real(v) {}
    LayoutValue(std::string_view v) : kind(Kind::text), text(v) {}
    LayoutValue(const char* v) : kind(Kind::text), text(v) {}
    LayoutValue(double) = delete;
};

// Writes the records that `layout` produces with `values`. The layout is
// written verbatim, in its parentheses, e.g.
// "(/,'   THE ',I3,' MATERIALS PROPERTIES INPUT:')". Items: quoted literal
// text (a doubled quote stands for one), nX, /, Iw, Fw.d, Ew.d, Aw, k(...)
// groups and a count before a single field. When the values run out at a
// data field the record ends there; when the layout ends with values left,
// the record ends and the layout resumes at its last top-level group.
// Skipped columns at the end of a record are not written. Nothing is
// allocated.
void write_layout(std::ostream& out, RecordEnd end, std::string_view layout,
                  std::span<const LayoutValue> values);
void write_layout(std::ostream& out, RecordEnd end, std::string_view layout,
                  std::initializer_list<LayoutValue> values = {});

// The same records as one string with "\n" after each, for tests and tools.
std::string render_layout(std::string_view layout, std::initializer_list<LayoutValue> values = {});
std::string render_layout(std::string_view layout, std::span<const LayoutValue> values);

}  // namespace velmora::text

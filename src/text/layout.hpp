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

// A layout read once, for records written with it many times (the points of
// an envelope, the plies of a report): write() does what write_layout does
// with the same layout text, which must outlive the Layout.
class Layout {
public:
    explicit Layout(std::string_view layout);

    void write(std::ostream& out, RecordEnd end, std::span<const LayoutValue> values) const;
    void write(std::ostream& out, RecordEnd end, std::initializer_list<LayoutValue> values = {}) const;

    // Items of one layout; the longest layout of the program has about 40.
    static constexpr int CAPACITY = 96;

    // One item: literal text, a skip, a record end, a data field (with its
    // repeat count) or a repeated group, whose items follow it up to `end`.
    // (No member initialisers: the unused part of the item array stays
    // untouched.)
    struct Item {
        enum class Kind : unsigned char { literal, skip, slash, field, group };
        Kind kind;
        char descriptor;     // I, F, E or A
        bool doubled_quote;  // a literal holding '' for a quote
        int count;           // of a field, skip or group
        int width;
        int decimals;
        int end;                 // group: index past its last item
        std::size_t start;       // where the item begins in the layout text
        std::size_t text_begin;  // literal: its text within the layout
        std::size_t text_length;
    };

    std::string_view text() const { return text_; }
    bool has_layout() const { return has_layout_; }
    std::span<const Item> items() const { return {items_, static_cast<std::size_t>(item_count_)}; }
    int restart() const { return restart_; }

private:
    void read_items(std::size_t begin, std::size_t end, bool top_level, std::size_t& restart_text);
    int add(const Item& item);

    std::string_view text_;
    bool has_layout_ = false;  // the text holds an opening parenthesis
    int restart_ = 0;          // the item the layout resumes at when values are left
    int item_count_ = 0;
    Item items_[CAPACITY];
};

// The same records as one string with "\n" after each, for tests and tools.
std::string render_layout(std::string_view layout, std::initializer_list<LayoutValue> values = {});
std::string render_layout(std::string_view layout, std::span<const LayoutValue> values);

}  // namespace velmora::text

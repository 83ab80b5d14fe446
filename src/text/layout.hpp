#pragma once

#include "text/field_editing.hpp"

#include <array>
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <sstream>
#include <type_traits>
#include <utility>

namespace velmora::text {

// Record layouts, written verbatim in their parentheses, e.g.
// "(/,'   THE ',I3,' MATERIALS PROPERTIES INPUT:')". Items: quoted literal
// text (a doubled quote stands for one), nX, /, Iw, Fw.d, Ew.d, Aw, k(...)
// groups and a count before a single field. When the values run out at a
// data field the record ends there; when the layout ends with values left,
// the record ends and the layout resumes at its last top-level group.
// Skipped columns at the end of a record are not written.
//
// Every layout is read when the program is compiled (LayoutString, in the
// manner of a checked format string), and each value's kind against the
// field that takes it: Iw takes an int, Fw.d and Ew.d a float (every printed
// real is a stored single-precision value), Aw a text. A layout that cannot
// be read, a value of the wrong kind and a value that the layout never takes
// stop the compilation there.

// How a record ends: console lines with a line feed, file records with a
// carriage return and a line feed.
enum class RecordEnd { console, file };

// The kind of value a data field takes.
enum class FieldKind { integer, real, text };

template <typename T>
inline constexpr bool is_layout_value =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_convertible_v<const T&, std::string_view>;

// The kind of a value's type.
template <typename T>
consteval FieldKind kind_of() {
    static_assert(!std::is_same_v<T, double>, "a layout prints stored single-precision reals: give it a float");
    static_assert(is_layout_value<T>, "a layout takes int, float or text values");
    if constexpr (std::is_same_v<T, int>) return FieldKind::integer;
    else if constexpr (std::is_same_v<T, float>) return FieldKind::real;
    else return FieldKind::text;
}

// One item of a layout: literal text, a skip, a record end, a data field
// (with its repeat count) or a repeated group, whose items follow it up to
// `end`. (No member initialisers: the unused part of an item array stays
// untouched.)
struct LayoutItem {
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

// A layout read into its items. `problem` names what is wrong with a text
// that is no layout; it is null for a good one.
struct ParsedLayout {
    // Items of one layout; the longest layout of the program has about 40.
    static constexpr int CAPACITY = 96;

    std::string_view text;
    const char* problem = nullptr;
    int restart = 0;  // the item the layout resumes at when values are left
    int item_count = 0;
    LayoutItem items[CAPACITY];

    constexpr std::span<const LayoutItem> view() const {
        return {items, static_cast<std::size_t>(item_count)};
    }
};

namespace detail {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Index just past the quoted literal that starts at `at` (a doubled quote
// inside does not end it); the text's size when it never ends.
constexpr std::size_t skip_literal(std::string_view layout, std::size_t at) {
    std::size_t i = at + 1;
    while (i < layout.size()) {
        if (layout[i] == '\'') {
            if (i + 1 < layout.size() && layout[i + 1] == '\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return layout.size() + 1;
}

// Index of the parenthesis that closes the one at `open`; the text's size
// when none does.
constexpr std::size_t matching_parenthesis(std::string_view layout, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < layout.size();) {
        const char c = layout[i];
        if (c == '\'') {
            i = skip_literal(layout, i);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
        ++i;
    }
    return layout.size();
}

constexpr int read_number(std::string_view layout, std::size_t& i) {
    int n = 0;
    while (i < layout.size() && is_digit(layout[i]) && n < 100000) n = n * 10 + (layout[i++] - '0');
    return n;
}

class LayoutReader {
public:
    constexpr explicit LayoutReader(ParsedLayout& layout) : layout_(layout) {}

    // Reads the items between `begin` and `end` (exclusive) in the order a
    // pass over the layout meets them. At the top level, `restart_text`
    // becomes the start of the item holding the last group (just past the
    // comma before it).
    constexpr void read_items(std::size_t begin, std::size_t end, bool top_level, std::size_t& restart_text) {
        const std::string_view text = layout_.text;
        std::size_t item_start = begin;
        std::size_t i = begin;
        while (i < end && layout_.problem == nullptr) {
            const char c = text[i];
            if (c == ' ' || c == ',') {
                ++i;
                if (c == ',') item_start = i;
                continue;
            }
            LayoutItem item{};
            item.start = i;
            item.count = 1;
            if (c == '\'') {
                const std::size_t after = skip_literal(text, i);
                if (after > end) return fail("a quoted text that does not end");
                item.kind = LayoutItem::Kind::literal;
                item.text_begin = i + 1;
                item.text_length = after - i - 2;
                item.doubled_quote = text.substr(item.text_begin, item.text_length).find("''") != std::string_view::npos;
                add(item);
                i = after;
                continue;
            }
            if (c == '/') {
                item.kind = LayoutItem::Kind::slash;
                add(item);
                ++i;
                continue;
            }
            // An item that may carry a count: k(...), nX, kIw, kFw.d, kEw.d, kAw.
            if (is_digit(c)) item.count = read_number(text, i);
            if (i >= end) return fail("a count that counts nothing");
            const char descriptor = upper(text[i]);
            if (descriptor == '(') {
                if (top_level) restart_text = item_start;
                const std::size_t close = matching_parenthesis(text, i);
                if (close >= end) return fail("a group whose parenthesis does not close");
                item.kind = LayoutItem::Kind::group;
                const int index = add(item);
                read_items(i + 1, close, false, restart_text);
                if (index >= 0) layout_.items[index].end = layout_.item_count;
                i = close + 1;
                continue;
            }
            if (descriptor == 'X') {
                item.kind = LayoutItem::Kind::skip;
                add(item);
                ++i;
                continue;
            }
            if (descriptor != 'I' && descriptor != 'F' && descriptor != 'E' && descriptor != 'A')
                return fail("an item that is no literal, /, nX, Iw, Fw.d, Ew.d, Aw or group");
            ++i;
            item.kind = LayoutItem::Kind::field;
            item.descriptor = descriptor;
            item.width = read_number(text, i);
            if (i < end && text[i] == '.') {
                ++i;
                item.decimals = read_number(text, i);
            }
            if (item.width < 1) return fail("a data field without a width");
            if ((descriptor == 'F' && item.decimals > MAX_FIELD_DIGITS) ||
                (descriptor == 'E' && (item.decimals < 1 || item.decimals > MAX_FIELD_DIGITS)))
                return fail("a real field with more digits than can be edited, or an E field without digits");
            add(item);
        }
    }

private:
    constexpr void fail(const char* problem) {
        if (layout_.problem == nullptr) layout_.problem = problem;
    }

    // Returns the item's index, or -1 when the layout has more items than the
    // capacity.
    constexpr int add(const LayoutItem& item) {
        if (layout_.item_count >= ParsedLayout::CAPACITY) {
            fail("more items than a layout holds");
            return -1;
        }
        layout_.items[layout_.item_count] = item;
        return layout_.item_count++;
    }

    ParsedLayout& layout_;
};

}  // namespace detail

// Reads a layout into its items.
constexpr ParsedLayout parse_layout(std::string_view text) {
    ParsedLayout layout;
    // The items a layout does not use are left untouched, except when the
    // compiler reads it: a constant may hold no value that was never set.
    if (std::is_constant_evaluated())
        for (LayoutItem& item : layout.items) item = LayoutItem{};
    layout.text = text;
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || text.find_first_not_of(' ') != open) {
        layout.problem = "no layout: it starts with its opening parenthesis";
        return layout;
    }
    const std::size_t close = detail::matching_parenthesis(text, open);
    if (close >= text.size()) {
        layout.problem = "a layout whose parenthesis does not close";
        return layout;
    }
    if (text.find_first_not_of(' ', close + 1) != std::string_view::npos) {
        layout.problem = "text after the layout's closing parenthesis";
        return layout;
    }
    // Where the layout resumes when it ends with values left: the repeat
    // count of the last top-level group, or the start of the layout.
    std::size_t restart_text = open + 1;
    detail::LayoutReader(layout).read_items(open + 1, close, true, restart_text);
    layout.restart = layout.item_count;
    for (int i = 0; i < layout.item_count; ++i) {
        if (layout.items[i].start >= restart_text) {
            layout.restart = i;
            break;
        }
    }
    return layout;
}

// Walks a layout as writing records with `value_count` values does: the
// items in order, groups repeated, the data fields taking the values in turn,
// the layout resumed at its restart item while values are left and the last
// pass took some. `sink` hears of every step: literal(item), skip(count),
// field(item, value index) and end_record(). Returns how many values the
// walk took.
template <typename Sink>
constexpr std::size_t walk_layout(const ParsedLayout& layout, std::size_t value_count, Sink& sink) {
    struct Walk {
        const ParsedLayout& layout;
        std::size_t value_count;
        Sink& sink;
        std::size_t next_value = 0;
        bool stopped = false;

        constexpr void run_items(int begin, int end) {
            for (int i = begin; i < end && !stopped;) {
                const LayoutItem& item = layout.items[i];
                switch (item.kind) {
                case LayoutItem::Kind::literal: sink.literal(item); break;
                case LayoutItem::Kind::skip: sink.skip(item.count); break;
                case LayoutItem::Kind::slash: sink.end_record(); break;
                case LayoutItem::Kind::field:
                    for (int k = 0; k < item.count && !stopped; ++k) {
                        if (next_value >= value_count) {
                            stopped = true;
                            break;
                        }
                        sink.field(item, next_value++);
                    }
                    break;
                case LayoutItem::Kind::group:
                    for (int k = 0; k < item.count && !stopped; ++k) run_items(i + 1, item.end);
                    i = item.end;
                    continue;
                }
                ++i;
            }
        }
    };
    Walk walk{layout, value_count, sink};
    std::size_t before = walk.next_value;
    walk.run_items(0, layout.item_count);
    // A pass that took no value (a layout without data fields) is not
    // repeated for the values left over.
    while (!walk.stopped && walk.next_value < value_count && walk.next_value != before) {
        before = walk.next_value;
        sink.end_record();
        walk.run_items(layout.restart, layout.item_count);
    }
    sink.end_record();
    return walk.next_value;
}

namespace detail {

// Called while a layout is checked only when something is wrong: none is a
// constant expression, so the compilation stops at the one that names the
// trouble (and `problem` says more).
void the_layout_cannot_be_read(const char* problem);
void a_value_is_of_another_kind_than_its_field(const char* problem);
void the_layout_never_takes_some_values();

struct KindCheck {
    const FieldKind* kinds;
    const char* problem = nullptr;

    constexpr void literal(const LayoutItem&) {}
    constexpr void skip(int) {}
    constexpr void end_record() {}
    constexpr void field(const LayoutItem& item, std::size_t value) {
        const FieldKind wanted = item.descriptor == 'I'   ? FieldKind::integer
                                 : item.descriptor == 'A' ? FieldKind::text
                                                          : FieldKind::real;
        if (kinds[value] != wanted && problem == nullptr)
            problem = "Iw takes an int, Fw.d and Ew.d a float, Aw a text";
    }
};

template <FieldKind... Kinds>
consteval void check_layout(std::string_view text) {
    const ParsedLayout layout = parse_layout(text);
    if (layout.problem != nullptr) the_layout_cannot_be_read(layout.problem);
    constexpr FieldKind kinds[] = {Kinds..., FieldKind::integer};
    KindCheck check{kinds};
    const std::size_t taken = walk_layout(layout, sizeof...(Kinds), check);
    if (check.problem != nullptr) a_value_is_of_another_kind_than_its_field(check.problem);
    if (taken < sizeof...(Kinds)) the_layout_never_takes_some_values();
}

}  // namespace detail

// A layout literal checked when the program is compiled against the kinds
// of the values it is given (or, for a layout written many times, the most
// values it is given). Constructed only from a constant text.
template <FieldKind... Kinds>
class CheckedLayout {
public:
    template <typename Text>
        requires std::is_convertible_v<const Text&, std::string_view>
    consteval CheckedLayout(const Text& text) : text_(text) {
        detail::check_layout<Kinds...>(text_);
    }

    constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// The layout of a record written with values of the types `Values`.
template <typename... Values>
using LayoutString = CheckedLayout<kind_of<std::remove_cvref_t<Values>>()...>;

// The layouts of a constant table, each checked when the program is
// compiled as one written without values: `pick(i)` gives the i-th text.
template <std::size_t N, typename Pick>
consteval std::array<CheckedLayout<>, N> checked_layouts(Pick pick) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<CheckedLayout<>, N>{CheckedLayout<>(pick(I))...};
    }(std::make_index_sequence<N>{});
}

namespace detail {

consteval bool takes_one_integer(std::string_view text) {
    const ParsedLayout layout = parse_layout(text);
    if (layout.problem != nullptr) the_layout_cannot_be_read(layout.problem);
    constexpr FieldKind kinds[] = {FieldKind::integer};
    KindCheck check{kinds};
    const std::size_t taken = walk_layout(layout, 1, check);
    if (check.problem != nullptr) a_value_is_of_another_kind_than_its_field(check.problem);
    return taken == 1;
}

}  // namespace detail

// A layout written with no value or with one integer: a question that may
// show the number of the material or ply it asks about.
class NumberLayout {
public:
    template <typename Text>
        requires std::is_convertible_v<const Text&, std::string_view>
    consteval NumberLayout(const Text& text) : text_(text), takes_number_(detail::takes_one_integer(text_)) {}

    constexpr std::string_view text() const { return text_; }
    // Whether a data field shows the number.
    constexpr bool takes_number() const { return takes_number_; }

private:
    std::string_view text_;
    bool takes_number_;
};

// One value for a data field, as the writer takes it.
struct LayoutValue {
    FieldKind kind = FieldKind::integer;
    int integer = 0;
    float real = 0.0f;
    std::string_view text;

    LayoutValue() = default;
    LayoutValue(int v) : kind(FieldKind::integer), integer(v) {}
    LayoutValue(float v) : kind(FieldKind::real), real(v) {}
    LayoutValue(std::string_view v) : kind(FieldKind::text), text(v) {}
};

namespace detail {

// Writes the records of a layout read into `layout` with `values`, whose
// kinds its check has seen. Nothing is allocated.
void write_records(std::ostream& out, RecordEnd end, const ParsedLayout& layout, std::span<const LayoutValue> values);

}  // namespace detail

// Writes the records that `layout` produces with `values`.
template <typename... Values>
void write_layout(std::ostream& out, RecordEnd end, LayoutString<std::type_identity_t<Values>...> layout,
                  const Values&... values) {
    const LayoutValue given[] = {LayoutValue(values)..., LayoutValue()};
    detail::write_records(out, end, parse_layout(layout.text()), std::span<const LayoutValue>(given, sizeof...(Values)));
}

// Writes the records of a question's layout: with `number` where the layout
// shows one and `number` is not 0, otherwise without a value.
void write_numbered(std::ostream& out, RecordEnd end, NumberLayout layout, int number);

// The same records as one string with "\n" after each, for tests and tools.
template <typename... Values>
std::string render_layout(LayoutString<std::type_identity_t<Values>...> layout, const Values&... values) {
    std::ostringstream out;
    write_layout<Values...>(out, RecordEnd::console, layout, values...);
    return out.str();
}

// A layout read once, for records written with it many times (the points of
// an envelope): write() does what write_layout does with the same layout and
// values, which may be fewer than the layout was checked for but must be of
// the same kinds, in order.
template <typename... Values>
class Layout {
public:
    explicit Layout(LayoutString<Values...> layout) : parsed_(parse_layout(layout.text())) {}

    template <typename... Given>
    void write(std::ostream& out, RecordEnd end, const Given&... values) const {
        static_assert(sizeof...(Given) <= sizeof...(Values), "more values than the layout was checked for");
        static_assert(same_kinds<Given...>(), "a value of another kind than the layout was checked for");
        const LayoutValue given[] = {LayoutValue(values)..., LayoutValue()};
        detail::write_records(out, end, parsed_, std::span<const LayoutValue>(given, sizeof...(Given)));
    }

private:
    template <typename... Given>
    static consteval bool same_kinds() {
        constexpr FieldKind checked[] = {kind_of<std::remove_cvref_t<Values>>()..., FieldKind::integer};
        constexpr FieldKind given[] = {kind_of<std::remove_cvref_t<Given>>()..., FieldKind::integer};
        for (std::size_t i = 0; i < sizeof...(Given); ++i)
            if (checked[i] != given[i]) return false;
        return true;
    }

    ParsedLayout parsed_;
};

}  // namespace velmora::text

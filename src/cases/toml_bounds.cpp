#include "cases/toml_bounds.hpp"

#include "cases/case_file_error.hpp"

#include <string>
#include <vector>

namespace velmora::input {

namespace {

// One pass over the text as TOML reads it. Where the text is not TOML the
// scan goes on as best it can, always moving forward: the parser reports such
// text after, and a part the scan misreads is only ever counted deeper, never
// shallower, than the parser would take it.
class Scan {
public:
    Scan(std::string_view text, std::string_view file_name) : text_(text), file_name_(file_name) {}

    void run() {
        while (!at_end()) {
            skip_blanks();
            if (at_end()) break;
            const char c = peek();
            if (c == '\n') {
                next_line();
            } else if (c == '#') {
                skip_comment();
            } else if (c == '[') {
                header();
            } else {
                key_value(table_depth_);
                drain_containers();
            }
        }
    }

private:
    // [a.b.c] or [[a.b.c]]: a table as deep as its key, an element of an
    // array of tables one deeper.
    void header() {
        ++at_;
        const bool array_of_tables = !at_end() && peek() == '[';
        if (array_of_tables) ++at_;
        const int element = array_of_tables ? 1 : 0;
        const int depth = key(element) + element;
        count(static_cast<std::size_t>(depth));
        table_depth_ = depth;
        skip_blanks();
        while (!at_end() && peek() == ']') ++at_;
    }

    // KEY = VALUE under a table (or inline table) at `depth`: each part of
    // the key but the last may make a table, and the value counts once.
    void key_value(int depth) {
        const int segments = key(depth);
        if (segments > 1) count(static_cast<std::size_t>(segments - 1));
        skip_blanks();
        if (!at_end() && peek() == '=') {
            ++at_;
            value(depth + segments);
        }
    }

    // A key of dotted parts, each bare or quoted; returns the parts read,
    // having checked the depth each part reaches. Text that starts no key
    // is passed over one byte at a time.
    int key(int depth) {
        int segments = 0;
        while (true) {
            skip_blanks();
            if (at_end()) break;
            const char c = peek();
            if (c != '"' && c != '\'' && !is_bare(c)) break;
            ++segments;
            nest(depth + segments);
            if (c == '"' || c == '\'') string();
            else while (!at_end() && is_bare(peek())) ++at_;
            skip_blanks();
            if (at_end() || peek() != '.') break;
            ++at_;
        }
        if (segments == 0 && !at_end() && peek() != '\n') ++at_;
        return segments;
    }

    // A value whose key reaches `depth`: a string or a number, date or word
    // read whole; an array or inline table is opened here and read by
    // drain_containers.
    void value(int depth) {
        skip_blanks();
        if (at_end()) return;
        count(1);
        const char c = peek();
        if (c == '"' || c == '\'') {
            string();
        } else if (c == '[' || c == '{') {
            nest(depth + 1);
            ++at_;
            open_.push_back({c, depth + 1});
        } else {
            while (!at_end() && std::string_view(",]}#\n").find(peek()) == std::string_view::npos) ++at_;
        }
    }

    // The arrays and inline tables open at the end of a value, to the last
    // one closed.
    void drain_containers() {
        while (!open_.empty() && !at_end()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
            } else if (c == '\n') {
                next_line();
            } else if (c == '#') {
                skip_comment();
            } else if (c == ',') {
                ++at_;
            } else if (c == ']' || c == '}') {
                ++at_;
                open_.pop_back();
            } else if (open_.back().bracket == '[') {
                value(open_.back().depth);
            } else {
                key_value(open_.back().depth);
            }
        }
        open_.clear();
    }

    // A basic or literal string, on one line or on many.
    void string() {
        const char quote = peek();
        const bool multi_line = text_.substr(at_, 3) == std::string(3, quote);
        at_ += multi_line ? 3 : 1;
        while (!at_end()) {
            const char c = peek();
            if (c == '\\' && quote == '"') {
                ++at_;
                if (!at_end() && peek() == '\n') next_line();
                else if (!at_end()) ++at_;
            } else if (c == '\n') {
                if (!multi_line) return;
                next_line();
            } else if (c == quote) {
                if (!multi_line) {
                    ++at_;
                    return;
                }
                std::size_t run = 0;
                while (!at_end() && peek() == quote && run < 5) {
                    ++at_;
                    ++run;
                }
                if (run >= 3) return;
            } else {
                ++at_;
            }
        }
    }

    void nest(int depth) {
        if (depth > CASE_FILE_MAX_NESTING)
            fail("keys, tables and arrays are nested more than " + std::to_string(CASE_FILE_MAX_NESTING) +
                 " levels deep");
    }

    // Fails at the character being read.
    void count(std::size_t values) {
        values_ += values;
        if (values_ > CASE_FILE_MAX_VALUES)
            fail("the case file holds more than " + std::to_string(CASE_FILE_MAX_VALUES) +
                 " tables and values; load cases in bulk belong in a load-case table (`load_case_file`)");
    }

    [[noreturn]] void fail(const std::string& what) const {
        // Columns count characters, as the parser's do.
        std::size_t column = 1;
        for (std::size_t i = line_start_; i < at_ && i < text_.size(); ++i)
            column += (static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80;
        throw CaseFileError(located(file_name_, line_, column, what));
    }

    static bool is_bare(char c) {
        return std::string_view(" \t\r\n=.[]{},#\"'").find(c) == std::string_view::npos;
    }
    void skip_blanks() {
        while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\r')) ++at_;
    }
    void skip_comment() {
        while (!at_end() && peek() != '\n') ++at_;
    }
    void next_line() {
        ++at_;
        ++line_;
        line_start_ = at_;
    }
    bool at_end() const { return at_ >= text_.size(); }
    char peek() const { return text_[at_]; }

    struct Open {
        char bracket;
        int depth;
    };

    std::string_view text_;
    std::string_view file_name_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t line_start_ = 0;
    int table_depth_ = 0;
    std::size_t values_ = 0;
    std::vector<Open> open_;
};

}  // namespace

void check_toml_bounds(std::string_view text, std::string_view file_name) { Scan(text, file_name).run(); }

}  // namespace velmora::input

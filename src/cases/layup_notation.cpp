/*
 * Reads laminate notation by recursive descent over the bytes of the text. parse reads the
 * brackets, the trailing count and the s or T suffix; sequence reads elements split by '/';
 * element reads an angle or a parenthesised sequence with its optional count; angle reads a sign
 * and a number. All of them share one cursor, at_, which only take and skip_blanks advance. On an
 * error the cursor is first set to the offending character, so the LayupNotationError that fail
 * throws carries that character's column. angle_within_half_turn, apart from the parser, folds any
 * angle into (-90, 90].
 */
#include "cases/layup_notation.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmora::input {

namespace {

// The signs an angle may carry; a pair stands for two plies.
enum class Sign { plus, minus, plus_minus, minus_plus };

// Multi-byte characters of the notation, in UTF-8.
constexpr std::string_view PLUS_MINUS = "\u00B1";   // ±
constexpr std::string_view MINUS_PLUS = "\u2213";   // ∓
constexpr std::string_view MINUS_SIGN = "\u2212";   // −

// Characters that a keyboard, a word processor or a copied table puts where a
// sign was meant, and that are not signs of the notation.
struct LookAlike {
    std::string_view character;
    std::string_view name;
};
// Consulted only by fail, and only for reasons that begin with "expected" or "unexpected", to add
// a hint naming the character actually found.
constexpr std::array<LookAlike, 12> LOOK_ALIKES = {{
    {"\u2010", "U+2010 HYPHEN"},
    {"\u2011", "U+2011 NON-BREAKING HYPHEN"},
    {"\u2012", "U+2012 FIGURE DASH"},
    {"\u2013", "U+2013 EN DASH"},
    {"\u2014", "U+2014 EM DASH"},
    {"\u2015", "U+2015 HORIZONTAL BAR"},
    {"\u00AD", "U+00AD SOFT HYPHEN"},
    {"\u02D7", "U+02D7 MODIFIER LETTER MINUS SIGN"},
    {"\u2796", "U+2796 HEAVY MINUS SIGN"},
    {"\uFE63", "U+FE63 SMALL HYPHEN-MINUS"},
    {"\uFF0D", "U+FF0D FULLWIDTH HYPHEN-MINUS"},
    {"\uFF0B", "U+FF0B FULLWIDTH PLUS SIGN"},
}};

// The signs of the notation, which stand only before an angle.
constexpr std::array<LookAlike, 5> SIGNS = {{
    {"+", "'+'"},
    {"-", "'-'"},
    {PLUS_MINUS, "\u00B1 (U+00B1 PLUS-MINUS SIGN)"},
    {MINUS_PLUS, "\u2213 (U+2213 MINUS-OR-PLUS SIGN)"},
    {MINUS_SIGN, "\u2212 (U+2212 MINUS SIGN)"},
}};

// One reading per instance: at_ and depth_ start at zero and parse never resets them.
class Parser {
public:
    Parser(std::string_view text, int max_plies) : text_(text), max_plies_(max_plies) {}

    LayupNotation parse() {
        LayupNotation result;
        skip_blanks();
        if (!take("[")) fail("a layup starts with '['");
        std::vector<float> plies = sequence();
        skip_blanks();
        // Once sequence returns, the text has either run out, so the ']' is missing, or some other
        // character stopped it.
        if (!take("]")) fail(at_end() ? "the layup ends before its ']'" : "expected '/' or ']'");
        skip_blanks();
        // After ']' a bare digit is accepted as a count, so "[0/90]2s" repeats to 0/90/0/90 and
        // then mirrors to 8 plies.
        if (starts_count(false)) plies = repeated(plies, count());
        skip_blanks();
        // The doubled size is checked before the mirror is appended: "[0/45]s" becomes 0/45/45/0.
        if (take("s") || take("S")) {
            result.symmetric = true;
            check_size(2 * plies.size());
            plies.insert(plies.end(), plies.rbegin(), plies.rend());
        } else {
            // "T" is optional and changes nothing in the result.
            take("T");
        }
        skip_blanks();
        if (!at_end()) fail("unexpected text after the layup");
        result.angles_degrees = std::move(plies);
        return result;
    }

private:
    std::vector<float> sequence() {
        std::vector<float> plies;
        while (true) {
            skip_blanks();
            const std::vector<float> part = element();
            // The running total is checked before each element's plies are appended, so the vector
            // never grows past max_plies_.
            check_size(plies.size() + part.size());
            plies.insert(plies.end(), part.begin(), part.end());
            skip_blanks();
            if (!take("/")) return plies;
        }
    }

    std::vector<float> element() {
        std::vector<float> plies;
        bool group = false;
        // Kept so that a nesting error points at the '(' that went too deep rather than at what
        // follows it.
        const std::size_t opening = at_;
        if (take("(")) {
            group = true;
            if (++depth_ > MAX_NESTING) {
                at_ = opening;
                fail("groups are nested more than " + std::to_string(MAX_NESTING) + " deep");
            }
            plies = sequence();
            --depth_;
            skip_blanks();
            if (!take(")")) fail(at_end() ? "a '(' is not closed" : "expected '/' or ')'");
        } else {
            plies = angle();
        }
        // When no count follows, the cursor goes back to the element's end; the callers skip
        // blanks again themselves.
        const std::size_t before_blanks = at_;
        skip_blanks();
        // A group takes "2" or "_2", but a single angle takes only "_2": in "[0 2]" the 2 is not a
        // count, so parse stops at it with "expected '/' or ']'".
        if (starts_count(!group)) return repeated(plies, count());
        at_ = before_blanks;
        return plies;
    }

    std::vector<float> angle() {
        const std::size_t start = at_;
        Sign sign = Sign::plus;
        // The paired forms are tried before a lone '+' or '-', so "+-45" gives the two plies 45
        // and -45 instead of stopping after '+'.
        if (take(PLUS_MINUS) || take("+-"))
            sign = Sign::plus_minus;
        else if (take(MINUS_PLUS) || take("-+"))
            sign = Sign::minus_plus;
        else if (take("-") || take(MINUS_SIGN))
            sign = Sign::minus;
        else
            take("+");
        // Digits and dots are taken greedily; from_chars must then use all of them, so "4.5.1"
        // fails here instead of leaving ".1" behind.
        const std::size_t digits = at_;
        while (!at_end() && (is_digit(peek()) || peek() == '.')) ++at_;
        // The cursor goes back to the sign, so in "[+/90]" the error names the lone '+'.
        if (at_ == digits) {
            at_ = start;
            fail(at_end() ? "the layup ends where an angle or '(' is expected" : "expected an angle or '('");
        }
        float value = 0.0f;
        const char* first = text_.data() + digits;
        const char* last = text_.data() + at_;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) {
            at_ = digits;
            fail("expected an angle in degrees, such as 45 or 22.5");
        }
        if (!std::isfinite(value)) {
            at_ = digits;
            fail("the angle is not finite");
        }
        // The sign is applied only later, so value is never negative here and a single test bounds
        // both ends: "-200" reads 200 and fails.
        if (value > MAX_ANGLE_DEGREES) {
            at_ = start;
            fail(std::string(ANGLE_RANGE));
        }
        switch (sign) {
        case Sign::plus: return {value};
        case Sign::minus: return {-value};
        case Sign::plus_minus: return {value, -value};
        case Sign::minus_plus: return {-value, value};
        }
        return {value};
    }

    // A count follows: digits, or "_" and digits; after a single angle only
    // the "_" form, so that "02" is never read as a count.
    bool starts_count(bool underscore_required) const {
        if (at_end()) return false;
        if (peek() == '_') return true;
        return !underscore_required && is_digit(peek());
    }

    // The "_" is optional here, and blanks may follow it. A count too large for size_t is
    // saturated to its maximum, which repeated then reports as too many plies rather than as bad
    // text.
    std::size_t count() {
        take("_");
        skip_blanks();
        const std::size_t start = at_;
        while (!at_end() && is_digit(peek())) ++at_;
        if (at_ == start) fail("expected a count after '_'");
        std::size_t value = 0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, value);
        if (error == std::errc::result_out_of_range) value = std::numeric_limits<std::size_t>::max();
        (void)end;
        if (value == 0) {
            at_ = start;
            fail("a count must be at least 1");
        }
        return value;
    }

    // The repeat count is tested alone first, so the product is only relied on when the count is
    // at most max_plies_. check_size with max_plies_ + 1 always throws and gives the usual
    // message.
    std::vector<float> repeated(const std::vector<float>& plies, std::size_t times) {
        if (times > static_cast<std::size_t>(max_plies_) || plies.size() * times > static_cast<std::size_t>(max_plies_))
            check_size(static_cast<std::size_t>(max_plies_) + 1);
        std::vector<float> result;
        result.reserve(plies.size() * times);
        for (std::size_t i = 0; i < times; ++i) result.insert(result.end(), plies.begin(), plies.end());
        return result;
    }

    void check_size(std::size_t plies) const {
        if (plies > static_cast<std::size_t>(max_plies_))
            fail("the layup has more than " + std::to_string(max_plies_) + " plies");
    }

    // A failure at the character at `at_`; where the grammar expected
    // something else, a sign out of place, or a character that only looks
    // like one, is named.
    [[noreturn]] void fail(const std::string& reason) const {
        // Reasons that state a rule, such as a zero count, are reported without any hint.
        if (!reason.starts_with("expected") && !reason.starts_with("unexpected"))
            throw LayupNotationError(reason, column_of(at_));
        // The min keeps substr in range when at_ sits at the end of the text.
        const std::string_view here = text_.substr(std::min(at_, text_.size()));
        for (const LookAlike& look_alike : LOOK_ALIKES)
            if (here.starts_with(look_alike.character))
                throw LayupNotationError(reason + "; \"" + std::string(look_alike.character) + "\" (" +
                                             std::string(look_alike.name) +
                                             ") looks like a sign but is not one: write - or \u2212 (U+2212)",
                                         column_of(at_));
        // For "[0/90+]" the reason "expected '/' or ']'" becomes "...; the sign '+' stands only
        // before an angle".
        for (const LookAlike& sign : SIGNS)
            if (here.starts_with(sign.character))
                throw LayupNotationError(reason + "; the sign " + std::string(sign.name) +
                                             " stands only before an angle",
                                         column_of(at_));
        throw LayupNotationError(reason, column_of(at_));
    }

    // The 1-based position of byte `offset`, counted in characters.
    std::size_t column_of(std::size_t offset) const {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: in "[±45" the
        // '4' is byte 3 but column 3, since '±' takes two bytes.
        std::size_t column = 1;
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i)
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
        return column;
    }

    bool take(std::string_view token) {
        // substr shortens the token's length at the end of the text, so a token longer than what
        // remains simply fails to match.
        if (text_.substr(at_, token.size()) != token) return false;
        at_ += token.size();
        return true;
    }
    void skip_blanks() {
        while (!at_end() && (peek() == ' ' || peek() == '\t')) ++at_;
    }
    bool at_end() const { return at_ >= text_.size(); }
    char peek() const { return text_[at_]; }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    // Groups within groups: a few levels serve any real layup, and a bound
    // keeps the reading's depth small whatever the text.
    static constexpr int MAX_NESTING = 16;

    std::string_view text_;
    int max_plies_;
    // Byte offset of the next unread character, never beyond text_.size().
    std::size_t at_ = 0;
    // How many groups enclose the cursor, checked against MAX_NESTING.
    int depth_ = 0;
};

}  // namespace

float angle_within_half_turn(float degrees) {
    // The remainder is exact, and so is taking 180 from a remainder beyond 90
    // or adding it to one at or below -90 (the two differ by at most a factor
    // of two).
    float angle = std::fmod(degrees, 180.0f);
    // fmod keeps the sign of degrees: -135 stays -135, which is at or below -90, so 180 is added
    // and the result is 45.
    if (angle > 90.0f) angle -= 180.0f;
    else if (angle <= -90.0f) angle += 180.0f;
    // fmod(-180, 180) is -0, and this returns +0 for it.
    return angle == 0.0f ? 0.0f : angle;
}

LayupNotation expand_layup(std::string_view notation, int max_plies) { return Parser(notation, max_plies).parse(); }

}  // namespace velmora::input

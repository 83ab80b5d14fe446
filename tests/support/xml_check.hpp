/*
 * Walks the text once with one shared cursor, skipping a leading declaration, then alternates
 * between the stretch of text before the next '<' and the markup that '<' opens. Text inside an
 * element goes through the character-data check, and text outside every element may only be
 * whitespace. Start and end tags are matched against a stack of open element names. A flag records
 * that a root was opened, so a later top-level element is refused. The first problem found ends
 * the walk, and its message carries the byte offset where the offending construct begins.
 */
#pragma once

// A small check that a text is well-formed XML, as far as an SVG document
// written by a program uses it: an optional declaration, one root element,
// nested elements with quoted attributes, character data with the five
// predefined entities and character references, comments. It returns what is
// wrong and where, or an empty string. It is no validator: it tests only that
// any XML parser would accept the text.

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace velmora::testing {

// Every lambda below shares the cursor i, and read_name and skip_space move it, so the order of
// the calls decides what each one sees. A problem is reported as soon as it is met, so only the
// first one in the text is ever returned.
inline std::string xml_problem(const std::string& text) {
    std::size_t i = 0;
    // Offsets count bytes from zero, so a stray '<' as the eleventh byte is reported as "at byte
    // 10".
    const auto at = [&](std::size_t where) { return " at byte " + std::to_string(where); };
    // The cast keeps bytes above 0x7f within the range std::isalnum accepts.
    const auto name_char = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '-' || c == '_' || c == '.';
    };
    const auto skip_space = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    };
    // Returns an empty string without moving i when the cursor is not on a name character, and
    // every caller treats that empty result as the error.
    const auto read_name = [&]() {
        const std::size_t start = i;
        while (i < text.size() && name_char(text[i])) ++i;
        return text.substr(start, i - start);
    };
    // Character data or an attribute value up to `stop`: every & starts a
    // known entity or a character reference, no < inside.
    const auto check_text = [&](std::size_t from, std::size_t to) -> std::string {
        // The range is half-open, [from, to). For character data `to` is the next '<' or the end
        // of the text, and for an attribute value it is the closing quote.
        for (std::size_t k = from; k < to; ++k) {
            const auto c = static_cast<unsigned char>(text[k]);
            if (c == '<') return "a < inside text" + at(k);
            // Only control bytes below 0x20 are refused, apart from tab, line feed and carriage
            // return, so 0x7f and every byte from 0x80 up pass.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "a control character" + at(k);
            if (c != '&') continue;
            const std::size_t semicolon = text.find(';', k);
            // The ';' must fall inside the range. A ';' found only after the next tag or the
            // closing quote does not close this reference.
            if (semicolon == std::string::npos || semicolon > to) return "an unterminated reference" + at(k);
            const std::string entity = text.substr(k + 1, semicolon - k - 1);
            static const std::set<std::string> known = {"amp", "lt", "gt", "quot", "apos"};
            // A reference is taken from a leading '#' and at least one character after it; "&#38;"
            // gives entity "#38", three characters long, and passes.
            const bool reference = entity.size() > 1 && entity[0] == '#';
            if (known.count(entity) == 0 && !reference) return "an unknown entity &" + entity + ";" + at(k);
            // Jumping to the ';' lets the loop's ++k resume right after the reference.
            k = semicolon;
        }
        return "";
    };

    // A declaration is recognised only at byte 0, and what lies between "<?xml" and "?>" is not
    // looked at.
    if (text.compare(0, 5, "<?xml") == 0) {
        const std::size_t end = text.find("?>");
        if (end == std::string::npos) return "an unterminated XML declaration";
        i = end + 2;
    }
    // Stack of the names of elements opened and not yet closed. root_seen stays true after the
    // root closes, so a later element at the top level is refused as a second root.
    std::vector<std::string> open;
    bool root_seen = false;
    while (true) {
        const std::size_t lt = text.find('<', i);
        const std::size_t stop = lt == std::string::npos ? text.size() : lt;
        // Outside every element, whether before the root, after it, or between the declaration and
        // the root, only whitespace may appear.
        if (open.empty()) {
            for (std::size_t k = i; k < stop; ++k)
                if (std::isspace(static_cast<unsigned char>(text[k])) == 0)
                    return "text outside the root element" + at(k);
        } else if (const std::string problem = check_text(i, stop); !problem.empty()) {
            return problem;
        }
        // The loop ends only when no '<' is left, and the stack and root checks come after it.
        if (lt == std::string::npos) break;
        i = lt + 1;
        // Comments are handled before any tag rule, so they are accepted outside the root as well,
        // and their contents are not checked.
        if (text.compare(i, 3, "!--") == 0) {
            const std::size_t end = text.find("-->", i);
            if (end == std::string::npos) return "an unterminated comment" + at(lt);
            i = end + 3;
            continue;
        }
        if (i < text.size() && text[i] == '/') {
            ++i;
            const std::string name = read_name();
            skip_space();
            if (i >= text.size() || text[i] != '>') return "a malformed end tag" + at(lt);
            ++i;
            // A start tag never pushes an empty name, so "</>" ends up here as not closing the
            // open element.
            if (open.empty() || open.back() != name) return "</" + name + "> does not close the open element" + at(lt);
            open.pop_back();
            continue;
        }
        // Any "<?" after the start, or any "<!" that does not begin a comment, yields an empty
        // name here and is reported as a tag without a name.
        const std::string name = read_name();
        if (name.empty()) return "a tag without a name" + at(lt);
        if (open.empty() && root_seen) return "a second root element" + at(lt);
        root_seen = true;
        // Names seen in this one tag, so a repeated attribute is caught by insert returning false.
        std::set<std::string> attributes;
        while (true) {
            skip_space();
            if (i >= text.size()) return "an unterminated tag <" + name + at(lt);
            // "/>" is tested before another attribute is read, so "<a/>" and "<a x='1'/>" both end
            // the loop here.
            if (text[i] == '>' || text.compare(i, 2, "/>") == 0) break;
            const std::size_t attribute_at = i;
            const std::string attribute = read_name();
            if (attribute.empty()) return "a malformed attribute in <" + name + ">" + at(attribute_at);
            if (!attributes.insert(attribute).second) return "attribute " + attribute + " twice" + at(attribute_at);
            skip_space();
            if (i >= text.size() || text[i] != '=') return "attribute " + attribute + " without a value" + at(i);
            ++i;
            skip_space();
            if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return "an unquoted attribute value" + at(i);
            const char quote = text[i];
            // The value ends at the next quote of the same kind, so the other kind of quote may
            // appear inside it.
            const std::size_t end = text.find(quote, i + 1);
            if (end == std::string::npos) return "an unterminated attribute value" + at(i);
            // The quotes themselves are excluded, and a '<' or a bad '&' inside the value is
            // refused just as it would be in text.
            if (const std::string problem = check_text(i + 1, end); !problem.empty()) return problem;
            i = end + 1;
        }
        // Here text[i] is either '>' or the '/' of "/>", since the attribute loop breaks only on
        // those two. A self-closing element is never pushed.
        if (text[i] == '>') {
            open.push_back(name);
            ++i;
        } else {
            i += 2;
        }
    }
    // An unclosed element is reported before a missing root, so an input like "<a>" gives "<a> is
    // never closed".
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    if (!root_seen) return "no root element";
    return "";
}

}  // namespace velmora::testing

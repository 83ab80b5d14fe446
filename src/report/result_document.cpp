/*
 * Writes a ResultDocument tree as indented JSON text, picking a layout for each container.
 * Containers that are empty or hold only scalars go on one line; any other container puts one
 * member on each line, indented two spaces per depth. write_value picks the layout and recurses
 * through write_nested with the depth raised by one, and floating-point numbers are printed in
 * their shortest single-precision form.
 */
#include "report/result_document.hpp"

#include "text/shortest_real.hpp"

#include <cmath>

namespace velmora::report {

namespace {

bool is_container(const ResultDocument& value) { return value.is_object() || value.is_array(); }

// An empty container has no member that is a container, so it counts as all-scalar.
bool all_scalar(const ResultDocument& container) {
    for (const ResultDocument& member : container)
        if (is_container(member)) return false;
    return true;
}

void write_scalar(std::ostream& out, const ResultDocument& value) {
    if (value.is_number_float()) {
        // Reading the number as a float makes the printed digits the shortest ones for its
        // single-precision value.
        const float real = value.get<float>();
        if (!std::isfinite(real)) {
            out << "null";
            return;
        }
        // A real always looks like one ("90.0", not "90"), so that readers
        // keep it a real and a negative zero keeps its sign.
        const std::string digits = text::shortest_real(real);
        out << digits;
        if (digits.find_first_of(".e") == std::string::npos) out << ".0";
    } else {
        // Integers, booleans, null and texts (escaped as JSON requires).
        out << value.dump();
    }
}

void write_value(std::ostream& out, const ResultDocument& value, int depth);

// Building a ResultDocument from the key reuses dump's string escaping for member names.
void write_member_key(std::ostream& out, const std::string& key) { out << ResultDocument(key).dump() << ": "; }

// A container with containers inside: one member a line, indented.
void write_nested(std::ostream& out, const ResultDocument& container, int depth) {
    const bool object = container.is_object();
    out << (object ? '{' : '[') << '\n';
    // Members sit one level deeper than the container's closing bracket, so at depth 1 the members
    // are indented 4 spaces and the bracket 2.
    const std::string indent(static_cast<std::size_t>(2 * (depth + 1)), ' ');
    bool first = true;
    for (auto member = container.begin(); member != container.end(); ++member) {
        if (!first) out << ",\n";
        first = false;
        out << indent;
        if (object) write_member_key(out, member.key());
        write_value(out, *member, depth + 1);
    }
    out << '\n' << std::string(static_cast<std::size_t>(2 * depth), ' ') << (object ? '}' : ']');
}

// A container of scalars only: on one line.
void write_flat(std::ostream& out, const ResultDocument& container) {
    const bool object = container.is_object();
    out << (object ? '{' : '[');
    bool first = true;
    for (auto member = container.begin(); member != container.end(); ++member) {
        if (!first) out << ", ";
        first = false;
        if (object) write_member_key(out, member.key());
        // write_value sends only empty or all-scalar containers here, so each member can be
        // written as a scalar.
        write_scalar(out, *member);
    }
    out << (object ? '}' : ']');
}

void write_value(std::ostream& out, const ResultDocument& value, int depth) {
    if (!is_container(value))
        write_scalar(out, value);
    else if (value.empty() || all_scalar(value))
        write_flat(out, value);
    else
        write_nested(out, value, depth);
}

}  // namespace

void write_document(std::ostream& out, const ResultDocument& document) {
    write_value(out, document, 0);
    // The document ends with a line end, as JsonWriter::finish also writes.
    out << '\n';
}

}  // namespace velmora::report

#include "text/free_form.hpp"

namespace velmora::text {

// Placeholder until free-form reading and writing exist.
ReadOutcome read_free_form(std::istream&, std::span<const ReadItem>) { return ReadOutcome::end_of_input; }
ReadOutcome read_free_form(std::istream& in, std::initializer_list<ReadItem> items) {
    return read_free_form(in, std::span<const ReadItem>(items.begin(), items.size()));
}
ReadOutcome read_answer_character(std::istream&, char&) { return ReadOutcome::end_of_input; }
void write_free_form(std::ostream&, std::span<const WriteItem>) {}
void write_free_form(std::ostream& out, std::initializer_list<WriteItem> items) {
    write_free_form(out, std::span<const WriteItem>(items.begin(), items.size()));
}

}  // namespace velmora::text

#pragma once

#include "model/error.hpp"
#include "text/free_form.hpp"

#include <string>
#include <utility>

namespace velmora::text {

// Raised by a keyboard read that cannot go on: a read without recovery that
// meets text that is not a number, or any keyboard read that meets the end of
// input or an answer longer than MAX_RECORD_LENGTH, or a data file whose rows
// after a good count cannot be read or leave a value empty. The run ends with
// the message as one line on standard error.
class InputFailure : public model::Error {
public:
    enum class Source { keyboard, data_file };

    InputFailure(std::string question_name, ReadOutcome read_outcome, Source from = Source::keyboard)
        : model::Error(model::ErrorKind::input, message_for(question_name, read_outcome, from)),
          question(std::move(question_name)),
          outcome(read_outcome),
          source(from) {}

    std::string message() const { return what(); }

    std::string question;  // the question being answered, or the data file and its item
    ReadOutcome outcome;   // end_of_input, error, record_too_long or (a data file) missing_value
    Source source;

private:
    static std::string message_for(const std::string& question, ReadOutcome outcome, Source source) {
        if (source == Source::data_file) {
            if (outcome == ReadOutcome::end_of_input) return "the data file " + question + " ends too early";
            if (outcome == ReadOutcome::record_too_long)
                return "the data file " + question + " holds a line longer than 1 MiB";
            if (outcome == ReadOutcome::missing_value)
                return "the data file " + question + " holds an empty field where a number belongs";
            return "the data file " + question + " holds text that is not a number";
        }
        if (outcome == ReadOutcome::end_of_input) return "input ended while answering \"" + question + "\"";
        if (outcome == ReadOutcome::record_too_long)
            return "the answer to \"" + question + "\" is longer than 1 MiB";
        return "the answer to \"" + question + "\" is not a valid number";
    }
};

}  // namespace velmora::text

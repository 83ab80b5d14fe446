#pragma once

#include "text/free_form.hpp"

#include <string>

namespace velmora::text {

// Raised by a keyboard read that cannot go on: a read without recovery that
// meets text that is not a number, or any keyboard read that meets the end of
// input. The run ends with a one-line message on standard error.
struct InputFailure {
    std::string question;  // the question that was being answered
    ReadOutcome outcome;   // end_of_input or error

    std::string message() const {
        if (outcome == ReadOutcome::end_of_input)
            return "velmora: input ended while answering \"" + question + "\"";
        return "velmora: the answer to \"" + question + "\" is not a valid number";
    }
};

}  // namespace velmora::text

/*
 * Checks that an InputFailure, raised for either a keyboard answer or a data file, is caught as a
 * model::Error of kind input whose single-line message comes from the question, the read outcome
 * and the source. Each table row is thrown, caught through the base class, and then checked field
 * by field.
 */
#include "text/input_failure.hpp"

#include "model/error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmora::text::InputFailure;
using velmora::text::ReadOutcome;

// The run ends through the program's one error family: whoever catches a
// model::Error writes what() as the one line on standard error and leaves
// with its exit status.
TEST(InputFailure, EndsTheRunAsAnErrorWithItsOneLineMessage) {
    struct Case {
        const char* question;
        ReadOutcome outcome;
        InputFailure::Source source;
        const char* message;
    };
    // The six rows pair each of the three outcomes with both sources. The wording depends on both,
    // so an error from a data file reads "holds text that is not a number", but from the keyboard
    // it reads "is not a valid number".
    const Case cases[] = {
        {"ENTER NUMBER OF MATERIALS", ReadOutcome::end_of_input, InputFailure::Source::keyboard,
         "input ended while answering \"ENTER NUMBER OF MATERIALS\""},
        {"E11, E22, NU12, AND G12 OF MATERIAL 2", ReadOutcome::error, InputFailure::Source::keyboard,
         "the answer to \"E11, E22, NU12, AND G12 OF MATERIAL 2\" is not a valid number"},
        {"./FSTRS.DAT (STRENGTHS OF MATERIAL 2)", ReadOutcome::end_of_input, InputFailure::Source::data_file,
         "the data file ./FSTRS.DAT (STRENGTHS OF MATERIAL 2) ends too early"},
        {"./LAMINATE (PLY 1)", ReadOutcome::error, InputFailure::Source::data_file,
         "the data file ./LAMINATE (PLY 1) holds text that is not a number"},
        {"ENTER STRESS-FREE TEMPERATURE (DEGS)", ReadOutcome::record_too_long, InputFailure::Source::keyboard,
         "the answer to \"ENTER STRESS-FREE TEMPERATURE (DEGS)\" is longer than 1 MiB"},
        {"./LAMINATE (NUMBER OF PLIES)", ReadOutcome::record_too_long, InputFailure::Source::data_file,
         "the data file ./LAMINATE (NUMBER OF PLIES) holds a line longer than 1 MiB"},
    };
    for (const Case& c : cases) {
        // The trace labels any failed expectation with its row's expected message.
        SCOPED_TRACE(c.message);
        try {
            // The keyboard is the source unless a data file is named.
            if (c.source == InputFailure::Source::keyboard) throw InputFailure(c.question, c.outcome);
            // Data-file rows pass the source explicitly, while keyboard rows use the two-argument
            // form to test the default.
            throw InputFailure(c.question, c.outcome, c.source);
        } catch (const velmora::model::Error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            EXPECT_EQ(error.kind(), velmora::model::ErrorKind::input);
            // ASSERT_NE ends this row before a null failure would be dereferenced.
            const auto* failure = dynamic_cast<const InputFailure*>(&error);
            ASSERT_NE(failure, nullptr);
            EXPECT_EQ(failure->message(), c.message);
            EXPECT_EQ(failure->question, c.question);
            EXPECT_EQ(failure->outcome, c.outcome);
            EXPECT_EQ(failure->source, c.source);
        }
    }
}

}  // namespace

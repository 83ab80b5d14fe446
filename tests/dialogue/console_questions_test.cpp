/*
 * Tests the console question helpers `ask_yes_no`, `ask_number` and `confirm_block`. Each one is
 * driven through `run_scripted` with a scripted input string, and the test checks the console
 * output, the value returned, the input left unread and any failure recorded. A wrong yes/no
 * answer prints the error text and asks again. End of input and overlong lines end the run with a
 * failure that names the question and its outcome. One case bypasses the harness and feeds an
 * endless stream to check exactly how far an overlong read goes.
 */
#include "dialogue/console_questions.hpp"

#include "dialogue/dialogue_harness.hpp"
#include "dialogue/dialogue_texts.hpp"
#include "text/counting_input.hpp"
#include "text/free_form.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using velmora::model::AnalysisCase;
using velmora::input::Question;
using velmora::input::Recovery;
using velmora::input::WrongAnswer;
using velmora::testing::run_scripted;
using velmora::text::Console;
using velmora::text::ReadOutcome;
namespace texts = velmora::testing::texts;

// The first string is what a failure names; the second is the format whose output the tests
// compare against `texts::READ_PROPERTIES`.
constexpr Question READ_PROPERTIES{"READ MATERIAL PROPERTIES FROM FILE? (Y/N)",
                                   "(/,'   READ MATERIAL PROPERTIES FROM FILE? (Y/N)',/)"};

// `unread` is the input still waiting after the accepted line; `answer` keeps the character
// exactly as it was typed.
struct YesNoCase {
    const char* input;
    bool yes;
    char answer;
    int wrong_answers;  // yes_no_error messages before the accepted answer
    const char* unread;
};

TEST(YesNoQuestion, OnlyTheFirstCharacterOfTheLineCounts) {
    // Only the first character decides, so "yes" and "no thanks" are accepted as 'y' and 'n'. A
    // line that starts with a blank, is empty, or begins with CR counts as a wrong answer.
    const YesNoCase cases[] = {
        {"Y\n", true, 'Y', 0, ""},
        {"y\nnext\n", true, 'y', 0, "next\n"},
        {"yes\n", true, 'y', 0, ""},
        {"N\n", false, 'N', 0, ""},
        {"no thanks\n", false, 'n', 0, ""},
        {" y\nY\n", true, 'Y', 1, ""},    // a leading blank is no answer
        {"\nn\n", false, 'n', 1, ""},      // nor is an empty line
        {"\r\nN\r\n", false, 'N', 1, ""},  // nor one that ends in CR LF
        {"x\n1\nOK\nN\n", false, 'N', 3, ""},
    };
    for (const YesNoCase& c : cases) {
        AnalysisCase analysis{};
        char answer = '\0';
        bool yes = false;
        const auto run = run_scripted(analysis, c.input, [&](AnalysisCase&, Console& console) {
            yes = velmora::input::ask_yes_no(console, READ_PROPERTIES, answer);
        });
        std::string expected = texts::READ_PROPERTIES;
        // Each wrong answer adds the error text and the question again, so "x\n1\nOK\nN\n" with
        // three wrong answers expects the question four times.
        for (int i = 0; i < c.wrong_answers; ++i) expected += std::string(texts::YES_NO_ERROR) + texts::READ_PROPERTIES;
        ASSERT_FALSE(run.failure) << c.input;
        EXPECT_EQ(run.out, expected) << c.input;
        EXPECT_EQ(yes, c.yes) << c.input;
        EXPECT_EQ(answer, c.answer) << c.input;
        EXPECT_EQ(run.unread, c.unread) << c.input;
    }
}

TEST(YesNoQuestion, EndOfInputEndsTheRunNamingTheQuestion) {
    // The empty input ends at once; "maybe\n" is a wrong answer followed by end of input, so both
    // fail with `end_of_input`.
    for (const char* input : {"", "maybe\n"}) {
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, input, [](AnalysisCase&, Console& console) {
            velmora::input::ask_yes_no(console, READ_PROPERTIES);
        });
        ASSERT_TRUE(run.failure) << input;
        EXPECT_EQ(run.failure->question, "READ MATERIAL PROPERTIES FROM FILE? (Y/N)");
        EXPECT_EQ(run.failure->outcome, ReadOutcome::end_of_input);
    }
}

TEST(NumericAnswer, RecoveryDecidesWhetherUnreadableTextEndsTheRun) {
    // The third member fills the I3 field, which prints 7 as "  7" in the expected output, while
    // the failure names the question with a single space before the 7.
    constexpr Question PLY{"INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY",
                           "(/,'   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY ',I3)", 7};
    struct Case {
        const char* input;
        Recovery recovery;
        bool answered;
        bool fails;
        ReadOutcome outcome;
    };
    // With `ask_again`, unreadable text makes `ask_number` return false without a failure, and
    // "2\n-45\n" shows the second value may sit on the next line. With `none`, the same text fails
    // with `error`, and a missing second value ("2\n") fails with `end_of_input`.
    const Case cases[] = {
        {"2 -45\n", Recovery::none, true, false, ReadOutcome::success},
        {"2\n-45\n", Recovery::ask_again, true, false, ReadOutcome::success},
        {"x 45\n", Recovery::ask_again, false, false, ReadOutcome::success},
        {"x 45\n", Recovery::none, false, true, ReadOutcome::error},
        {"", Recovery::ask_again, false, true, ReadOutcome::end_of_input},
        {"2\n", Recovery::none, false, true, ReadOutcome::end_of_input},
    };
    for (const Case& c : cases) {
        AnalysisCase analysis{};
        int material = 0;
        float angle = 0.0f;
        bool answered = false;
        const auto run = run_scripted(analysis, c.input, [&](AnalysisCase&, Console& console) {
            answered = velmora::input::ask_number(console, PLY, {material, angle}, c.recovery);
        });
        // The prompt appears exactly once in every case, so a false return leaves any re-asking to
        // the caller.
        EXPECT_EQ(run.out, "\n   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY   7\n") << c.input;
        EXPECT_EQ(answered, c.answered) << c.input;
        ASSERT_EQ(run.failure.has_value(), c.fails) << c.input;
        if (c.fails) {
            EXPECT_EQ(run.failure->question, "INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY 7");
            EXPECT_EQ(run.failure->outcome, c.outcome) << c.input;
        }
        if (c.answered) {
            EXPECT_EQ(material, 2);
            EXPECT_EQ(angle, -45.0f);
        }
    }
}

// Printing two lines lets the block-confirmation tests count how often the echo was repeated.
void echo_two_lines(std::ostream& out, const AnalysisCase&) { out << "ECHO 1\nECHO 2\n"; }

// The rest of an overlong answer can never be skipped to reach the next
// one, so even a question that asks again after unreadable text ends the run.
TEST(OverlongAnswer, EndsTheRunEvenWhereUnreadableTextIsAskedAgain) {
    using velmora::text::MAX_RECORD_LENGTH;
    constexpr Question TEMPERATURE{"ENTER STRESS-FREE TEMPERATURE (DEGS)",
                                   "(/,'   ENTER STRESS-FREE TEMPERATURE (DEGS)')"};
    // One blank past the bound, so each case's first line is overlong wherever the value or bad
    // text sits; the "21" line after it must never be reached.
    const std::string over(MAX_RECORD_LENGTH + 1, ' ');
    struct Case {
        const char* name;
        std::string input;
        Recovery recovery;
    };
    const Case cases[] = {
        {"blanks_before_the_value", over + "177\n21\n", Recovery::ask_again},
        {"value_then_blanks", "177" + over + "\n21\n", Recovery::ask_again},
        {"bad_text_then_blanks", "hot" + over + "\n21\n", Recovery::ask_again},
        {"without_recovery", over + "177\n", Recovery::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisCase analysis{};
        float temperature = 0.0f;
        const auto run = run_scripted(analysis, c.input, [&](AnalysisCase&, Console& console) {
            velmora::input::ask_number(console, TEMPERATURE, {temperature}, c.recovery);
        });
        EXPECT_EQ(run.out, "\n   ENTER STRESS-FREE TEMPERATURE (DEGS)\n");
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(run.failure->outcome, ReadOutcome::record_too_long);
        EXPECT_EQ(run.failure->message(),
                  "the answer to \"ENTER STRESS-FREE TEMPERATURE (DEGS)\" is longer than 1 MiB");
    }

    // An endless line of digits at a question that asks again: the read stops
    // one character beyond the bound.
    velmora::testing::CountingInput endless("", '9');
    // `CountingInput` serves as the stream buffer, so `characters_read` reports how much the read
    // actually consumed.
    std::istream in(&endless);
    std::ostringstream out, err;
    Console console{in, out, err};
    float temperature = 0.0f;
    // Called outside `run_scripted`, so the failure arrives as a thrown `InputFailure` rather than
    // a recorded one.
    try {
        velmora::input::ask_number(console, TEMPERATURE, {temperature}, Recovery::ask_again);
        ADD_FAILURE() << "an endless answer was accepted";
    } catch (const velmora::text::InputFailure& failure) {
        EXPECT_EQ(failure.outcome, ReadOutcome::record_too_long);
    }
    EXPECT_EQ(endless.characters_read(), MAX_RECORD_LENGTH + 1);
}

TEST(OverlongAnswer, EndsAYesNoQuestionAndABlockConfirmation) {
    // A leading 'y' plus `MAX_RECORD_LENGTH` more makes the line one character over the bound even
    // though its first character is a valid answer.
    const std::string over = "y" + std::string(velmora::text::MAX_RECORD_LENGTH, 'y') + "\nY\n";
    AnalysisCase analysis{};
    const auto question = run_scripted(analysis, over, [](AnalysisCase&, Console& console) {
        velmora::input::ask_yes_no(console, READ_PROPERTIES);
    });
    ASSERT_TRUE(question.failure);
    EXPECT_EQ(question.failure->message(),
              "the answer to \"READ MATERIAL PROPERTIES FROM FILE? (Y/N)\" is longer than 1 MiB");

    // `confirm_block` asks "IS THIS CORRECT? (Y/N)", and that question is what its failure names.
    const auto block = run_scripted(analysis, over, [](AnalysisCase& a, Console& console) {
        velmora::input::confirm_block(console, a, echo_two_lines, WrongAnswer::repeat_echo);
    });
    ASSERT_TRUE(block.failure);
    EXPECT_EQ(block.failure->question, "IS THIS CORRECT? (Y/N)");
    EXPECT_EQ(block.failure->outcome, ReadOutcome::record_too_long);
}

TEST(BlockConfirmation, AWrongAnswerRepeatsTheEchoOrOnlyTheQuestion) {
    const std::string echo = "ECHO 1\nECHO 2\n";
    struct Case {
        WrongAnswer wrong_answer;
        const char* input;
        bool accepted;
        std::string expected;
    };
    // `repeat_echo` reprints the echo before each re-asked question, while `repeat_question`
    // reprints only the question. In "x\n\ny\n" both the 'x' and the empty line are wrong answers
    // before the accepted one.
    const Case cases[] = {
        {WrongAnswer::repeat_echo, "Y\n", true, echo + texts::IS_THIS_CORRECT},
        {WrongAnswer::repeat_echo, "n\n", false, echo + texts::IS_THIS_CORRECT},
        {WrongAnswer::repeat_echo, "x\n\ny\n", true,
         echo + texts::IS_THIS_CORRECT + texts::YES_NO_ERROR + echo + texts::IS_THIS_CORRECT + texts::YES_NO_ERROR +
             echo + texts::IS_THIS_CORRECT},
        {WrongAnswer::repeat_question, "x\n\nN\n", false,
         echo + texts::IS_THIS_CORRECT + texts::YES_NO_ERROR + texts::IS_THIS_CORRECT + texts::YES_NO_ERROR +
             texts::IS_THIS_CORRECT},
    };
    for (const Case& c : cases) {
        AnalysisCase analysis{};
        // Starting from the opposite of the expected result makes a call that never assigns
        // `accepted` fail the check.
        bool accepted = !c.accepted;
        const auto run = run_scripted(analysis, c.input, [&](AnalysisCase& a, Console& console) {
            accepted = velmora::input::confirm_block(console, a, echo_two_lines, c.wrong_answer);
        });
        ASSERT_FALSE(run.failure) << c.input;
        EXPECT_EQ(run.out, c.expected) << c.input;
        EXPECT_EQ(accepted, c.accepted) << c.input;
    }
}

TEST(BlockConfirmation, EndOfInputEndsTheRun) {
    AnalysisCase analysis{};
    // The 'x' is a wrong answer, so the re-asked question meets end of input.
    const auto run = run_scripted(analysis, "x\n", [](AnalysisCase& a, Console& console) {
        velmora::input::confirm_block(console, a, echo_two_lines, WrongAnswer::repeat_echo);
    });
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(run.failure->question, "IS THIS CORRECT? (Y/N)");
    EXPECT_EQ(run.failure->outcome, ReadOutcome::end_of_input);
}

}  // namespace

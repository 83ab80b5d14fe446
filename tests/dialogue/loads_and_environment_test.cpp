/*
 * Scripts the envelope-resultant, unit-load, environment and failure-criterion questions one at a
 * time on a fresh default case, and checks the exact console text and the values stored. Most
 * wrong answers print an error and repeat the question; N at a confirmation repeats the whole
 * block. A run ends with a failure recording the question and how the read ended, either when
 * input runs out or when a step cannot re-ask for a value it could not read.
 */
#include "dialogue/dialogue_harness.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "dialogue/dialogue_texts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmora::model::AnalysisCase;
using velmora::model::FailureCriterion;
using velmora::testing::run_scripted;
using velmora::text::Console;
using velmora::text::ReadOutcome;
namespace texts = velmora::testing::texts;

TEST(EnvelopeResultants, WhereEachWrongAnswerResumes) {
    struct Case {
        const char* input;
        std::string expected;
        int first;
        int second;
    };
    const std::string first = texts::FIRST_RESULTANT;
    const std::string second = texts::SECOND_RESULTANT;
    // The valid resultants are 1 to 6, so 7 and 0 are out of range, and 1.0 is unreadable because
    // it is not an integer. Equal choices send both questions again, while a bad second answer
    // repeats only the second question.
    const Case cases[] = {
        {"1\n2\n", first + second, 1, 2},
        {"7\n0\n6\n5\n", first + texts::RESULTANT_OUT_OF_RANGE + first + texts::RESULTANT_OUT_OF_RANGE + first + second,
         6, 5},
        {"x\n1.0\n4\n1\n", first + texts::RESULTANT_UNREADABLE + first + texts::RESULTANT_UNREADABLE + first + second,
         4, 1},
        // Equal resultants: both are chosen again.
        {"1\n1\n3\n4\n", first + second + texts::RESULTANTS_NOT_DISTINCT + first + second, 3, 4},
        // Out of range or unreadable second: only the second again.
        {"1\n9\ny\n6\n", first + second + texts::RESULTANT_OUT_OF_RANGE + second + texts::RESULTANT_UNREADABLE + second,
         1, 6},
    };
    for (const Case& c : cases) {
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, c.input, velmora::input::enter_envelope_resultants);
        ASSERT_FALSE(run.failure) << c.input;
        EXPECT_EQ(run.out, c.expected) << c.input;
        EXPECT_EQ(analysis.envelope.first, c.first) << c.input;
        EXPECT_EQ(analysis.envelope.second, c.second) << c.input;
    }
}

TEST(EnvelopeResultants, EndOfInputEndsTheRun) {
    // Input runs out at each place the dialogue can wait: the first question, a repeat after an
    // error, the second question, and a repeat after equal answers.
    for (const char* input : {"", "x\n", "1\n", "1\n1\n"}) {
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, input, velmora::input::enter_envelope_resultants);
        ASSERT_TRUE(run.failure) << input;
        EXPECT_EQ(run.failure->outcome, ReadOutcome::end_of_input);
    }
}

// The heading plus a table row with only load 1 set. Each load is eleven columns wide with a
// three-digit mantissa, so 1 prints as " 0.100E+01".
const std::string UNIT_LOAD_X = std::string(texts::UNIT_LOAD_TABLE_HEADING) +
                                " 0.100E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00\n";

TEST(UnitLoads, AnswersThatAreAskedAgainAndAnswersThatAreAccepted) {
    struct Case {
        const char* input;
        std::string expected;
        float loads[6];
    };
    const std::string question = texts::UNIT_LOADS;
    // An all-zero line is refused, and -0 still counts as zero, while 1E-30 is accepted as
    // nonzero. One unreadable value sends the whole line again. Loads may run onto the next line,
    // a slash keeps the default zeros, and 5*0 fills five loads.
    const Case cases[] = {
        {"1 0 0 0 0 0\nY\n", question + UNIT_LOAD_X + texts::IS_THIS_CORRECT, {1, 0, 0, 0, 0, 0}},
        {"0 0 0 0 0 0\n0 0 0 0 0 -0\n1,0,0,0,0,0\ny\n",
         question + texts::UNIT_LOADS_ALL_ZERO + question + texts::UNIT_LOADS_ALL_ZERO + question + UNIT_LOAD_X +
             texts::IS_THIS_CORRECT,
         {1, 0, 0, 0, 0, 0}},
        {"1, 2, x, 0, 0, 0\n1 0 0 0 0 0\nY\n",
         question + texts::UNIT_LOADS_UNREADABLE + question + UNIT_LOAD_X + texts::IS_THIS_CORRECT,
         {1, 0, 0, 0, 0, 0}},
        {"0 0 0 0 0 1E-30\nY\n",
         question + texts::UNIT_LOAD_TABLE_HEADING +
             " 0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.100E-29\n" + texts::IS_THIS_CORRECT,
         {0, 0, 0, 0, 0, 1e-30f}},
        // Five on one line, the sixth on the next: one answer.
        {"-1.5 2 3e3 4 5\n6\nY\n",
         question + texts::UNIT_LOAD_TABLE_HEADING +
             "-0.150E+01  0.200E+01  0.300E+04  0.400E+01  0.500E+01  0.600E+01\n" + texts::IS_THIS_CORRECT,
         {-1.5f, 2, 3e3f, 4, 5, 6}},
        // A slash leaves the loads not yet read as they were; a repeat count fills several.
        {"1 /\nY\n", question + UNIT_LOAD_X + texts::IS_THIS_CORRECT, {1, 0, 0, 0, 0, 0}},
        {"5*0 2\nY\n",
         question + texts::UNIT_LOAD_TABLE_HEADING +
             " 0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.200E+01\n" + texts::IS_THIS_CORRECT,
         {0, 0, 0, 0, 0, 2}},
        // A wrong answer repeats only the question; N asks for the loads again.
        {"1 0 0 0 0 0\nok\nN\n0 1 0 0 0 0\nY\n",
         question + UNIT_LOAD_X + texts::IS_THIS_CORRECT + texts::YES_NO_ERROR + texts::IS_THIS_CORRECT + question +
             texts::UNIT_LOAD_TABLE_HEADING +
             " 0.000E+00  0.100E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00\n" + texts::IS_THIS_CORRECT,
         {0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, c.input, velmora::input::enter_unit_loads);
        ASSERT_FALSE(run.failure) << c.input;
        EXPECT_EQ(run.out, c.expected) << c.input;
        // The unit loads are indexed 1 to 6.
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(analysis.unit_loads[i], c.loads[i - 1]) << c.input << " load " << i;
    }
}

// Takes each field already formatted as the echo shows it: temperatures in six columns with one
// decimal, and moisture in four columns with two decimals.
std::string environment_echo(const char* stress_free, const char* service, const char* change, const char* moisture) {
    return std::string("\n\n  THE FOLLOWING HAS BEEN ENTERED:\n\n") + "     STRESS-FREE TEMPERATURE = " + stress_free +
           " DEGS\n" + "     SERVICE TEMPERATURE = " + service + " DEGS\n" + "     CHANGE IN TEMPERATURE = " + change +
           " DEGS\n" + "     CHANGE IN MOISTURE CONTENT = " + moisture + "%\n";
}

TEST(Environment, TemperaturesMoistureEchoAndConfirmation) {
    AnalysisCase analysis{};
    // The first set is refused at the confirmation with x and then N, and the whole block is asked
    // again. The change in temperature is the service temperature minus the stress-free one: 21 -
    // 177 = -156 and 120 - 20 = 100. The answer "20 " shows that a trailing blank is accepted.
    const auto run = run_scripted(analysis, "177\n21\n0.5\nx\nN\n20 \n120\n1\nY\n", velmora::input::enter_environment);
    ASSERT_FALSE(run.failure) << run.failure->message();
    const std::string questions =
        std::string(texts::STRESS_FREE_TEMPERATURE) + texts::SERVICE_TEMPERATURE + texts::MOISTURE_CONTENT;
    EXPECT_EQ(run.out, questions + environment_echo(" 177.0", "  21.0", "-156.0", "0.50") + texts::IS_THIS_CORRECT +
                           texts::YES_NO_ERROR + texts::IS_THIS_CORRECT + questions +
                           environment_echo("  20.0", " 120.0", " 100.0", "1.00") + texts::IS_THIS_CORRECT);
    EXPECT_EQ(analysis.environment.stress_free_temperature, 20.0f);
    EXPECT_EQ(analysis.environment.service_temperature, 120.0f);
    EXPECT_EQ(analysis.environment.delta_temperature, 100.0f);
    EXPECT_EQ(analysis.environment.delta_moisture, 1.0f);
}

TEST(Environment, ValuesTooWideForTheEchoShowAsAsterisksAndStayAsTyped) {
    struct Case {
        const char* input;
        std::string echo;
        float delta_temperature;
    };
    // A value that needs more than its field prints as asterisks but is stored unchanged. 10000
    // needs seven columns, whereas 9999.94 rounds to 9999.9 and fits. -999.96 rounds to -1000.0,
    // which does not fit, while 999.96 becomes 1000.0 and does fit. A moisture of 9.996 rounds to
    // 10.00, and -0.994 drops its leading zero to fit as "-.99".
    const Case cases[] = {
        {"10000\n0\n10\n", environment_echo("******", "   0.0", "******", "****"), -10000.0f},
        {"9999.94\n-999.94\n9.994\n", environment_echo("9999.9", "-999.9", "******", "9.99"), -999.94f - 9999.94f},
        {"-999.96\n0\n9.996\n", environment_echo("******", "   0.0", "1000.0", "****"), 999.96f},
        {"0\n-1000\n-1\n", environment_echo("   0.0", "******", "******", "****"), -1000.0f},
        {"0\n0\n-0.994\n", environment_echo("   0.0", "   0.0", "   0.0", "-.99"), 0.0f},
        {"0\n0\n0\n", environment_echo("   0.0", "   0.0", "   0.0", "0.00"), 0.0f},
    };
    for (const Case& c : cases) {
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, std::string(c.input) + "Y\n", velmora::input::enter_environment);
        ASSERT_FALSE(run.failure) << c.input;
        EXPECT_NE(run.out.find(c.echo + texts::IS_THIS_CORRECT), std::string::npos) << c.input << "\n" << run.out;
        EXPECT_EQ(analysis.environment.delta_temperature, c.delta_temperature) << c.input;
    }
}

TEST(Environment, AnAnswerThatIsNotANumberEndsTheRun) {
    struct Case {
        const char* input;
        const char* question;
        ReadOutcome outcome;
    };
    const Case cases[] = {
        {"hot\n", "ENTER STRESS-FREE TEMPERATURE (DEGS)", ReadOutcome::error},
        {"177\n", "ENTER SERVICE TEMPERATURE (DEGS)", ReadOutcome::end_of_input},
        {"177\n21\n0.5%\n", "ENTER THE FINAL MOISTURE CONTENT (IN %; MUST BE POSITIVE)", ReadOutcome::error},
        {"177\n21\n0.5\nq\n", "IS THIS CORRECT? (Y/N)", ReadOutcome::end_of_input},
    };
    for (const Case& c : cases) {
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, c.input, velmora::input::enter_environment);
        ASSERT_TRUE(run.failure) << c.input;
        EXPECT_EQ(run.failure->question, c.question) << c.input;
        EXPECT_EQ(run.failure->outcome, c.outcome) << c.input;
    }
}

// As the analysis mode: the question starts from no choice, whatever the
// case held, so a slash or a null answer is refused.
TEST(FailureCriterionQuestion, OnlyOneTwoOrThreeIsAccepted) {
    struct Case {
        const char* input;
        FailureCriterion held;  // in the case before the question
        int wrong_answers;
        FailureCriterion chosen;
    };
    // 1, 2 and 3 select maximum stress, Tsai-Hill and Tsai-Wu. 0, 4, x, 2.0 and -1 are each
    // refused. A slash or a lone comma is refused even when the case already held a criterion, so
    // the fourth case ends on Tsai-Hill only because 2 is typed.
    const Case cases[] = {
        {"0\n4\nx\n2.0\n-1\n3\n", FailureCriterion::maximum_stress, 5, FailureCriterion::tsai_wu},
        {"1\n", FailureCriterion::tsai_wu, 0, FailureCriterion::maximum_stress},
        {"2\n", FailureCriterion::maximum_stress, 0, FailureCriterion::tsai_hill},
        {"/\n,\n2\n", FailureCriterion::tsai_hill, 2, FailureCriterion::tsai_hill},
        {"/\n3\n", FailureCriterion::maximum_stress, 1, FailureCriterion::tsai_wu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        AnalysisCase analysis{};
        analysis.criterion = c.held;
        const auto run = run_scripted(analysis, c.input, velmora::input::ask_failure_criterion);
        ASSERT_FALSE(run.failure) << run.failure->message();
        std::string expected;
        // Each refused answer adds the question followed by the error. The last question is the
        // one answered correctly.
        for (int i = 0; i < c.wrong_answers; ++i) expected += std::string(texts::CRITERION) + texts::CRITERION_ERROR;
        expected += texts::CRITERION;
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(analysis.criterion, c.chosen);
    }
}

TEST(FailureCriterionQuestion, EndOfInputEndsTheRun) {
    AnalysisCase analysis{};
    // 4 is refused and the question is asked again, then input runs out.
    const auto run = run_scripted(analysis, "4\n", velmora::input::ask_failure_criterion);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(run.failure->question, "SELECT FAILURE CRITERION TO BE USED");
    EXPECT_EQ(run.failure->outcome, ReadOutcome::end_of_input);
}

}  // namespace

/*
 * Runs the keyboard questions. Each one writes its layout, flushes, and reads either one answer
 * character or a free-form list of values. A read that cannot go on throws text::InputFailure,
 * named after the question plus its material or ply number when that number is nonzero. ask_yes_no
 * and confirm_block loop on answers other than Y/y/N/n, writing YES_NO_ERROR each time, while
 * ask_number leaves any retry to its caller.
 */
#include "dialogue/console_questions.hpp"

#include "text/input_failure.hpp"
#include "text/layout.hpp"

#include <string>

namespace velmora::input {

namespace {

void write_question(text::Console& console, const Question& question) {
    text::write_numbered(console.out, text::RecordEnd::console, question.layout, question.number);
    // The user must see the whole question before the program waits.
    console.out.flush();
}

// As an example, a question with number 3 fails under its name followed by " 3", while number 0
// leaves the name bare.
[[noreturn]] void fail(const Question& question, text::ReadOutcome outcome) {
    std::string name(question.name);
    if (question.number != 0) {
        name += ' ';
        name += std::to_string(question.number);
    }
    throw text::InputFailure{name, outcome};
}

enum class Answer { yes, no, other };

// Reads the first character of the next line; only Y, y, N and n count.
Answer read_yes_no(text::Console& console, const Question& question, char& answer) {
    char typed = ' ';
    const text::ReadOutcome outcome = text::read_answer_character(console.in, typed);
    if (outcome != text::ReadOutcome::success) fail(question, outcome);
    // answer changes only for a valid letter, so any other input keeps the caller's earlier
    // character.
    if (typed == 'Y' || typed == 'y' || typed == 'N' || typed == 'n') answer = typed;
    if (typed == 'Y' || typed == 'y') return Answer::yes;
    if (typed == 'N' || typed == 'n') return Answer::no;
    return Answer::other;
}

}  // namespace

bool ask_yes_no(text::Console& console, const Question& question, char& answer) {
    for (;;) {
        write_question(console, question);
        // answer now holds a Y/y/N/n just read, so is_yes gives the reply to this question.
        if (read_yes_no(console, question, answer) != Answer::other) return is_yes(answer);
        text::write_layout(console.out, text::RecordEnd::console, YES_NO_ERROR);
    }
}

bool ask_yes_no(text::Console& console, const Question& question) {
    // The typed character is read into a local and dropped, and only yes or no reaches the caller.
    char answer = ' ';
    return ask_yes_no(console, question, answer);
}

bool ask_number(text::Console& console, const Question& question,
                std::initializer_list<text::ReadItem> items, Recovery recovery) {
    write_question(console, question);
    const text::ReadOutcome outcome = text::read_free_form(console.in, items);
    if (outcome == text::ReadOutcome::success) return true;
    // Asking again needs the rest of the answer skipped, which an overlong
    // answer does not allow.
    if (outcome == text::ReadOutcome::end_of_input || outcome == text::ReadOutcome::record_too_long ||
        recovery == Recovery::none)
        fail(question, outcome);
    // The only way here is a bad value under Recovery::ask_again; the caller writes its own
    // message and asks again.
    return false;
}

bool confirm_block(text::Console& console, const model::AnalysisCase& analysis, BlockEcho echo,
                   WrongAnswer wrong_answer) {
    static constexpr Question IS_THIS_CORRECT{"IS THIS CORRECT? (Y/N)",
                                              "(/,'    IS THIS CORRECT? (Y/N)',/)"};
    echo(console.out, analysis);
    // Short echoes go through ask_yes_no, which repeats only the question after a wrong answer.
    if (wrong_answer == WrongAnswer::repeat_question) return ask_yes_no(console, IS_THIS_CORRECT);

    // Tables long enough to scroll away are shown again after a wrong answer.
    for (;;) {
        write_question(console, IS_THIS_CORRECT);
        char answer = ' ';
        const Answer kind = read_yes_no(console, IS_THIS_CORRECT, answer);
        if (kind != Answer::other) return kind == Answer::yes;
        text::write_layout(console.out, text::RecordEnd::console, YES_NO_ERROR);
        echo(console.out, analysis);
    }
}

}  // namespace velmora::input

#pragma once

#include "model/analysis_case.hpp"
#include "text/console.hpp"
#include "text/free_form.hpp"
#include "text/layout.hpp"

#include <initializer_list>
#include <string_view>

namespace velmora::input {

// A question as the user sees it: its record layout, and the words that name
// it when the keyboard cannot answer it. Questions that belong to one
// material or one ply carry that number: it follows the name in an
// input-failure message and, where the layout has a data field for it,
// fills that field.
struct Question {
    std::string_view name;
    text::NumberLayout layout;
    int number = 0;  // material or ply number, 0 for none
};

// Whether a typed answer that is not a number is asked again (with the
// step's own message) or ends the run.
enum class Recovery { ask_again, none };

// What a wrong answer to "IS THIS CORRECT? (Y/N)" repeats: the whole echo and
// the question, or the question alone.
enum class WrongAnswer { repeat_echo, repeat_question };

// The message for an answer that is neither Y/y nor N/n.
inline constexpr text::LayoutString<> YES_NO_ERROR =
    R"L((/,/,'   ***ERROR!***',/,/,'  PLEASE ENTER ONE OF THE FOLLOWING TWO RESPONSES:',/,'     "Y" OR "y" (WHICH SIGNIFIES "YES"), OR',/,'     "N" OR "n" (WHICH SIGNIFIES "NO")',/))L";

inline bool is_yes(char answer) { return answer == 'Y' || answer == 'y'; }

// Writes the question and reads a one-character answer until it is Y, y, N
// or n; every other answer (an empty line, a leading blank) gets YES_NO_ERROR
// and the question again. `answer` receives the character as typed. Returns
// true for yes. Throws text::InputFailure when the keyboard input has ended or
// the answer is longer than text::MAX_RECORD_LENGTH.
bool ask_yes_no(text::Console& console, const Question& question, char& answer);
bool ask_yes_no(text::Console& console, const Question& question);

// Writes the question and makes one free-form read of `items`. Returns true
// when the values were read. With Recovery::ask_again, text that is not a
// valid value returns false and the caller writes its message and asks again;
// with Recovery::none it throws text::InputFailure. The end of the keyboard
// input and an answer longer than text::MAX_RECORD_LENGTH always throw: an
// ended stream can never answer a repeated question, and the rest of an
// overlong answer can never be skipped to reach the next one.
bool ask_number(text::Console& console, const Question& question,
                std::initializer_list<text::ReadItem> items, Recovery recovery);

// Writes the block's echo, then "IS THIS CORRECT? (Y/N)" until the answer is
// Y/y or N/n. Returns true when the block is accepted.
using BlockEcho = void (*)(std::ostream& out, const model::AnalysisCase& analysis);
bool confirm_block(text::Console& console, const model::AnalysisCase& analysis, BlockEcho echo,
                   WrongAnswer wrong_answer);

}  // namespace velmora::input

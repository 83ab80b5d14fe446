/*
 * Asks whether to analyse known unit resultants or to generate failure-envelope points, and stores
 * the answer in the case as its mode.
 */
#include "dialogue/console_questions.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "text/layout.hpp"

namespace velmora::input {

void ask_analysis_mode(model::AnalysisCase& analysis, text::Console& console) {
    static constexpr Question MODE{
        "1 = UNIT STRESS/MOMENT RESULTANTS, 2 = FAILURE ENVELOPE",
        "('  DO YOU WISH TO PERFORM A FIRST-PLY FAILURE ANALYSIS',/,"
        "'  FOR A KNOWN COMBINATION OF UNIT STRESS AND MOMENT',/,"
        "'  RESULTANTS (AS DESCRIBED IN SECTION 7.3.1)',/,/,"
        "'       **** OR ****',/,/,"
        "'  DO YOU WISH TO GENERATE DATA POINTS THAT CAN BE USED',/,"
        "'  TO GENERATE A FIRST-PLY FAILURE ENVELOPE (AS DESCRIBED',/,"
        "'  IN SECTION 7.4)?',/,/,"
        "'     1 = UNIT STRESS/MOMENT RESULTANTS',/,"
        "'     2 = FAILURE ENVELOPE',/)"};
    static constexpr text::LayoutString<> MODE_ERROR =
        R"L((/,/,'      ***ERROR!****',/,/,'  YOU MUST INPUT EITHER THE INTEGER "1" OR "2"',/))L";

    int mode = 0;  // nothing chosen yet: a slash keeps it and asks again
    for (;;) {
        // A non-numeric answer returns false under ask_again and, like any number other than 1 or
        // 2, gets MODE_ERROR before the question is asked again. The end of input or an overlong
        // answer throws from ask_number instead.
        if (ask_number(console, MODE, {mode}, Recovery::ask_again) && (mode == 1 || mode == 2)) break;
        text::write_layout(console.out, text::RecordEnd::console, MODE_ERROR);
    }
    // This line is reached only with mode 1 or 2.
    analysis.mode = static_cast<model::AnalysisMode>(mode);
}

}  // namespace velmora::input

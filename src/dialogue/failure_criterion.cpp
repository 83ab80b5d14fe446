#include "dialogue/console_questions.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "model/analysis_case.hpp"
#include "text/layout.hpp"

#include <iterator>

namespace velmora::input {

void ask_failure_criterion(model::AnalysisCase& analysis, text::Console& console) {
    static constexpr Question CRITERION{
        "SELECT FAILURE CRITERION TO BE USED",
        "(/,' SELECT FAILURE CRITERION TO BE USED:',/,/,"
        "'   1 = MAXIMUM STRESS',/,"
        "'   2 = TSAI-HILL',/,"
        "'   3 = TSAI-WU (TERM X12 WILL BE CALCULATED USING EQ 5.61)',/,/)"};
    static constexpr text::LayoutString<> CRITERION_ERROR =
        "(/,/,'    ****ERROR!****',/,/,"
        "'  YOU MUST INDICATE THE TYPE OF FAILURE CRITERION TO',/,"
        "'  BE USED BY ENTERING THE NUMBER 1, 2, OR 3',/,/)";

    // The number typed chooses from the dialogue's own menu of criteria,
    // whatever others the program knows.
    constexpr int MENU_SIZE = static_cast<int>(std::size(model::DIALOGUE_CRITERIA));
    int choice = 0;  // nothing chosen yet: a slash keeps it and asks again
    for (;;) {
        if (ask_number(console, CRITERION, {choice}, Recovery::ask_again) && choice >= 1 && choice <= MENU_SIZE) break;
        text::write_layout(console.out, text::RecordEnd::console, CRITERION_ERROR);
    }
    analysis.criterion = model::DIALOGUE_CRITERIA[choice - 1];
}

}  // namespace velmora::input

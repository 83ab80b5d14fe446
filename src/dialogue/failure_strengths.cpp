/*
 * Fills the five strengths of each defined material, either from the strength file in the data
 * folder or from the keyboard, then shows them for confirmation and saves them.
 * enter_failure_strengths chooses the source. A missing or incompatible file prints its own notice
 * and falls back to type_failure_strengths, which fills analysis.strengths[1] to [material_count]
 * in place. confirm_block echoes the table through echo_failure_strengths, and on a wrong answer
 * the whole table is typed again before the save.
 */
#include "dialogue/console_questions.hpp"
#include "dialogue/data_files.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "text/layout.hpp"

namespace velmora::input {

namespace {

using text::RecordEnd;
using text::write_layout;

constexpr Question READ_FROM_FILE{"READ FAILURE STRENGTHS FROM FILE? (Y/N)",
                                  "(/,'   READ FAILURE STRENGTHS FROM FILE? (Y/N)',/)"};

constexpr text::LayoutString<> FILE_DOES_NOT_EXIST =
    "(/,/,'           ***SORRY!!***',/,/,"
    "'   A FILE CONTAINING FAILURE STRENGTHS DOES NOT YET EXIST',/,"
    "'   YOU MUST INPUT FAILURE STRENGTHS FROM THE KEYBOARD',/,"
    "'   (A FILE WILL THEN BE CREATED FOR LATER USE)',/)";
constexpr text::LayoutString<> FILE_INCOMPATIBLE =
    "(/,/,'          ** SORRY!!***',/,/,"
    "'  EXISTING FAILURE STRENGTH FILE IS INCOMPATIBLE WITH PRESENT',/,"
    "'  ANALYSIS. YOU MUST ENTER FAILURE STRENGTHS FROM KEYBOARD',/,/)";
constexpr text::LayoutString<> STRENGTH_ERROR =
    "(/,/,' ****ERROR!****',/,"
    "'  BOTH TENSILE AND COMPRESSIVE FAILURE STRENGTHS',/,"
    "'  MUST BE ENTERED AS A POSITIVE NUMBER',/,"
    "'  (ENTER THE MAGNITUDE OF FAILURE STRENGTHS)',/)";

// Asks the five strengths of each material until all five are positive
// numbers; a refused set asks that material again, the others stay.
void type_failure_strengths(model::AnalysisCase& analysis, text::Console& console) {
    // Materials are numbered from 1, so material_count must already be set by the property block;
    // with 3 materials, strengths[1] to [3] are asked.
    for (int i = 1; i <= analysis.material_count; ++i) {
        model::Strengths& s = analysis.strengths[i];
        for (;;) {
            const bool read = ask_number(
                console,
                {"ENTER FAILURE STRENGTHS FOR MATERIAL NUMBER",
                 "(/,'   ENTER FAILURE STRENGTHS FOR MATERIAL NUMBER',I2,/,"
                 "'   (SIG11(+), SIG11(-),SIG22(+),SIG22(-),SIG12)',/)",
                 i},
                {s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12}, Recovery::ask_again);
            // Compressive strengths are asked as magnitudes, so a typed -500 for SIG11(-) fails
            // this test just like a zero, and all five values of that material are asked again.
            if (read && s.sig11_plus > 0.0f && s.sig11_minus > 0.0f && s.sig22_plus > 0.0f &&
                s.sig22_minus > 0.0f && s.sig12 > 0.0f)
                break;
            write_layout(console.out, RecordEnd::console, STRENGTH_ERROR);
        }
    }
}

// Prints one row per material, with the five strengths in E12.6, under a heading that shows the
// material count.
void echo_failure_strengths(std::ostream& out, const model::AnalysisCase& analysis) {
    write_layout(out, RecordEnd::console,
                 "(/,/,'  PLY FAILURE STRENGTHS FOR THE ',I2,' MATERIALS:',/,/,"
                 "' MATL   SIG11+        SIG11-        SIG22+        SIG22-       SIG12')",
                 analysis.material_count);
    for (int i = 1; i <= analysis.material_count; ++i) {
        const model::Strengths& s = analysis.strengths[i];
        write_layout(out, RecordEnd::console, "(I3,1X,5(E12.6,2X))",
                     i, s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12);
    }
}

}  // namespace

void enter_failure_strengths(model::AnalysisCase& analysis, text::Console& console,
                             const std::filesystem::path& data_folder) {
    if (!ask_yes_no(console, READ_FROM_FILE)) {
        type_failure_strengths(analysis, console);
    } else {
        // A file with a strength that is not a positive number reads as absent.
        switch (load_strength_file(analysis, data_folder)) {
            case FileContent::readable:
                break;
            case FileContent::absent:
                write_layout(console.out, RecordEnd::console, FILE_DOES_NOT_EXIST);
                type_failure_strengths(analysis, console);
                break;
            case FileContent::incompatible:
                write_layout(console.out, RecordEnd::console, FILE_INCOMPATIBLE);
                type_failure_strengths(analysis, console);
                break;
        }
    }
    // Each wrong answer retypes every material, not just the faulty one, and the loop ends only on
    // a confirmed table.
    while (!confirm_block(console, analysis, echo_failure_strengths, WrongAnswer::repeat_echo))
        type_failure_strengths(analysis, console);
    // A failed save only prints a warning; the strengths already in `analysis` stay and the
    // dialogue goes on.
    if (const auto warning = save_strength_file(analysis, data_folder)) text::warn(console, *warning);
}

}  // namespace velmora::input

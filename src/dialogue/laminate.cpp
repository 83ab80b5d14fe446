/*
 * Fills the laminate's plies (material number and fiber angle per ply) and its total thickness,
 * either from the laminate file or from the keyboard. type_laminate first asks about symmetry. A
 * symmetric laminate asks only half the plies and mirror_plies builds the rest, while an
 * unsymmetric one asks every ply. Each ply's material is checked against the materials already
 * defined, so the property block must run first. enter_laminate recomputes the total thickness
 * after every entry, echoes the table for confirmation, retypes the whole laminate on a wrong
 * answer and then saves it.
 */
#include "dialogue/console_questions.hpp"
#include "dialogue/data_files.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "text/layout.hpp"

namespace velmora::input {

namespace {

using text::RecordEnd;
using text::write_layout;

constexpr Question READ_FROM_FILE{"READ LAMINATE DESCRIPTION FROM FILE? (Y/N)",
                                  "(/,'   READ LAMINATE DESCRIPTION FROM FILE? (Y/N)',/)"};
constexpr Question SYMMETRIC{"IS LAMINATE SYMMETRIC? (Y/N)", "(/,'   IS LAMINATE SYMMETRIC? (Y/N)',/)"};
constexpr Question TOTAL_PLIES{"ENTER TOTAL NUMBER OF PLIES", "(/,'   ENTER TOTAL NUMBER OF PLIES')"};
constexpr Question SYMMETRIC_PLIES{"ENTER NUMBER OF SYMMETRIC PLIES",
                                   "(/,'   ENTER NUMBER OF SYMMETRIC PLIES')"};

constexpr text::LayoutString<> FILE_DOES_NOT_EXIST =
    "(/,/,'           ***SORRY!!***',/,/,"
    "'   A FILE CONTAINING THE LAMINATE DESCRIPTION DOES NOT EXIST',/,"
    "'   YOU MUST INPUT THE LAMINATE DESCRIPTION FROM THE KEYBOARD',/,"
    "'   (A FILE WILL THEN BE CREATED FOR LATER USE)',/)";
constexpr text::LayoutString<> FILE_INCOMPATIBLE =
    "(/,/,'          ** SORRY!!***',/,/,"
    "'  EXISTING LAMINATE FILE IS INCOMPATIBLE WITH PRESENT',/,"
    "'  ANALYSIS. YOU MUST ENTER THE LAMINATE FROM KEYBOARD',/,/)";
constexpr text::LayoutString<> TOTAL_PLIES_ERROR =
    "(/,/,'          ****ERROR!****',/,/,"
    "' PLEASE INPUT THE TOTAL NUMBER OF PLIES (MUST BE A',/,"
    "' A POSITIVE NUMBER LESS THAN 61)',/)";
constexpr text::LayoutString<> TOO_MANY_PLIES =
    "(/,/,'           ***SORRY!!***',/,/,"
    "'   THIS PROGRAM WAS WRITTEN FOR A MAXIMUM OF 60 PLIES.',/,"
    "'   PLEASE INPUT A LOWER NUMBER OF PLIES.',/)";
constexpr text::LayoutString<> SYMMETRIC_PLIES_ERROR =
    "(/,/,'          ****ERROR!****',/,/,"
    "' PLEASE INPUT THE NUMBER OF SYMMETRIC PLIES (MUST BE A',/,"
    "' A POSITIVE NUMBER LESS THAN 31)',/)";
constexpr text::LayoutString<> TOO_MANY_SYMMETRIC_PLIES =
    "(/,/,'                  ***SORRY!!***',/,/,"
    "'   THIS PROGRAM WAS WRITTEN FOR A MAXIMUM OF 60 PLIES.',/,"
    "'   THEREFORE, THE MAXIMUM NUMBER OF SYMMETRIC PLIES IS 30.',/,"
    "'   PLEASE INPUT A LOWER NUMBER OF SYMMETRIC PLIES.',/)";
constexpr text::LayoutString<int, int> MATERIAL_NUMBER_ERROR =
    "(/,/,'     ****ERROR!*****',/,/,"
    "' YOU HAVE ENTERED A MATERIAL NUMBER:',I2,',',/,"
    "' BUT ONLY ',I1,' MATERIALS HAVE BEEN DEFINED',/,/)";

// Asks a ply count until it is 1 to `limit`. Text that is not a number and a
// count below 1 get `count_error`, a count above the limit `too_many`.
int ask_ply_count(text::Console& console, const Question& question, int limit, text::LayoutString<> count_error,
                  text::LayoutString<> too_many, int previous) {
    // Starting from `previous` means an answer that leaves `count` untouched yields the earlier
    // count, which is still checked against 1 to `limit`. In the symmetric branch that earlier
    // count is the full ply count, so it can exceed the half limit and draw `too_many`.
    int count = previous;
    for (;;) {
        if (!ask_number(console, question, {count}, Recovery::ask_again) || count < 1)
            write_layout(console.out, RecordEnd::console, count_error);
        else if (count > limit)
            write_layout(console.out, RecordEnd::console, too_many);
        else
            return count;
    }
}

// Material number and angle of plies 1 to `count`, each asked again until its
// material is one of those defined.
void type_plies(model::AnalysisCase& analysis, text::Console& console, int count) {
    for (int p = 1; p <= count; ++p) {
        model::Ply& ply = analysis.layup.plies[p];
        for (;;) {
            ask_number(console,
                       {"INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY",
                        "(/,'   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY ',I3)", p},
                       {ply.material, ply.angle_degrees}, Recovery::none);
            // Material numbers run from 1 to material_count; e.g. with 2 materials, entering 3
            // prints MATERIAL_NUMBER_ERROR with 3 and 2 and asks this ply again, angle included.
            if (ply.material >= 1 && ply.material <= analysis.material_count) break;
            write_layout(console.out, RecordEnd::console, MATERIAL_NUMBER_ERROR,
                         ply.material, analysis.material_count);
        }
        // Degrees are kept for the echo; the radian angle is derived only after the material
        // number is accepted.
        ply.angle_radians = model::degrees_to_radians(ply.angle_degrees);
    }
}

// Completes a symmetric laminate from its first half: ply half + i is a copy
// of ply half + 1 - i, so the middle two plies are alike and the last is ply 1.
void mirror_plies(model::Layup& layup, int half) {
    // Example with half = 3: plies 4, 5 and 6 become copies of plies 3, 2 and 1. Only plies 1 to
    // half are read, so the order of copying does not matter.
    for (int i = 1; i <= half; ++i) layup.plies[half + i] = layup.plies[half + 1 - i];
}

void type_laminate(model::AnalysisCase& analysis, text::Console& console) {
    if (ask_yes_no(console, SYMMETRIC, analysis.layup.symmetric_answer)) {
        // The half is capped at model::MAX_PLIES / 2, so the mirrored laminate of 2 * half plies
        // never exceeds model::MAX_PLIES.
        const int half = ask_ply_count(console, SYMMETRIC_PLIES, model::MAX_PLIES / 2, SYMMETRIC_PLIES_ERROR,
                                       TOO_MANY_SYMMETRIC_PLIES, analysis.layup.ply_count);
        analysis.layup.ply_count = half;
        type_plies(analysis, console, half);
        mirror_plies(analysis.layup, half);
        // From here on ply_count is the full count, e.g. 3 typed plies give 6, which is what the
        // echo lists.
        analysis.layup.ply_count = 2 * half;
    } else {
        analysis.layup.ply_count = ask_ply_count(console, TOTAL_PLIES, model::MAX_PLIES, TOTAL_PLIES_ERROR,
                                           TOO_MANY_PLIES, analysis.layup.ply_count);
        type_plies(analysis, console, analysis.layup.ply_count);
    }
}

void echo_laminate(std::ostream& out, const model::AnalysisCase& analysis) {
    write_layout(out, RecordEnd::console,
                 "(/,'   A TOTAL OF',I3,' PLIES HAVE BEEN INPUT:',/,/,"
                 "'  PLY NO     MATL NO      THICKNESS     FIBER ANGLE')",
                 analysis.layup.ply_count);
    // Each row's thickness comes from the ply's material through material_of_ply, so it reflects
    // the properties entered earlier, not a value typed in this block.
    for (int p = 1; p <= analysis.layup.ply_count; ++p)
        write_layout(out, RecordEnd::console, "(I5,6X,I5,10X,F8.6,10X,F7.2)",
                     p, analysis.layup.plies[p].material, analysis.material_of_ply(p).thickness,
                      analysis.layup.plies[p].angle_degrees);
    write_layout(out, RecordEnd::console, "(/,'   TOTAL LAMINATE THICKNESS = ',F9.6)",
                 analysis.layup.total_thickness);
}

}  // namespace

void enter_laminate(model::AnalysisCase& analysis, text::Console& console,
                    const std::filesystem::path& data_folder) {
    if (!ask_yes_no(console, READ_FROM_FILE)) {
        type_laminate(analysis, console);
    } else {
        switch (load_laminate_file(analysis, data_folder)) {
            case FileContent::readable:
                break;
            case FileContent::absent:
                write_layout(console.out, RecordEnd::console, FILE_DOES_NOT_EXIST);
                type_laminate(analysis, console);
                break;
            case FileContent::incompatible:
                write_layout(console.out, RecordEnd::console, FILE_INCOMPATIBLE);
                type_laminate(analysis, console);
                break;
        }
    }
    // The total is recomputed from the current analysis after either source, before the echo that
    // prints it.
    analysis.layup.total_thickness = model::laminate_thickness(analysis);
    // A wrong answer retypes the whole laminate, symmetry question included, and recomputes the
    // total before echoing again.
    while (!confirm_block(console, analysis, echo_laminate, WrongAnswer::repeat_question)) {
        type_laminate(analysis, console);
        analysis.layup.total_thickness = model::laminate_thickness(analysis);
    }
    // A failed save only warns; the confirmed laminate stays in `analysis`.
    if (const auto warning = save_laminate_file(analysis, data_folder)) text::warn(console, *warning);
}

}  // namespace velmora::input

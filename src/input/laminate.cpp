/*
 * Gets a laminate's stacking sequence, either from the LAMINATE data file or from the keyboard,
 * then shows it for confirmation until it is accepted, and saves it. enter_laminate picks the
 * source and falls back to the keyboard when the file is absent or incompatible. type_laminate
 * asks whether the laminate is symmetric, then the ply count, then each ply through type_plies;
 * for a symmetric laminate mirror_plies completes the second half. total_thickness must be
 * recomputed after every typing, because echo_laminate prints it. Ply material numbers are checked
 * against analysis.material_count, so materials must be entered before this step.
 */
#include "input/console_questions.hpp"
#include "input/data_files.hpp"
#include "input/dialogue_steps.hpp"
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

constexpr std::string_view FILE_DOES_NOT_EXIST =
    "(/,/,'           ***SORRY!!***',/,/,"
    "'   A FILE CONTAINING THE LAMINATE DESCRIPTION DOES NOT EXIST',/,"
    "'   YOU MUST INPUT THE LAMINATE DESCRIPTION FROM THE KEYBOARD',/,"
    "'   (A FILE WILL THEN BE CREATED FOR LATER USE)',/)";
constexpr std::string_view FILE_INCOMPATIBLE =
    "(/,/,'          ** SORRY!!***',/,/,"
    "'  EXISTING LAMINATE FILE IS INCOMPATIBLE WITH PRESENT',/,"
    "'  ANALYSIS. YOU MUST ENTER THE LAMINATE FROM KEYBOARD',/,/)";
constexpr std::string_view TOTAL_PLIES_ERROR =
    "(/,/,'          ****ERROR!****',/,/,"
    "' PLEASE INPUT THE TOTAL NUMBER OF PLIES (MUST BE A',/,"
    "' A POSITIVE NUMBER LESS THAN 61)',/)";
constexpr std::string_view TOO_MANY_PLIES =
    "(/,/,'           ***SORRY!!***',/,/,"
    "'   THIS PROGRAM WAS WRITTEN FOR A MAXIMUM OF 60 PLIES.',/,"
    "'   PLEASE INPUT A LOWER NUMBER OF PLIES.',/)";
constexpr std::string_view SYMMETRIC_PLIES_ERROR =
    "(/,/,'          ****ERROR!****',/,/,"
    "' PLEASE INPUT THE NUMBER OF SYMMETRIC PLIES (MUST BE A',/,"
    "' A POSITIVE NUMBER LESS THAN 31)',/)";
constexpr std::string_view TOO_MANY_SYMMETRIC_PLIES =
    "(/,/,'                  ***SORRY!!***',/,/,"
    "'   THIS PROGRAM WAS WRITTEN FOR A MAXIMUM OF 60 PLIES.',/,"
    "'   THEREFORE, THE MAXIMUM NUMBER OF SYMMETRIC PLIES IS 30.',/,"
    "'   PLEASE INPUT A LOWER NUMBER OF SYMMETRIC PLIES.',/)";
constexpr std::string_view MATERIAL_NUMBER_ERROR =
    "(/,/,'     ****ERROR!*****',/,/,"
    "' YOU HAVE ENTERED A MATERIAL NUMBER:',I2,',',/,"
    "' BUT ONLY ',I1,' MATERIALS HAVE BEEN DEFINED',/,/)";

// Asks a ply count until it is 1 to `limit`. Text that is not a number and a
// count below 1 get `count_error`, a count above the limit `too_many`.
int ask_ply_count(text::Console& console, const Question& question, int limit,
                  std::string_view count_error, std::string_view too_many, int previous) {
    // The count starts from `previous`, so whatever ask_number leaves unwritten is that earlier
    // count, and it passes through the same limit checks.
    int count = previous;
    for (;;) {
        // A count of zero or below gets count_error just as a failed read does. Only a count of at
        // least 1 is compared with `limit`: with limit 30, 0 gets count_error and 31 gets
        // too_many.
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
void type_plies(AnalysisCase& analysis, text::Console& console, int count) {
    Ply& plies = analysis.plies;
    for (int p = 1; p <= count; ++p) {
        for (;;) {
            // The material is checked only after both numbers are read. An out-of-range material,
            // for example 3 when two materials are defined, prints both numbers and asks the same
            // ply again.
            ask_number(console,
                       {"INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY",
                        "(/,'   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY ',I3)", p},
                       {plies.material[p], plies.angle_degrees[p]}, Recovery::none);
            if (plies.material[p] >= 1 && plies.material[p] <= analysis.material_count) break;
            write_layout(console.out, RecordEnd::console, MATERIAL_NUMBER_ERROR,
                         {plies.material[p], analysis.material_count});
        }
        // Radians are derived only once the material is accepted. mirror_plies copies degrees and
        // radians together, so the two stay in step.
        plies.angle_radians[p] = degrees_to_radians(plies.angle_degrees[p]);
    }
}

// Completes a symmetric laminate from its first half: ply half + i is a copy
// of ply half + 1 - i, so the middle two plies are alike and the last is ply 1.
void mirror_plies(Ply& plies, int half) {
    // The loop reads only indices up to `half` and writes only above it, so no copy overwrites a
    // source. With half 3, plies 4, 5 and 6 become copies of plies 3, 2 and 1.
    for (int i = 1; i <= half; ++i) {
        plies.material[half + i] = plies.material[half + 1 - i];
        plies.angle_degrees[half + i] = plies.angle_degrees[half + 1 - i];
        plies.angle_radians[half + i] = plies.angle_radians[half + 1 - i];
    }
}

void type_laminate(AnalysisCase& analysis, text::Console& console) {
    if (ask_yes_no(console, SYMMETRIC, analysis.symmetric_answer)) {
        // The limit MAX_PLIES / 2 keeps the doubled count within MAX_PLIES. The question is seeded
        // with the full previous ply_count, which may be a total read from the file.
        const int half = ask_ply_count(console, SYMMETRIC_PLIES, MAX_PLIES / 2, SYMMETRIC_PLIES_ERROR,
                                       TOO_MANY_SYMMETRIC_PLIES, analysis.ply_count);
        // ply_count holds the half while the plies are typed and becomes the full count only after
        // mirroring: half 4 gives 8.
        analysis.ply_count = half;
        type_plies(analysis, console, half);
        mirror_plies(analysis.plies, half);
        analysis.ply_count = 2 * half;
    } else {
        analysis.ply_count = ask_ply_count(console, TOTAL_PLIES, MAX_PLIES, TOTAL_PLIES_ERROR,
                                           TOO_MANY_PLIES, analysis.ply_count);
        type_plies(analysis, console, analysis.ply_count);
    }
}

// Each ply's thickness is looked up through its material number. The total printed is the stored
// total_thickness, so the caller must set it first.
void echo_laminate(std::ostream& out, const AnalysisCase& analysis) {
    const Ply& plies = analysis.plies;
    write_layout(out, RecordEnd::console,
                 "(/,'   A TOTAL OF',I3,' PLIES HAVE BEEN INPUT:',/,/,"
                 "'  PLY NO     MATL NO      THICKNESS     FIBER ANGLE')",
                 {analysis.ply_count});
    for (int p = 1; p <= analysis.ply_count; ++p)
        write_layout(out, RecordEnd::console, "(I5,6X,I5,10X,F8.6,10X,F7.2)",
                     {p, plies.material[p], analysis.materials.thickness[plies.material[p]],
                      plies.angle_degrees[p]});
    write_layout(out, RecordEnd::console, "(/,'   TOTAL LAMINATE THICKNESS = ',F9.6)",
                 {analysis.total_thickness});
}

}  // namespace

// The product is formed in double from the float value of pi and rounded to float once: 90 degrees
// gives about 1.5707964.
float degrees_to_radians(float degrees) {
    constexpr float PI = 3.1415927f;
    return static_cast<float>(static_cast<double>(PI) * static_cast<double>(degrees) / 180.0);
}

// Each addition is done in double but rounded back to float, so the total equals a float running
// sum taken ply by ply.
float laminate_thickness(const AnalysisCase& analysis) {
    float total = 0.0f;
    for (int p = 1; p <= analysis.ply_count; ++p)
        total = static_cast<float>(static_cast<double>(total) +
                                   static_cast<double>(analysis.materials.thickness[analysis.plies.material[p]]));
    return total;
}

void enter_laminate(AnalysisCase& analysis, text::Console& console,
                    const std::filesystem::path& data_folder) {
    // On "no" the data file is not read at all, though it is still overwritten by the save below.
    if (!ask_yes_no(console, READ_FROM_FILE)) {
        type_laminate(analysis, console);
    } else {
        // absent means the file could not be opened or its first lines could not be read.
        // incompatible means the ply count is out of range or a ply names an undefined material.
        // Either way the count the file held stays in ply_count and seeds the keyboard's count
        // question. An unreadable ply line throws instead of returning.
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
    analysis.total_thickness = laminate_thickness(analysis);
    // Each rejection retypes the whole laminate from the keyboard; the file is never reread.
    while (!confirm_block(console, analysis, echo_laminate, WrongAnswer::repeat_question)) {
        type_laminate(analysis, console);
        analysis.total_thickness = laminate_thickness(analysis);
    }
    // The laminate is saved even when it came unchanged from the file. A failed save only warns on
    // console.err, and the dialogue goes on.
    save_laminate_file(analysis, data_folder, console.err);
}

}  // namespace velmora::input

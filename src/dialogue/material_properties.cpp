/*
 * Fills the number of materials and, for each one, its elastic constants, expansion coefficients
 * and ply thickness, either from the property file or from the keyboard. type_material_properties
 * asks the count until it lies from 1 to model::MAX_MATERIALS, then asks four questions per
 * material into analysis.materials[1] onward. echo_material_properties prints two tables of them
 * for confirm_block, and a wrong answer retypes the whole block before the file is saved. Later
 * blocks rely on material_count and these entries, e.g. for the laminate's ply thickness.
 */
#include "dialogue/console_questions.hpp"
#include "dialogue/data_files.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "text/layout.hpp"

namespace velmora::input {

namespace {

using text::RecordEnd;
using text::write_layout;

constexpr Question READ_FROM_FILE{"READ MATERIAL PROPERTIES FROM FILE? (Y/N)",
                                  "(/,'   READ MATERIAL PROPERTIES FROM FILE? (Y/N)',/)"};
constexpr Question NUMBER_OF_MATERIALS{"ENTER NUMBER OF MATERIALS", "(/,'   ENTER NUMBER OF MATERIALS')"};

constexpr text::LayoutString<> FILE_DOES_NOT_EXIST =
    "(/,/,'           ***SORRY!!***',/,/,"
    "'   A FILE CONTAINING MATERIAL PROPERTIES DOES NOT YET EXIST',/,"
    "'   YOU MUST INPUT PROPERTIES FROM THE KEYBOARD',/,"
    "'   (A FILE WILL THEN BE CREATED FOR LATER USE)',/)";
constexpr text::LayoutString<> TOO_MANY_MATERIALS =
    "(/,'   ***SORRY!***',/,/,' THE NUMBER OF MATERIALS IS LIMITED TO 5',/)";
constexpr text::LayoutString<> TOO_FEW_MATERIALS =
    "(/,'   ***SORRY!***',/,/,' THE NUMBER OF MATERIALS MUST BE AT LEAST 1',/)";

// Asks the number of materials until it is 1 to 5, then each material's
// properties as typed, without checks.
void type_material_properties(model::AnalysisCase& analysis, text::Console& console) {
    // Starts from the current count, so an answer that leaves it untouched still goes through the
    // same range checks.
    int count = analysis.material_count;
    for (;;) {
        ask_number(console, NUMBER_OF_MATERIALS, {count}, Recovery::none);
        // The upper limit is tested first; e.g. 0 or -2 prints TOO_FEW_MATERIALS and the count is
        // asked again.
        if (count > model::MAX_MATERIALS)
            write_layout(console.out, RecordEnd::console, TOO_MANY_MATERIALS);
        else if (count < 1)
            write_layout(console.out, RecordEnd::console, TOO_FEW_MATERIALS);
        else
            break;
    }
    // Stored only after the range check, so material_count is never outside 1 to
    // model::MAX_MATERIALS when this returns.
    analysis.material_count = count;

    write_layout(console.out, RecordEnd::console,
                 "(/,' ENTER ALL PROPERTIES BASED ON THE SERVICE TEMPERATURE',' OF INTEREST')");
    // Only the first prompt of a material shows its number.
    for (int i = 1; i <= count; ++i) {
        // Materials are indexed from 1, matching the material numbers typed for each ply.
        model::Material& m = analysis.materials[i];
        ask_number(console,
                   {"E11, E22, NU12, AND G12 OF MATERIAL",
                    "(/,' FOR MATERIAL NUMBER ',I3,':',/,'   INPUT E11, E22, NU12, AND G12',/)", i},
                   {m.e11, m.e22, m.nu12, m.g12}, Recovery::none);
        ask_number(console,
                   {"ALPHA11 AND ALPHA22 OF MATERIAL",
                    "(/,'   INPUT THERMAL EXPANSION COEFFICIENTS, ALPHA11 AND ALPHA22',/)", i},
                   {m.alpha11, m.alpha22}, Recovery::none);
        ask_number(console,
                   {"BETA11 AND BETA22 OF MATERIAL",
                    "(/,'   INPUT MOISTURE EXPANSION COEFFICIENTS, BETA11 AND BETA22',/)", i},
                   {m.beta11, m.beta22}, Recovery::none);
        ask_number(console, {"MATERIAL THICKNESS OF MATERIAL", "(/,'   INPUT MATERIAL THICKNESS:',/)", i},
                   {m.thickness}, Recovery::none);
    }
}

void echo_material_properties(std::ostream& out, const model::AnalysisCase& analysis) {
    // The first table has E11, E22 and G12 in E10.3 and NU12 in F5.2; the second has the four
    // expansion coefficients and the thickness in F9.6.
    write_layout(out, RecordEnd::console,
                 "(/,'   THE ',I3,' MATERIALS PROPERTIES INPUT:',/,/,' MATL   E11        E22      NU12    G12')",
                 analysis.material_count);
    for (int i = 1; i <= analysis.material_count; ++i)
        write_layout(out, RecordEnd::console, "(I3,1X,2(E10.3,1X),F5.2,1X,E10.3)",
                     i, analysis.materials[i].e11, analysis.materials[i].e22, analysis.materials[i].nu12,
                      analysis.materials[i].g12);
    write_layout(out, RecordEnd::console, "(/,' MATL  ALP11     ALP22     BETA11    BETA22   THICKNESS ')");
    for (int i = 1; i <= analysis.material_count; ++i)
        write_layout(out, RecordEnd::console, "(I3,1X,4(E10.3),1X,F9.6)",
                     i, analysis.materials[i].alpha11, analysis.materials[i].alpha22, analysis.materials[i].beta11,
                      analysis.materials[i].beta22, analysis.materials[i].thickness);
}

}  // namespace

void enter_material_properties(model::AnalysisCase& analysis, text::Console& console,
                               const std::filesystem::path& data_folder) {
    if (!ask_yes_no(console, READ_FROM_FILE)) {
        type_material_properties(analysis, console);
    } else if (load_property_file(analysis, data_folder) != FileContent::readable) {
        write_layout(console.out, RecordEnd::console, FILE_DOES_NOT_EXIST);
        type_material_properties(analysis, console);
    }
    // "N" leads to the keyboard, not back to the file.
    while (!confirm_block(console, analysis, echo_material_properties, WrongAnswer::repeat_echo))
        type_material_properties(analysis, console);
    // A failed save only warns; the confirmed properties stay in use for the rest of the dialogue.
    if (const auto warning = save_property_file(analysis, data_folder)) text::warn(console, *warning);
}

}  // namespace velmora::input

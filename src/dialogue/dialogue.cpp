/*
 * Writes the program banner and walks the keyboard dialogue in a fixed order, building one
 * analysis case from a zeroed start.
 */
#include "dialogue/dialogue.hpp"

#include "dialogue/dialogue_steps.hpp"
#include "text/layout.hpp"

namespace velmora::input {

void write_banner(std::ostream& out) {
    text::write_layout(out, text::RecordEnd::console,
                       "('                 ***PROGRAM VELMORA*****',/,/,"
                       "'  THIS PROGRAM PERFORMS A FIRST-PLY FAILURE ANALYSIS FOR',/,"
                       "'  A MULTI-PLY, MULTI-ANGLE LAMINATE, BASED ON CLASSICAL',/,"
                       "'   LAMINATION THEORY AND SPECIFIED FAILURE CRITERION',/,/)");
}

model::AnalysisCase ask_analysis_case(text::Console& console, const std::filesystem::path& data_folder) {
    // Value-initialised, so every field the chosen mode never asks for, such as mode 2's unit
    // loads, stays zero.
    model::AnalysisCase analysis{};
    // The mode is asked first because it decides which resultants follow the laminate. Materials
    // come before strengths and the laminate, whose file loaders check their counts against
    // material_count.
    ask_analysis_mode(analysis, console);
    enter_material_properties(analysis, console, data_folder);
    enter_failure_strengths(analysis, console, data_folder);
    enter_laminate(analysis, console, data_folder);

    // Mode 2 varies two resultants itself: its unit loads stay zero.
    switch (analysis.mode) {
    case model::AnalysisMode::failure_envelope: enter_envelope_resultants(analysis, console); break;
    case model::AnalysisMode::unit_loads: enter_unit_loads(analysis, console); break;
    }

    enter_environment(analysis, console);
    ask_failure_criterion(analysis, console);
    return analysis;
}

}  // namespace velmora::input

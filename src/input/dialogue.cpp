/*
 * Runs the input dialogue in a fixed order. Materials come first because the strength file's count
 * and every ply's material number are checked against the material count. The mode, asked first,
 * decides which load questions follow.
 */
#include "input/dialogue.hpp"

#include "input/dialogue_steps.hpp"

namespace velmora {

void run_input_dialogue(AnalysisCase& analysis, text::Console& console,
                        const std::filesystem::path& data_folder) {
    input::ask_analysis_mode(analysis, console);
    input::enter_material_properties(analysis, console, data_folder);
    input::enter_failure_strengths(analysis, console, data_folder);
    input::enter_laminate(analysis, console, data_folder);

    // Mode 2 varies two resultants itself: its unit loads stay zero.
    for (float& load : analysis.unit_loads) load = 0.0f;
    if (analysis.mode == AnalysisMode::failure_envelope)
        input::enter_envelope_resultants(analysis, console);
    else
        input::enter_unit_loads(analysis, console);

    input::enter_environment(analysis, console);
    input::ask_failure_criterion(analysis, console);
}

}  // namespace velmora

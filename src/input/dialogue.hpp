#pragma once

#include "app/analysis_case.hpp"
#include "text/console.hpp"

#include <filesystem>

namespace velmora {

// Asks every question of the dialogue in order and fills the case's inputs;
// the data files PROPERTY, FSTRS.DAT and LAMINATE are read from and saved to
// `data_folder`. Throws text::InputFailure when the keyboard cannot answer.
void run_input_dialogue(AnalysisCase& analysis, text::Console& console,
                        const std::filesystem::path& data_folder);

}  // namespace velmora

#pragma once

#include "model/analysis_case.hpp"
#include "text/console.hpp"

#include <filesystem>
#include <ostream>

namespace velmora::input {

// The program's title, written before the first question.
void write_banner(std::ostream& out);

// Asks every question of the dialogue in order and returns the case it
// describes; the data files PROPERTY, FSTRS.DAT and LAMINATE are read from and
// saved to `data_folder`. Throws text::InputFailure when the keyboard cannot
// answer.
model::AnalysisCase ask_analysis_case(text::Console& console, const std::filesystem::path& data_folder);

}  // namespace velmora::input

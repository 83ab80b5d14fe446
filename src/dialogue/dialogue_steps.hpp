#pragma once

#include "model/analysis_case.hpp"
#include "text/console.hpp"

#include <filesystem>

namespace velmora::input {

// The blocks of the dialogue, in the order ask_analysis_case asks them. Each
// returns when its block is entered and confirmed; the blocks with a data file
// offer to read it first and save it at the confirmation.

// 1 = unit stress/moment resultants, 2 = failure envelope.
void ask_analysis_mode(model::AnalysisCase& analysis, text::Console& console);

// Number of materials and their properties; PROPERTY.
void enter_material_properties(model::AnalysisCase& analysis, text::Console& console,
                               const std::filesystem::path& data_folder);

// The five strengths of every material; FSTRS.DAT. Needs the materials.
void enter_failure_strengths(model::AnalysisCase& analysis, text::Console& console,
                             const std::filesystem::path& data_folder);

// Symmetry, plies, angles in radians and total thickness; LAMINATE. Needs the
// materials.
void enter_laminate(model::AnalysisCase& analysis, text::Console& console,
                    const std::filesystem::path& data_folder);

// Mode 2: the two distinct resultants that span the envelope.
void enter_envelope_resultants(model::AnalysisCase& analysis, text::Console& console);

// Mode 1: the six unit loads, at least one of them non-zero.
void enter_unit_loads(model::AnalysisCase& analysis, text::Console& console);

// Stress-free and service temperatures, their difference, final moisture content.
void enter_environment(model::AnalysisCase& analysis, text::Console& console);

// 1 = maximum stress, 2 = Tsai-Hill, 3 = Tsai-Wu.
void ask_failure_criterion(model::AnalysisCase& analysis, text::Console& console);

}  // namespace velmora::input

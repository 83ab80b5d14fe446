#include "input/dialogue.hpp"

#include "text/input_failure.hpp"

namespace velmora {

// Placeholder until the question-and-answer sequence exists: the run ends
// through the input-error path right after the banner.
void run_input_dialogue(AnalysisCase&, text::Console&, const std::filesystem::path&) {
    throw text::InputFailure{"ANALYSIS MODE", text::ReadOutcome::end_of_input};
}

}  // namespace velmora

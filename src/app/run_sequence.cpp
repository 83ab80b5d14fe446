#include "app/run_sequence.hpp"

#include "app/analysis_case.hpp"
#include "app/stiffness_pipeline.hpp"
#include "failure/failure_envelope.hpp"
#include "failure/first_ply_failure.hpp"
#include "input/dialogue.hpp"
#include "text/input_failure.hpp"
#include "text/layout.hpp"

namespace velmora {

void print_banner(std::ostream& out) {
    text::write_layout(out, text::RecordEnd::console,
                       "('                 ***PROGRAM VELMORA*****',/,/,"
                       "'  THIS PROGRAM PERFORMS A FIRST-PLY FAILURE ANALYSIS FOR',/,"
                       "'  A MULTI-PLY, MULTI-ANGLE LAMINATE, BASED ON CLASSICAL',/,"
                       "'   LAMINATION THEORY AND SPECIFIED FAILURE CRITERION',/,/)");
}

int run_program(text::Console& console, const std::filesystem::path& folder) {
    AnalysisCase analysis{};
    print_banner(console.out);
    try {
        run_input_dialogue(analysis, console, folder);
    } catch (const text::InputFailure& failure) {
        console.out.flush();
        console.err << failure.message() << '\n';
        return 1;
    }

    if (!compute_stiffness(analysis)) {
        console.out.flush();
        console.err << "velmora: the laminate stiffness matrix [ABD] cannot be inverted; "
                       "check the moduli, Poisson ratios and ply thicknesses\n";
        return 1;
    }

    const AnalysisEnding ending = analysis.mode == AnalysisMode::failure_envelope
                                      ? generate_failure_envelope(analysis, console, folder)
                                      : run_first_ply_failure(analysis, console, folder);
    if (ending == AnalysisEnding::result_file_failed) return 1;

    text::pause_for_enter(console);
    return 0;
}

}  // namespace velmora

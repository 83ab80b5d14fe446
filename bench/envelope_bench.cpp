// Times one failure envelope (a residual run, 4 axis runs and 2001 directions,
// each a mechanical run and a criterion run) on a 60-ply laminate, and the
// writing of its "Envelop.txt" records.

#include "failure/failure_envelope.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/analysis_case.hpp"
#include "report/envelope_file.hpp"

#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

using namespace velmora;

model::AnalysisCase quasi_isotropic_60_plies() {
    model::AnalysisCase analysis{};
    analysis.mode = model::AnalysisMode::failure_envelope;
    analysis.criterion = model::FailureCriterion::tsai_wu;
    analysis.material_count = 1;
    analysis.materials[1] = {181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.006f, 0.125e-3f};
    analysis.strengths[1] = {1500.0e6f, 1500.0e6f, 40.0e6f, 246.0e6f, 68.0e6f};
    const float angles[4] = {0.0f, 45.0f, -45.0f, 90.0f};
    model::Layup& layup = analysis.layup;
    layup.symmetric_answer = 'Y';
    layup.ply_count = model::MAX_PLIES;
    for (int k = 1; k <= model::MAX_PLIES; ++k) {
        // [0/45/-45/90] repeated, mirrored about the mid-plane.
        const int half = k <= model::MAX_PLIES / 2 ? k : model::MAX_PLIES + 1 - k;
        // Plies mirror about the mid-plane: for 60 plies, ply 1 and ply 60 both get half 1 and so
        // 0 degrees, while plies 30 and 31 both get half 30, index 29 % 4 = 1, and so 45 degrees.
        const float degrees = angles[static_cast<unsigned>((half - 1) % 4)];
        layup.plies[k] = {1, degrees, model::degrees_to_radians(degrees)};
        // Sums ply thicknesses in double from the value-initialized start; 60 plies of 0.125e-3
        // give 7.5e-3.
        layup.total_thickness = static_cast<float>(static_cast<double>(layup.total_thickness) +
                                                   static_cast<double>(analysis.materials[1].thickness));
    }
    analysis.environment = {120.0f, 20.0f, -100.0f, 0.0f};
    analysis.envelope = {1, 4};
    return analysis;
}

template <typename Work>
double best_of(int repeats, Work work) {
    // The large start value lets the first repeat always replace it; with zero repeats it is
    // returned unchanged.
    double best_ms = 1.0e30;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto stop = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(stop - start).count();
        // Keeps the fastest repeat rather than the mean, so one slow run does not skew the figure.
        if (ms < best_ms) best_ms = ms;
    }
    return best_ms;
}

}  // namespace

int main() {
    const model::AnalysisCase analysis = quasi_isotropic_60_plies();
    // The stiffness is built once, outside the timing, so only the envelope itself is timed.
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);

    constexpr int repeats = 20;
    model::EnvelopeResult envelope{};
    // Each repeat overwrites the envelope, and the last one is what the writing below formats.
    const double compute_ms = best_of(repeats, [&] { envelope = failure::failure_envelope(analysis, stiffness); });
    const double write_ms = best_of(repeats, [&] {
        // A fresh stream per repeat, so its construction and growth from empty are timed with the
        // records.
        std::ostringstream out;
        report::write_envelope_file(out, analysis, envelope);
    });
    std::printf("failure envelope, 60 plies, 2005 mechanical runs: %.2f ms (best of %d)\n", compute_ms, repeats);
    std::printf("writing its 2014 records: %.2f ms (best of %d)\n", write_ms, repeats);
    return 0;
}

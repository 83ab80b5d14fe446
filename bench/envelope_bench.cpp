// Times one failure envelope (a residual run, 4 axis runs and 2001 directions,
// each a mechanical run and a criterion run) on a 60-ply laminate, writing
// "Envelop.txt" into a temporary folder.

#include "app/analysis_case.hpp"
#include "app/stiffness_pipeline.hpp"
#include "failure/failure_envelope.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

int main() {
    using namespace velmora;
    AnalysisCase analysis{};
    analysis.criterion = FailureCriterion::tsai_wu;
    analysis.material_count = 1;
    MaterialProperties& m = analysis.materials;
    m.e11[1] = 181.0e9f, m.e22[1] = 10.3e9f, m.nu12[1] = 0.28f, m.g12[1] = 7.17e9f;
    m.alp11[1] = 0.02e-6f, m.alp22[1] = 22.5e-6f, m.beta11[1] = 0.0f, m.beta22[1] = 0.006f;
    m.thickness[1] = 0.125e-3f;
    analysis.strengths[1] = {1500.0e6f, 1500.0e6f, 40.0e6f, 246.0e6f, 68.0e6f};
    const float angles[4] = {0.0f, 45.0f, -45.0f, 90.0f};
    analysis.ply_count = MAX_PLIES;
    for (int k = 1; k <= MAX_PLIES; ++k) {
        // Quasi-isotropic, mirrored about the mid-plane.
        const int half = k <= MAX_PLIES / 2 ? k : MAX_PLIES + 1 - k;
        const float degrees = angles[static_cast<unsigned>((half - 1) % 4)];
        analysis.plies.material[k] = 1;
        analysis.plies.angle_degrees[k] = degrees;
        analysis.plies.angle_radians[k] =
            static_cast<float>(static_cast<double>(3.1415927f) * static_cast<double>(degrees) / 180.0);
        analysis.total_thickness += m.thickness[1];
    }
    analysis.symmetric_answer = 'Y';
    analysis.stress_free_temperature = 120.0f;
    analysis.service_temperature = 20.0f;
    analysis.delta_temperature = -100.0f;
    analysis.envelope_first = 1;
    analysis.envelope_second = 4;
    if (!compute_stiffness(analysis)) {
        std::fprintf(stderr, "stiffness could not be computed\n");
        return 1;
    }

    const auto folder = std::filesystem::temp_directory_path() / "velmora-envelope-bench";
    std::filesystem::create_directories(folder);
    std::istringstream in;
    std::ostringstream out, err;
    text::Console console{in, out, err};

    constexpr int repeats = 5;
    double best_ms = 1.0e30;
    for (int i = 0; i < repeats; ++i) {
        AnalysisCase run = analysis;
        const auto start = std::chrono::steady_clock::now();
        const AnalysisEnding ending = generate_failure_envelope(run, console, folder);
        const auto stop = std::chrono::steady_clock::now();
        if (ending != AnalysisEnding::pause) {
            std::fprintf(stderr, "%s", err.str().c_str());
            return 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(stop - start).count();
        if (ms < best_ms) best_ms = ms;
    }
    std::printf("failure envelope, 60 plies, 2005 mechanical runs: %.2f ms (best of %d)\n", best_ms, repeats);
    std::filesystem::remove_all(folder);
    return 0;
}

#include "failure/max_stress_criterion.hpp"

#include <cmath>

namespace velmora {

namespace {

// Factor that brings one stress component from its residual value to the
// strength on the side the mechanical stress pushes towards; no factor for a
// zero mechanical stress.
bool component_factor(float mechanical, float residual, float tensile, float compressive,
                      float& factor) {
    if (mechanical > 0.0f) {
        factor = static_cast<float>((static_cast<double>(tensile) - static_cast<double>(residual)) /
                                    static_cast<double>(mechanical));
        return true;
    }
    if (mechanical < 0.0f) {
        factor = static_cast<float>(
            std::fabs((-static_cast<double>(compressive) - static_cast<double>(residual)) /
                      static_cast<double>(mechanical)));
        return true;
    }
    return false;
}

}  // namespace

void max_stress_criterion(const int& ply_count, float& load_factor, const StrengthTable& strengths,
                          const FaceStresses& ply_stresses_12, const FaceStresses& residual_stresses_12,
                          FailureMode& failure_mode, const OneBased<int, MAX_PLIES>& material,
                          int& failed_ply) {
    load_factor = NO_FAILURE_FACTOR;
    for (int ply = 1; ply <= ply_count; ++ply) {
        const FailureStrengths& strength = strengths[material[ply]];
        for (int face = 1; face <= 2; ++face) {
            const Triple& stress = ply_stresses_12[ply][face];
            const Triple& residual = residual_stresses_12[ply][face];

            // Residual check: all five comparisons are made, each strict.
            bool residual_failure = false;
            if (residual[1] > strength.sig11_plus) residual_failure = true;
            if (-strength.sig11_minus > residual[1]) residual_failure = true;
            if (residual[2] > strength.sig22_plus) residual_failure = true;
            if (-strength.sig22_minus > residual[2]) residual_failure = true;
            if (std::fabs(residual[3]) > strength.sig12) residual_failure = true;
            if (residual_failure) {
                failed_ply = RESIDUAL_FAILURE_PLY;
                return;
            }

            // SIG11, SIG22, TAU12 in this order; only a strictly smaller
            // factor replaces the one found so far.
            const float tensile[3] = {strength.sig11_plus, strength.sig22_plus, strength.sig12};
            const float compressive[3] = {strength.sig11_minus, strength.sig22_minus, strength.sig12};
            const FailureMode modes[3] = {FailureMode::fiber, FailureMode::matrix, FailureMode::shear};
            for (int component = 1; component <= 3; ++component) {
                const auto slot = static_cast<unsigned>(component - 1);
                float factor = 0.0f;
                if (!component_factor(stress[component], residual[component], tensile[slot],
                                      compressive[slot], factor))
                    continue;
                if (factor < load_factor) {
                    load_factor = factor;
                    failure_mode = modes[slot];
                    failed_ply = ply;
                }
            }
        }
    }
}

}  // namespace velmora

#pragma once

// Analysis cases built in code for the tests: materials, a layup from ply
// angles, strengths and the environment, as the dialogue would leave them.

#include "model/analysis_case.hpp"
#include "model/limits.hpp"

#include <initializer_list>
#include <string>
#include <vector>

namespace velmora::testing {

// Carbon/epoxy in SI units: Pa, m, 1/degree, 1/percent moisture.
inline model::Material carbon_epoxy() {
    return {181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.006f, 0.125e-3f};
}
inline model::Strengths carbon_epoxy_strengths() { return {1500.0e6f, 1500.0e6f, 40.0e6f, 246.0e6f, 68.0e6f}; }

// Glass/epoxy in SI units, thicker plies and other strengths.
inline model::Material glass_epoxy() {
    return {38.6e9f, 8.27e9f, 0.26f, 4.14e9f, 8.6e-6f, 22.1e-6f, 0.0f, 0.006f, 0.25e-3f};
}
inline model::Strengths glass_epoxy_strengths() { return {1062.0e6f, 610.0e6f, 31.0e6f, 118.0e6f, 72.0e6f}; }

// One ply of a layup: material number and fiber angle in degrees.
struct PlyEntry {
    int material;
    float degrees;
};

// A case of the given materials and plies (ply 1 first); the angles in
// radians and the total thickness (summed in ply order) as the dialogue forms them.
inline model::AnalysisCase make_case(const std::vector<model::Material>& materials,
                                     const std::vector<model::Strengths>& strengths,
                                     std::initializer_list<PlyEntry> plies) {
    model::AnalysisCase analysis{};
    analysis.material_count = static_cast<int>(materials.size());
    for (int m = 1; m <= analysis.material_count; ++m) {
        analysis.materials[m] = materials[static_cast<std::size_t>(m - 1)];
        if (static_cast<std::size_t>(m) <= strengths.size())
            analysis.strengths[m] = strengths[static_cast<std::size_t>(m - 1)];
    }
    model::Layup& layup = analysis.layup;
    layup.symmetric_answer = 'N';
    for (const PlyEntry& entry : plies) {
        model::Ply& ply = layup.plies[++layup.ply_count];
        ply.material = entry.material;
        ply.angle_degrees = entry.degrees;
        ply.angle_radians = model::degrees_to_radians(entry.degrees);
        layup.total_thickness = static_cast<float>(static_cast<double>(layup.total_thickness) +
                                                   static_cast<double>(analysis.material_of_ply(layup.ply_count).thickness));
    }
    return analysis;
}

// A case of one material, plies given by their angles.
inline model::AnalysisCase make_case(std::initializer_list<float> degrees,
                                     const model::Material& material = carbon_epoxy(),
                                     const model::Strengths& strengths = carbon_epoxy_strengths()) {
    model::AnalysisCase analysis = make_case({material}, {strengths}, {});
    for (const float angle : degrees) {
        model::Layup& layup = analysis.layup;
        model::Ply& ply = layup.plies[++layup.ply_count];
        ply.material = 1;
        ply.angle_degrees = angle;
        ply.angle_radians = model::degrees_to_radians(angle);
        layup.total_thickness = static_cast<float>(static_cast<double>(layup.total_thickness) +
                                                   static_cast<double>(material.thickness));
    }
    return analysis;
}

// Temperatures and moisture as the dialogue takes them: the change of
// temperature formed once, in single precision.
inline void set_environment(model::AnalysisCase& analysis, float stress_free_temperature, float service_temperature,
                            float moisture) {
    model::Environment& e = analysis.environment;
    e.stress_free_temperature = stress_free_temperature;
    e.service_temperature = service_temperature;
    e.delta_temperature = static_cast<float>(static_cast<double>(service_temperature) -
                                             static_cast<double>(stress_free_temperature));
    e.delta_moisture = moisture;
}

}  // namespace velmora::testing

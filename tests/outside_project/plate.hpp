/*
 * Builds a study with one carbon/epoxy material, one symmetric eight-ply laminate, the Tsai-Wu
 * criterion and one load case, so that the program and the shared library analyse identical input.
 */
#pragma once

#include "velmora/velmora.hpp"

// A [0/45/-45/90]s carbon/epoxy plate under tension and shear, by Tsai-Wu.
inline velmora::model::Study plate_study() {
    using namespace velmora;
    model::Study study;
    model::NamedMaterial carbon;
    carbon.name = "carbon";
    carbon.material = {181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.006f, 0.125e-3f};
    carbon.strengths = {1500e6f, 1500e6f, 40e6f, 246e6f, 68e6f};
    study.materials.push_back(carbon);
    model::StudyLaminate plate;
    plate.name = "plate";
    // Each ply refers to material index 0, the carbon pushed above.
    for (const float angle : {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f}) plate.plies.push_back({0, angle});
    study.laminates.push_back(plate);
    study.criteria = {*criteria::criterion_named("tsai-wu")};
    model::LoadCase tension;
    tension.name = "tension";
    tension.loads[1] = 400e3f;
    tension.loads[3] = 20e3f;
    study.load_cases.push_back(tension);
    return study;
}

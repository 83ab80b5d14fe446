#pragma once

// Analysis cases for the failure tests: a carbon/epoxy in SI units (Pa, m,
// 1/degree, 1/percent), stacking sequences given in degrees, with the
// stiffness pipeline already run.

#include "app/analysis_case.hpp"
#include "app/stiffness_pipeline.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora::testing {

struct CarbonEpoxy {
    float e11 = 181.0e9f;
    float e22 = 10.3e9f;
    float nu12 = 0.28f;
    float g12 = 7.17e9f;
    float alp11 = 0.02e-6f;
    float alp22 = 22.5e-6f;
    float beta11 = 0.0f;
    float beta22 = 0.006f;
    float thickness = 0.125e-3f;
    FailureStrengths strengths{1500.0e6f, 1500.0e6f, 40.0e6f, 246.0e6f, 68.0e6f};
};

inline float to_radians(float degrees) {
    return static_cast<float>(static_cast<double>(3.1415927f) * static_cast<double>(degrees) / 180.0);
}

// A laminate of one material with the given ply angles, ply 1 first, and its
// stiffness computed. Temperatures are set before the pipeline so that the
// hygrothermal resultants belong to them.
inline AnalysisCase make_case(std::initializer_list<float> degrees, FailureCriterion criterion,
                              const CarbonEpoxy& material = {}, float stress_free_temperature = 0.0f,
                              float service_temperature = 0.0f, float moisture = 0.0f) {
    AnalysisCase analysis{};
    analysis.criterion = criterion;
    analysis.material_count = 1;
    MaterialProperties& p = analysis.materials;
    p.e11[1] = material.e11;
    p.e22[1] = material.e22;
    p.nu12[1] = material.nu12;
    p.g12[1] = material.g12;
    p.alp11[1] = material.alp11;
    p.alp22[1] = material.alp22;
    p.beta11[1] = material.beta11;
    p.beta22[1] = material.beta22;
    p.thickness[1] = material.thickness;
    analysis.strengths[1] = material.strengths;
    for (const float angle : degrees) {
        const int k = ++analysis.ply_count;
        analysis.plies.material[k] = 1;
        analysis.plies.angle_degrees[k] = angle;
        analysis.plies.angle_radians[k] = to_radians(angle);
        analysis.total_thickness += material.thickness;
    }
    analysis.symmetric_answer = 'N';
    analysis.stress_free_temperature = stress_free_temperature;
    analysis.service_temperature = service_temperature;
    analysis.delta_temperature = service_temperature - stress_free_temperature;
    analysis.delta_moisture = moisture;
    EXPECT_TRUE(compute_stiffness(analysis));
    return analysis;
}

}  // namespace velmora::testing

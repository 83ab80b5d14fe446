#pragma once

// Shared laminates for the mechanics tests: one carbon/epoxy ply material,
// stacking sequences given in degrees, and the reduced stiffness worked out
// by hand in double precision.

#include "app/analysis_case.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace velmora::testing {

// Carbon/epoxy in GPa, mm, 1/degree and 1/percent moisture.
struct Material {
    float e11 = 181.0f;
    float e22 = 10.3f;
    float nu12 = 0.28f;
    float g12 = 7.17f;
    float alp11 = 0.02e-6f;
    float alp22 = 22.5e-6f;
    float beta11 = 0.0f;
    float beta22 = 0.006f;
    float thickness = 0.125f;
};

// Degrees to radians as the dialogue converts them: pi in single precision,
// the product in double, the quotient rounded once.
inline float radians(float degrees) {
    return static_cast<float>(static_cast<double>(3.1415927f) * static_cast<double>(degrees) / 180.0);
}

inline void set_material(AnalysisCase& analysis, int m, const Material& material) {
    MaterialProperties& p = analysis.materials;
    p.e11[m] = material.e11;
    p.e22[m] = material.e22;
    p.nu12[m] = material.nu12;
    p.g12[m] = material.g12;
    p.alp11[m] = material.alp11;
    p.alp22[m] = material.alp22;
    p.beta11[m] = material.beta11;
    p.beta22[m] = material.beta22;
    p.thickness[m] = material.thickness;
}

// A laminate of material 1 with the given ply angles, ply 1 first; the total
// thickness is summed in ply order as the dialogue does.
inline AnalysisCase make_laminate(std::initializer_list<float> degrees, const Material& material = {}) {
    AnalysisCase analysis{};
    analysis.material_count = 1;
    set_material(analysis, 1, material);
    for (const float angle : degrees) {
        const int k = ++analysis.ply_count;
        analysis.plies.material[k] = 1;
        analysis.plies.angle_degrees[k] = angle;
        analysis.plies.angle_radians[k] = radians(angle);
        analysis.total_thickness += material.thickness;
    }
    return analysis;
}

// Reduced stiffness in ply axes from the engineering constants, in double.
struct HandQ {
    double q11, q12, q22, q66;
};

inline HandQ hand_q(const Material& m) {
    const double e1 = m.e11, e2 = m.e22, v12 = m.nu12;
    const double den = 1.0 - v12 * v12 * e2 / e1;
    return {e1 / den, v12 * e2 / den, e2 / den, static_cast<double>(m.g12)};
}

// Laminate-axes stiffness by rotating [Q] with the stress and strain
// transformation matrices: [QBAR] = T_stress(-theta) [Q] T_strain(theta).
inline void hand_qbar(const HandQ& q, double theta, double out[3][3]) {
    const double c = std::cos(theta), s = std::sin(theta);
    const double ts[3][3] = {{c * c, s * s, -2 * c * s}, {s * s, c * c, 2 * c * s}, {c * s, -c * s, c * c - s * s}};
    const double te[3][3] = {{c * c, s * s, c * s}, {s * s, c * c, -c * s}, {-2 * c * s, 2 * c * s, c * c - s * s}};
    const double qm[3][3] = {{q.q11, q.q12, 0}, {q.q12, q.q22, 0}, {0, 0, q.q66}};
    double tmp[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 3; ++l) tmp[i][j] += ts[i][l] * qm[l][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            out[i][j] = 0;
            for (int l = 0; l < 3; ++l) out[i][j] += tmp[i][l] * te[l][j];
        }
}

// |actual - expected| within rel times a scale that stands for the size of
// the quantity (so that entries which should vanish are judged fairly).
inline ::testing::AssertionResult near_scaled(float actual, double expected, double scale, double rel) {
    const double error = std::fabs(static_cast<double>(actual) - expected);
    if (error <= rel * std::fabs(scale)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << actual << ", expected " << expected
                                         << ", error " << error << " > " << rel << " * " << scale;
}

}  // namespace velmora::testing

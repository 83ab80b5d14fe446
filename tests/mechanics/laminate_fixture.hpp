#pragma once

// What the mechanics tests share beyond the case builder: a carbon/epoxy
// material in GPa and mm, the reduced stiffness and its rotation worked out
// by hand in double precision, and a tolerance judged against the size of
// the quantity.

#include "model/analysis_case.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::testing {

// Carbon/epoxy in GPa, mm, 1/degree and 1/percent moisture. The ply thickness
// 0.125 mm and its sums are exact in single precision, so interface
// coordinates can be compared exactly.
inline model::Material carbon_epoxy_mm() {
    return {181.0f, 10.3f, 0.28f, 7.17f, 0.02e-6f, 22.5e-6f, 0.0f, 0.006f, 0.125f};
}

// Reduced stiffness in ply axes from the engineering constants, in double.
struct HandQ {
    double q11, q12, q22, q66;
};

inline HandQ hand_q(const model::Material& m) {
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

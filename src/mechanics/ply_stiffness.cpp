#include "mechanics/ply_stiffness.hpp"

#include <cmath>

namespace velmora {

namespace {

// Single-precision pi/2, the exact value a ply entered as 90 degrees holds.
constexpr float HALF_PI = 1.5707964f;

// Powers of a direction cosine or sine: squares and cubes from the single
// values, the fourth power formed once from the value itself.
struct Powers {
    float p2;
    float p3;
    float p4;
};

Powers powers_of(float v) {
    const double d = v;
    const float p2 = static_cast<float>(d * d);
    const float p3 = static_cast<float>(d * static_cast<double>(p2));
    const float p4 = static_cast<float>((d * d) * (d * d));
    return {p2, p3, p4};
}

}  // namespace

void compute_q_matrices(const PerMaterial& e11, const PerMaterial& e22, const PerMaterial& nu12,
                        const PerMaterial& g12, OneBased<Matrix3, MAX_MATERIALS>& q_matrix,
                        const int& material_count) {
    for (int m = 1; m <= material_count; ++m) {
        const double e1 = e11[m];
        const double e2 = e22[m];
        const double v12 = nu12[m];
        const float nu21 = static_cast<float>((v12 * e2) / e1);
        const float den = static_cast<float>(1.0 - static_cast<double>(nu21) * v12);
        const double d = den;

        Matrix3& q = q_matrix[m];
        q[1][1] = static_cast<float>(e1 / d);
        q[1][2] = static_cast<float>(v12 * e2 / d);
        q[1][3] = 0.0f;
        q[2][1] = q[1][2];
        q[2][2] = static_cast<float>(e2 / d);
        q[2][3] = 0.0f;
        q[3][1] = q[1][3];
        q[3][2] = q[2][3];
        q[3][3] = g12[m];
    }
}

void compute_qbar_matrices(const OneBased<Matrix3, MAX_MATERIALS>& q_matrix,
                           OneBased<Matrix3, MAX_PLIES>& qbar_matrix, const PerPly& angle_radians,
                           const OneBased<int, MAX_PLIES>& material, const int& ply_count) {
    for (int k = 1; k <= ply_count; ++k) {
        const Matrix3& q = q_matrix[material[k]];
        const double q11 = q[1][1];
        const double q12 = q[1][2];
        const double q22 = q[2][2];
        const double q66 = q[3][3];

        // 0 and 90 degrees get exact direction cosines, so that the stiffness
        // of such plies carries no coupling residue from the library values.
        const float theta = angle_radians[k];
        float c = std::cos(theta);
        if (theta == 0.0f) c = 1.0f;
        if (theta == HALF_PI) c = 0.0f;
        float s = std::sin(theta);
        if (theta == 0.0f) s = 0.0f;
        if (theta == HALF_PI) s = 1.0f;

        const Powers cp = powers_of(c);
        const Powers sp = powers_of(s);
        const double c1 = c;
        const double c2 = cp.p2;
        const double c3 = cp.p3;
        const double c4 = cp.p4;
        const double s1 = s;
        const double s2 = sp.p2;
        const double s3 = sp.p3;
        const double s4 = sp.p4;

        Matrix3& qbar = qbar_matrix[k];
        qbar[1][1] = static_cast<float>(q11 * c4 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * s4);
        qbar[1][2] = static_cast<float>((q11 + q22 - 4.0 * q66) * s2 * c2 + q12 * (s4 + c4));
        qbar[1][3] = static_cast<float>((q11 - q12 - 2.0 * q66) * s1 * c3 +
                                        (q12 - q22 + 2.0 * q66) * s3 * c1);
        qbar[2][1] = qbar[1][2];
        qbar[3][1] = qbar[1][3];
        qbar[2][2] = static_cast<float>(q11 * s4 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * c4);
        qbar[2][3] = static_cast<float>((q11 - q12 - 2.0 * q66) * s3 * c1 +
                                        (q12 - q22 + 2.0 * q66) * s1 * c3);
        qbar[3][2] = qbar[2][3];
        qbar[3][3] = static_cast<float>((q11 + q22 - 2.0 * q12 - 2.0 * q66) * s2 * c2 +
                                        q66 * (s4 + c4));
    }
}

void transform_expansion_coefficients(const PerMaterial& along_fibers, const PerMaterial& across_fibers,
                                      const PerPly& angle_radians, OneBased<Triple, MAX_PLIES>& result,
                                      const OneBased<int, MAX_PLIES>& material, const int& ply_count) {
    for (int k = 1; k <= ply_count; ++k) {
        const int m = material[k];
        const double a1 = along_fibers[m];
        const double a2 = across_fibers[m];
        // Library values as they come: a 90 degree ply keeps a tiny shear term.
        const double c = std::cos(angle_radians[k]);
        const double s = std::sin(angle_radians[k]);

        Triple& e = result[k];
        e[1] = static_cast<float>(a1 * (c * c) + a2 * (s * s));
        e[2] = static_cast<float>(a1 * (s * s) + a2 * (c * c));
        e[3] = static_cast<float>(2.0 * c * s * (a1 - a2));
    }
}

}  // namespace velmora

#include "mechanics/ply_stiffness.hpp"

#include "model/limits.hpp"

#include <cmath>

namespace velmora::mechanics {

using model::Matrix3;
using model::Triple;

namespace {

// Single-precision pi/2, the exact value a ply entered as 90 degrees holds.
constexpr float HALF_PI = model::PI / 2.0f;
static_assert(HALF_PI == 1.5707964f);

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

Matrix3 reduced_stiffness(const model::Material& material) {
    const double e1 = material.e11;
    const double e2 = material.e22;
    const double v12 = material.nu12;
    const float nu21 = static_cast<float>((v12 * e2) / e1);
    const float den = static_cast<float>(1.0 - static_cast<double>(nu21) * v12);
    const double d = den;

    Matrix3 q{};
    q[1][1] = static_cast<float>(e1 / d);
    q[1][2] = static_cast<float>(v12 * e2 / d);
    q[1][3] = 0.0f;
    q[2][1] = q[1][2];
    q[2][2] = static_cast<float>(e2 / d);
    q[2][3] = 0.0f;
    q[3][1] = q[1][3];
    q[3][2] = q[2][3];
    q[3][3] = material.g12;
    return q;
}

Matrix3 transformed_stiffness(const Matrix3& q, float angle_radians) {
    const double q11 = q[1][1];
    const double q12 = q[1][2];
    const double q22 = q[2][2];
    const double q66 = q[3][3];

    // 0 and 90 degrees get exact direction cosines, so that the stiffness
    // of such plies carries no coupling residue from the library values.
    const float theta = angle_radians;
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

    Matrix3 qbar{};
    qbar[1][1] = static_cast<float>(q11 * c4 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * s4);
    qbar[1][2] = static_cast<float>((q11 + q22 - 4.0 * q66) * s2 * c2 + q12 * (s4 + c4));
    qbar[1][3] = static_cast<float>((q11 - q12 - 2.0 * q66) * s1 * c3 + (q12 - q22 + 2.0 * q66) * s3 * c1);
    qbar[2][1] = qbar[1][2];
    qbar[3][1] = qbar[1][3];
    qbar[2][2] = static_cast<float>(q11 * s4 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * c4);
    qbar[2][3] = static_cast<float>((q11 - q12 - 2.0 * q66) * s3 * c1 + (q12 - q22 + 2.0 * q66) * s1 * c3);
    qbar[3][2] = qbar[2][3];
    qbar[3][3] = static_cast<float>((q11 + q22 - 2.0 * q12 - 2.0 * q66) * s2 * c2 + q66 * (s4 + c4));
    return qbar;
}

Triple expansion_in_laminate_axes(float along_fibers, float across_fibers, float angle_radians) {
    const double a1 = along_fibers;
    const double a2 = across_fibers;
    // Library values as they come: a 90 degree ply keeps a tiny shear term.
    const double c = std::cos(angle_radians);
    const double s = std::sin(angle_radians);

    Triple e{};
    e[1] = static_cast<float>(a1 * (c * c) + a2 * (s * s));
    e[2] = static_cast<float>(a1 * (s * s) + a2 * (c * c));
    e[3] = static_cast<float>(2.0 * c * s * (a1 - a2));
    return e;
}

}  // namespace velmora::mechanics

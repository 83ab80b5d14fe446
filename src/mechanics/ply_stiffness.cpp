/*
 * Forms ply stiffnesses. reduced_stiffness gives [Q] in fiber axes from the four moduli.
 * transformed_stiffness rotates [Q] into laminate axes as [QBAR]. expansion_in_laminate_axes
 * rotates a pair of expansion coefficients by the same angle. The float and double instantiations
 * share the arithmetic, with each intermediate rounded to Real where it is stored.
 */
#include "mechanics/ply_stiffness.hpp"

#include "model/limits.hpp"

#include <cmath>

namespace velmora::mechanics {

namespace {

// Single-precision pi/2, the exact value a ply entered as 90 degrees holds.
constexpr float HALF_PI = model::PI / 2.0f;
static_assert(HALF_PI == 1.5707964f);

// Powers of a direction cosine or sine: squares and cubes from the stored
// values, the fourth power formed once from the value itself.
template <typename Real>
struct Powers {
    Real p2;
    Real p3;
    Real p4;
};

template <typename Real>
Powers<Real> powers_of(Real v) {
    // p2 and p3 chain through the rounded square, while p4 is taken straight from v, so p4 is not
    // formed as p2 squared.
    const double d = v;
    const auto p2 = static_cast<Real>(d * d);
    const auto p3 = static_cast<Real>(d * static_cast<double>(p2));
    const auto p4 = static_cast<Real>((d * d) * (d * d));
    return {p2, p3, p4};
}

}  // namespace

template <typename Real>
model::Matrix3Of<Real> reduced_stiffness(Real e11, Real e22, Real nu12, Real g12) {
    const double e1 = e11;
    const double e2 = e22;
    const double v12 = nu12;
    // With E11 = 140, E22 = 10 and NU12 = 0.3: NU21 = 0.021429, den = 0.99357, Q11 = 140.91, Q12 =
    // 3.019, Q22 = 10.065 and Q66 = G12. den is positive only when NU12^2 < E11/E22, which
    // material_fault checks.
    const auto nu21 = static_cast<Real>((v12 * e2) / e1);
    const auto den = static_cast<Real>(1.0 - static_cast<double>(nu21) * v12);
    const double d = den;

    model::Matrix3Of<Real> q{};
    q[1][1] = static_cast<Real>(e1 / d);
    q[1][2] = static_cast<Real>(v12 * e2 / d);
    q[1][3] = 0;
    q[2][1] = q[1][2];
    q[2][2] = static_cast<Real>(e2 / d);
    q[2][3] = 0;
    q[3][1] = q[1][3];
    q[3][2] = q[2][3];
    q[3][3] = g12;
    return q;
}

template <typename Real>
model::Matrix3Of<Real> transformed_stiffness(const model::Matrix3Of<Real>& q, float angle_radians) {
    const double q11 = q[1][1];
    const double q12 = q[1][2];
    const double q22 = q[2][2];
    const double q66 = q[3][3];

    // 0 and 90 degrees get exact direction cosines, so that the stiffness
    // of such plies carries no coupling residue from the library values.
    const float theta = angle_radians;
    // For Real = double, the float angle is widened first, so the double versions of cos and sin
    // run on it.
    const auto angle = static_cast<Real>(theta);
    Real c = std::cos(angle);
    if (theta == 0.0f) c = 1;
    // Only the exact stored float values match. Angles such as -90 or 180 degrees still use the
    // library values.
    if (theta == HALF_PI) c = 0;
    Real s = std::sin(angle);
    if (theta == 0.0f) s = 0;
    if (theta == HALF_PI) s = 1;

    const Powers<Real> cp = powers_of(c);
    const Powers<Real> sp = powers_of(s);
    const double c1 = c;
    const double c2 = cp.p2;
    const double c3 = cp.p3;
    const double c4 = cp.p4;
    const double s1 = s;
    const double s2 = sp.p2;
    const double s3 = sp.p3;
    const double s4 = sp.p4;

    model::Matrix3Of<Real> qbar{};
    // At 90 degrees (c = 0, s = 1), these give QBAR11 = Q22, QBAR22 = Q11 and QBAR12 = Q12, with
    // QBAR16 and QBAR26 zero.
    qbar[1][1] = static_cast<Real>(q11 * c4 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * s4);
    qbar[1][2] = static_cast<Real>((q11 + q22 - 4.0 * q66) * s2 * c2 + q12 * (s4 + c4));
    qbar[1][3] = static_cast<Real>((q11 - q12 - 2.0 * q66) * s1 * c3 + (q12 - q22 + 2.0 * q66) * s3 * c1);
    qbar[2][1] = qbar[1][2];
    qbar[3][1] = qbar[1][3];
    qbar[2][2] = static_cast<Real>(q11 * s4 + 2.0 * (q12 + 2.0 * q66) * s2 * c2 + q22 * c4);
    qbar[2][3] = static_cast<Real>((q11 - q12 - 2.0 * q66) * s3 * c1 + (q12 - q22 + 2.0 * q66) * s1 * c3);
    qbar[3][2] = qbar[2][3];
    qbar[3][3] = static_cast<Real>((q11 + q22 - 2.0 * q12 - 2.0 * q66) * s2 * c2 + q66 * (s4 + c4));
    return qbar;
}

template <typename Real>
model::TripleOf<Real> expansion_in_laminate_axes(float along_fibers, float across_fibers, float angle_radians) {
    const double a1 = along_fibers;
    const double a2 = across_fibers;
    // Library values as they come: a 90 degree ply keeps a tiny shear term.
    const double c = std::cos(static_cast<Real>(angle_radians));
    const double s = std::sin(static_cast<Real>(angle_radians));

    model::TripleOf<Real> e{};
    // At 0 degrees this gives (a1, a2, 0). At 45 degrees both normal terms are about (a1 + a2)/2
    // and the shear term is about a1 - a2.
    e[1] = static_cast<Real>(a1 * (c * c) + a2 * (s * s));
    e[2] = static_cast<Real>(a1 * (s * s) + a2 * (c * c));
    e[3] = static_cast<Real>(2.0 * c * s * (a1 - a2));
    return e;
}

template model::Matrix3Of<float> reduced_stiffness(float, float, float, float);
template model::Matrix3Of<double> reduced_stiffness(double, double, double, double);
template model::Matrix3Of<float> transformed_stiffness(const model::Matrix3Of<float>&, float);
template model::Matrix3Of<double> transformed_stiffness(const model::Matrix3Of<double>&, float);
template model::TripleOf<float> expansion_in_laminate_axes<float>(float, float, float);
template model::TripleOf<double> expansion_in_laminate_axes<double>(float, float, float);

}  // namespace velmora::mechanics

/*
 * Turns mechanical loads plus a hygrothermal loading into a laminate response. The total
 * resultants go through [abd] to give midplane strains and curvatures. With the interface z values
 * these give strains at every interface, and each ply's face stresses come from face_stress with
 * the terms ply_face_terms forms for that ply. Every step is a template over the stored precision
 * Real, instantiated for float and double. Values are rounded to float only when written into the
 * response.
 */
#include "mechanics/laminate_response.hpp"

namespace velmora::mechanics {

using model::LoadVector;

template <typename Real>
model::LaminateResponse laminate_response(const model::Layup& layup, const model::LaminateStiffnessOf<Real>& stiffness,
                                          const LoadVector& mechanical_loads,
                                          const HygrothermalLoadingOf<Real>& hygrothermal) {
    model::LaminateResponse response{};
    // For Real = double this resolves to the overload that refines its strains once against [ABD].
    // For float it resolves to the plain product.
    const model::Vector6Of<Real> midplane = laminate_strains(
        mechanical_loads, hygrothermal.thermal_resultants, hygrothermal.moisture_resultants, stiffness);
    const InterfaceStrainsOf<Real> strains = interface_strains(layup.ply_count, midplane, stiffness.z);
    for (int i = 1; i <= 6; ++i) response.midplane_strains[i] = static_cast<float>(midplane[i]);
    // n plies are bounded by n + 1 interfaces, so the copy runs one past ply_count.
    for (int k = 1; k <= layup.ply_count + 1; ++k)
        for (int i = 1; i <= 3; ++i) response.interface_strains[k][i] = static_cast<float>(strains[k][i]);
    // The stresses at both faces of every ply, in laminate and ply axes.
    for (int k = 1; k <= layup.ply_count; ++k) {
        // The terms do not depend on the face, so they are formed once per ply and shared by both
        // faces.
        const PlyFaceTerms terms = ply_face_terms(layup, stiffness, hygrothermal, k);
        for (int face = 1; face <= 2; ++face) {
            // Face 1 reads interface k and face 2 reads interface k + 1; ply 3, for example, uses
            // interfaces 3 and 4. Neighbouring plies read the same interface strain but get
            // different stresses, because their terms differ.
            const model::TripleOf<Real>& strain = strains[k + face - 1];
            // One call yields both the laminate-axis stresses (xx, yy, xy) and the ply-axis ones
            // (s11, s22, s12). Both are stored, each rounded to float.
            const FaceStressOf<Real> s = face_stress<Real>(terms, strain[1], strain[2], strain[3]);
            response.stresses_xy[k][face] =
                model::Triple{{static_cast<float>(s.xx), static_cast<float>(s.yy), static_cast<float>(s.xy)}};
            response.stresses_12[k][face] =
                model::Triple{{static_cast<float>(s.s11), static_cast<float>(s.s22), static_cast<float>(s.s12)}};
        }
    }
    return response;
}

namespace {

// The total resultants, mechanical + thermal + moisture, in double.
template <typename Real>
model::Vector6Of<double> total_resultants(const LoadVector& mechanical_loads,
                                          const model::Vector6Of<Real>& thermal_resultants,
                                          const model::Vector6Of<Real>& moisture_resultants) {
    // Mechanical and thermal are added first and moisture last, all in double. This fixed order
    // fixes the rounding of the total.
    model::Vector6Of<double> total{};
    for (int j = 1; j <= 6; ++j)
        total[j] = (static_cast<double>(mechanical_loads[j]) + static_cast<double>(thermal_resultants[j])) +
                   static_cast<double>(moisture_resultants[j]);
    return total;
}

// [abd] times `resultants`, each running sum a `Real` after every addition.
template <typename Real>
model::Vector6Of<Real> times_inverse(const model::Vector6Of<double>& resultants,
                                     const model::Matrix6Of<Real>& abd_inverse) {
    model::Vector6Of<Real> strains{};
    for (int i = 1; i <= 6; ++i) {
        const auto& row = abd_inverse[i];
        // The accumulator is a Real, so for a float laminate every partial sum is rounded to float
        // even though each product is formed in double.
        Real sum = 0;
        for (int j = 1; j <= 6; ++j)
            sum = static_cast<Real>(static_cast<double>(sum) + resultants[j] * static_cast<double>(row[j]));
        strains[i] = sum;
    }
    return strains;
}

}  // namespace

template <typename Real>
model::Vector6Of<Real> midplane_strains(const LoadVector& mechanical_loads,
                                        const model::Vector6Of<Real>& thermal_resultants,
                                        const model::Vector6Of<Real>& moisture_resultants,
                                        const model::Matrix6Of<Real>& abd_inverse) {
    // Only composes the two steps; no refinement happens here, whatever Real is.
    return times_inverse(total_resultants(mechanical_loads, thermal_resultants, moisture_resultants), abd_inverse);
}

model::StrainVector laminate_strains(const LoadVector& mechanical_loads, const LoadVector& thermal_resultants,
                                     const LoadVector& moisture_resultants, const model::LaminateStiffness& stiffness) {
    // The float laminate takes the single product through [abd], without the residual step of the
    // double overload.
    return midplane_strains(mechanical_loads, thermal_resultants, moisture_resultants, stiffness.abd_inverse);
}

model::Vector6Of<double> laminate_strains(const LoadVector& mechanical_loads,
                                          const model::Vector6Of<double>& thermal_resultants,
                                          const model::Vector6Of<double>& moisture_resultants,
                                          const model::LaminateStiffnessOf<double>& stiffness) {
    const model::Vector6Of<double> total = total_resultants(mechanical_loads, thermal_resultants, moisture_resultants);
    // First estimate e = [abd] N, with the accumulator rounded to double.
    model::Vector6Of<double> strains = times_inverse(total, stiffness.abd_inverse);
    // What the strains leave unbalanced, N - [ABD] e, and the strains of it.
    model::Vector6Of<double> unbalanced = total;
    // Residual r = N - [ABD] e, formed in double from the stored [ABD]; subtracting row by row
    // keeps N as the starting value.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) unbalanced[i] -= stiffness.abd[i][j] * strains[j];
    // The residual is mapped back through the same [abd] to give the correction.
    const model::Vector6Of<double> correction = times_inverse(unbalanced, stiffness.abd_inverse);
    // A single refinement step: e + [abd] r. It is not repeated.
    for (int i = 1; i <= 6; ++i) strains[i] += correction[i];
    return strains;
}

template <typename Real>
InterfaceStrainsOf<Real> interface_strains(int ply_count, const model::Vector6Of<Real>& midplane,
                                           const model::PerInterfaceOf<Real>& z) {
    InterfaceStrainsOf<Real> strains{};
    // Interfaces 1 .. ply_count + 1. z must hold a value for each of them.
    for (int k = 1; k <= ply_count + 1; ++k) {
        for (int i = 1; i <= 3; ++i)
            strains[k][i] = interface_strain<Real>(midplane[i], z[k], midplane[i + 3]);
    }
    return strains;
}

template <typename Real>
PlyFaceTerms ply_face_terms(const model::Layup& layup, const model::LaminateStiffnessOf<Real>& stiffness,
                            const HygrothermalLoadingOf<Real>& hygrothermal, int ply) {
    // qbar, alpha_xy, beta_xy and plies are all one-based per ply, so ply must lie in 1 ..
    // ply_count.
    const model::Matrix3Of<Real>& q = stiffness.qbar[ply];
    const model::TripleOf<Real>& alpha = stiffness.alpha_xy[ply];
    const model::TripleOf<Real>& beta = stiffness.beta_xy[ply];
    // The changes are widened to double before the products. For float coefficients, the product
    // of two floats is then exact in double.
    const double dt = hygrothermal.delta_temperature;
    const double dm = hygrothermal.delta_moisture;
    // The free expansion terms are delta T times alpha_xy and delta M times beta_xy. For a case
    // with zero changes they are all zero.
    return {q[1][1], q[1][2], q[1][3], q[2][1], q[2][2], q[2][3], q[3][1], q[3][2], q[3][3],
            dt * static_cast<double>(alpha[1]), dt * static_cast<double>(alpha[2]), dt * static_cast<double>(alpha[3]),
            dm * static_cast<double>(beta[1]), dm * static_cast<double>(beta[2]), dm * static_cast<double>(beta[3]),
            stress_rotation<Real>(layup.plies[ply].angle_radians)};
}

// Explicit instantiations for float-stored laminates and for double ones, such as those degraded
// in progressive failure; other Real types are not provided.
template model::LaminateResponse laminate_response(const model::Layup&, const model::LaminateStiffnessOf<float>&,
                                                   const LoadVector&, const HygrothermalLoadingOf<float>&);
template model::LaminateResponse laminate_response(const model::Layup&, const model::LaminateStiffnessOf<double>&,
                                                   const LoadVector&, const HygrothermalLoadingOf<double>&);
template model::Vector6Of<float> midplane_strains(const LoadVector&, const model::Vector6Of<float>&,
                                                  const model::Vector6Of<float>&, const model::Matrix6Of<float>&);
template model::Vector6Of<double> midplane_strains(const LoadVector&, const model::Vector6Of<double>&,
                                                   const model::Vector6Of<double>&, const model::Matrix6Of<double>&);
template InterfaceStrainsOf<float> interface_strains(int, const model::Vector6Of<float>&,
                                                     const model::PerInterfaceOf<float>&);
template InterfaceStrainsOf<double> interface_strains(int, const model::Vector6Of<double>&,
                                                      const model::PerInterfaceOf<double>&);
template PlyFaceTerms ply_face_terms(const model::Layup&, const model::LaminateStiffnessOf<float>&,
                                     const HygrothermalLoadingOf<float>&, int);
template PlyFaceTerms ply_face_terms(const model::Layup&, const model::LaminateStiffnessOf<double>&,
                                     const HygrothermalLoadingOf<double>&, int);

}  // namespace velmora::mechanics

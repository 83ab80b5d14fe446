/*
 * Builds the laminate's stiffness quantities for a case in one pass. Inputs are checked first.
 * Then it forms [Q] per material, [QBAR] and expansion coefficients per ply, the interface z,
 * [ABD], its inverse, and the thermal and moisture resultants. Only then are the results checked
 * for finiteness. The one-argument overload is the all-intact case of the templated one.
 */
#include "mechanics/stiffness_pipeline.hpp"

#include "mechanics/hygrothermal_resultants.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/material_check.hpp"
#include "mechanics/ply_stiffness.hpp"

#include <cmath>
#include <type_traits>

namespace velmora::mechanics {

namespace {

template <typename Values>
bool all_finite(const Values& values) {
    for (const auto& value : values) {
        // The recursion descends through nested containers until the element is a floating-point
        // value. A single non-finite entry anywhere fails the whole.
        if constexpr (std::is_floating_point_v<std::decay_t<decltype(value)>>) {
            if (!std::isfinite(value)) return false;
        } else {
            if (!all_finite(value)) return false;
        }
    }
    return true;
}

}  // namespace

model::LaminateStiffness laminate_stiffness(const model::AnalysisCase& analysis) {
    // Every factor defaults to 1, so each ply takes the intact path, and Real takes its default of
    // float.
    static const PlyModulusFactors INTACT{};
    return laminate_stiffness(analysis, INTACT);
}

template <typename Real>
model::LaminateStiffnessOf<Real> laminate_stiffness(const model::AnalysisCase& analysis,
                                                    const PlyModulusFactors& factors) {
    const model::Environment& environment = analysis.environment;
    if (!std::isfinite(environment.delta_temperature))
        throw model::UnanalysableCase(
            "the change in temperature is not finite (check the stress-free and service temperatures)");
    if (!std::isfinite(environment.delta_moisture))
        throw model::UnanalysableCase("the change in moisture content is not finite");
    // No stiffness is formed from a material that cannot be.
    if (const auto fault = first_material_fault(analysis)) throw model::UnanalysableCase(describe(*fault));

    const model::Layup& layup = analysis.layup;
    // A modulus times its factor, rounded to `Real`.
    const auto scaled = [](float modulus, float factor) {
        // The product is formed in double and rounded once to Real.
        return static_cast<Real>(static_cast<double>(modulus) * static_cast<double>(factor));
    };
    model::LaminateStiffnessOf<Real> s{};
    // [Q] is formed for every material of the case, whether or not any ply uses it.
    for (int m = 1; m <= analysis.material_count; ++m) {
        const model::Material& material = analysis.materials[m];
        s.q[m] = reduced_stiffness<Real>(material.e11, material.e22, material.nu12, material.g12);
    }
    for (int k = 1; k <= layup.ply_count; ++k) {
        const model::Ply& ply = layup.plies[k];
        const ModulusFactors& f = factors[k];
        // A ply counts as intact only when all its factors are exactly 1, and it then reuses its
        // material's [Q] from the loop above. A damaged ply gets a fresh [Q] from scaled E11, E22
        // and G12, with NU12 unchanged.
        if (f.intact()) {
            s.qbar[k] = transformed_stiffness(s.q[ply.material], ply.angle_radians);
            continue;
        }
        const model::Material& material = analysis.materials[ply.material];
        s.qbar[k] =
            transformed_stiffness(reduced_stiffness<Real>(scaled(material.e11, f.e11), scaled(material.e22, f.e22),
                                                          material.nu12, scaled(material.g12, f.g12)),
                                  ply.angle_radians);
    }
    for (int k = 1; k <= layup.ply_count; ++k) {
        const model::Ply& ply = layup.plies[k];
        const model::Material& material = analysis.materials[ply.material];
        s.alpha_xy[k] = expansion_in_laminate_axes<Real>(material.alpha11, material.alpha22, ply.angle_radians);
        s.beta_xy[k] = expansion_in_laminate_axes<Real>(material.beta11, material.beta22, ply.angle_radians);
    }
    s.z = interface_coordinates<Real>(layup, analysis.materials);
    s.abd = abd_matrix(layup.ply_count, s.z, s.qbar);
    s.abd_inverse = inverse_of(s.abd);
    // The resultants use the damaged [QBAR], so degradation changes the hygrothermal loads as
    // well.
    s.thermal_resultants = hygrothermal_resultants(layup.ply_count, environment.delta_temperature,
                                                   s.qbar, s.alpha_xy, s.z);
    s.moisture_resultants = hygrothermal_resultants(layup.ply_count, environment.delta_moisture,
                                                    s.qbar, s.beta_xy, s.z);

    // [ABD] and [abd] are checked before the resultants, so a singular laminate is reported ahead
    // of non-finite resultants.
    if (!all_finite(s.abd) || !all_finite(s.abd_inverse)) throw SingularLaminate();
    if (!all_finite(s.thermal_resultants))
        throw model::UnanalysableCase(
            "the thermal stress and moment resultants are not finite (check the thermal expansion "
            "coefficients and the change in temperature)");
    if (!all_finite(s.moisture_resultants))
        throw model::UnanalysableCase(
            "the moisture stress and moment resultants are not finite (check the moisture expansion "
            "coefficients and the change in moisture content)");
    return s;
}

template model::LaminateStiffnessOf<float> laminate_stiffness<float>(const model::AnalysisCase&,
                                                                     const PlyModulusFactors&);
template model::LaminateStiffnessOf<double> laminate_stiffness<double>(const model::AnalysisCase&,
                                                                       const PlyModulusFactors&);

}  // namespace velmora::mechanics

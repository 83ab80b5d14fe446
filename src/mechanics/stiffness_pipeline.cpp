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
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
            if (!std::isfinite(value)) return false;
        } else {
            if (!all_finite(value)) return false;
        }
    }
    return true;
}

}  // namespace

model::LaminateStiffness laminate_stiffness(const model::AnalysisCase& analysis) {
    const model::Environment& environment = analysis.environment;
    if (!std::isfinite(environment.delta_temperature))
        throw model::UnanalysableCase(
            "the change in temperature is not finite (check the stress-free and service temperatures)");
    if (!std::isfinite(environment.delta_moisture))
        throw model::UnanalysableCase("the change in moisture content is not finite");
    // No stiffness is formed from a material that cannot be.
    if (const auto fault = first_material_fault(analysis)) throw model::UnanalysableCase(describe(*fault));

    const model::Layup& layup = analysis.layup;
    model::LaminateStiffness s{};
    for (int m = 1; m <= analysis.material_count; ++m) s.q[m] = reduced_stiffness(analysis.materials[m]);
    for (int k = 1; k <= layup.ply_count; ++k) {
        const model::Ply& ply = layup.plies[k];
        s.qbar[k] = transformed_stiffness(s.q[ply.material], ply.angle_radians);
    }
    for (int k = 1; k <= layup.ply_count; ++k) {
        const model::Ply& ply = layup.plies[k];
        const model::Material& material = analysis.materials[ply.material];
        s.alpha_xy[k] = expansion_in_laminate_axes(material.alpha11, material.alpha22, ply.angle_radians);
        s.beta_xy[k] = expansion_in_laminate_axes(material.beta11, material.beta22, ply.angle_radians);
    }
    s.z = interface_coordinates(layup, analysis.materials);
    s.abd = abd_matrix(layup.ply_count, s.z, s.qbar);
    s.abd_inverse = inverse_of(s.abd);
    s.thermal_resultants = hygrothermal_resultants(layup.ply_count, environment.delta_temperature,
                                                   s.qbar, s.alpha_xy, s.z);
    s.moisture_resultants = hygrothermal_resultants(layup.ply_count, environment.delta_moisture,
                                                    s.qbar, s.beta_xy, s.z);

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

}  // namespace velmora::mechanics

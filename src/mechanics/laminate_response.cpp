#include "mechanics/laminate_response.hpp"

namespace velmora::mechanics {

using model::LoadVector;

HygrothermalLoading hygrothermal_loading(const model::Environment& environment,
                                         const model::LaminateStiffness& stiffness) {
    return {environment.delta_temperature, environment.delta_moisture, stiffness.thermal_resultants,
            stiffness.moisture_resultants};
}

model::LaminateResponse laminate_response(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                                          const LoadVector& mechanical_loads,
                                          const HygrothermalLoading& hygrothermal) {
    model::LaminateResponse response{};
    response.midplane_strains = midplane_strains(mechanical_loads, hygrothermal.thermal_resultants,
                                                 hygrothermal.moisture_resultants, stiffness.abd_inverse);
    response.interface_strains = interface_strains(layup.ply_count, response.midplane_strains, stiffness.z);
    // The stresses at both faces of every ply, in laminate and ply axes.
    for (int k = 1; k <= layup.ply_count; ++k) {
        const PlyFaceTerms terms = ply_face_terms(layup, stiffness, hygrothermal, k);
        for (int face = 1; face <= 2; ++face) {
            const model::Triple& strain = response.interface_strains[k + face - 1];
            const FaceStress s = face_stress(terms, strain[1], strain[2], strain[3]);
            response.stresses_xy[k][face] = model::Triple{{s.xx, s.yy, s.xy}};
            response.stresses_12[k][face] = model::Triple{{s.s11, s.s22, s.s12}};
        }
    }
    return response;
}

model::StrainVector midplane_strains(const LoadVector& mechanical_loads, const LoadVector& thermal_resultants,
                                     const LoadVector& moisture_resultants, const model::Matrix6& abd_inverse) {
    // The total resultants, mechanical + thermal + moisture, formed once.
    double total[6];
    for (int j = 1; j <= 6; ++j)
        total[j - 1] = (static_cast<double>(mechanical_loads[j]) + static_cast<double>(thermal_resultants[j])) +
                       static_cast<double>(moisture_resultants[j]);
    // Each running sum is a single-precision value after every addition.
    model::StrainVector strains{};
    for (int i = 1; i <= 6; ++i) {
        const auto& row = abd_inverse[i];
        float sum = 0.0f;
        for (int j = 1; j <= 6; ++j)
            sum = static_cast<float>(static_cast<double>(sum) + total[j - 1] * static_cast<double>(row[j]));
        strains[i] = sum;
    }
    return strains;
}

InterfaceStrains interface_strains(int ply_count, const model::StrainVector& midplane,
                                   const model::PerInterface& z) {
    InterfaceStrains strains{};
    for (int k = 1; k <= ply_count + 1; ++k) {
        for (int i = 1; i <= 3; ++i)
            strains[k][i] = interface_strain(midplane[i], z[k], midplane[i + 3]);
    }
    return strains;
}

PlyFaceTerms ply_face_terms(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                            const HygrothermalLoading& hygrothermal, int ply) {
    const model::Matrix3& q = stiffness.qbar[ply];
    const model::Triple& alpha = stiffness.alpha_xy[ply];
    const model::Triple& beta = stiffness.beta_xy[ply];
    const double dt = hygrothermal.delta_temperature;
    const double dm = hygrothermal.delta_moisture;
    return {q[1][1], q[1][2], q[1][3], q[2][1], q[2][2], q[2][3], q[3][1], q[3][2], q[3][3],
            dt * static_cast<double>(alpha[1]), dt * static_cast<double>(alpha[2]), dt * static_cast<double>(alpha[3]),
            dm * static_cast<double>(beta[1]), dm * static_cast<double>(beta[2]), dm * static_cast<double>(beta[3]),
            stress_rotation(layup.plies[ply].angle_radians)};
}

}  // namespace velmora::mechanics

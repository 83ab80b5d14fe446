#include "mechanics/laminate_response.hpp"

#include <cmath>

namespace velmora::mechanics {

using model::FaceStresses;
using model::LoadVector;
using model::Triple;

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
    response.stresses_xy = ply_stresses_xy(layup.ply_count, stiffness, response.interface_strains,
                                           hygrothermal.delta_temperature, hygrothermal.delta_moisture);
    response.stresses_12 = ply_stresses_12(layup, response.stresses_xy);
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
        for (int i = 1; i <= 3; ++i) {
            strains[k][i] = static_cast<float>(static_cast<double>(midplane[i]) +
                                               static_cast<double>(z[k]) * static_cast<double>(midplane[i + 3]));
        }
    }
    return strains;
}

FaceStresses ply_stresses_xy(int ply_count, const model::LaminateStiffness& stiffness,
                             const InterfaceStrains& strains, float delta_temperature, float delta_moisture) {
    const double dt = delta_temperature;
    const double dm = delta_moisture;
    FaceStresses stresses{};
    for (int k = 1; k <= ply_count; ++k) {
        const model::Matrix3& q = stiffness.qbar[k];
        const Triple& alpha = stiffness.alpha_xy[k];
        const Triple& beta = stiffness.beta_xy[k];
        for (int face = 1; face <= 2; ++face) {
            const Triple& strain = strains[k + face - 1];
            // The elastic strain: the strain beyond the ply's free expansion,
            // the same for all three stress components.
            double elastic_strain[3];
            for (int j = 1; j <= 3; ++j)
                elastic_strain[j - 1] = (static_cast<double>(strain[j]) - dt * static_cast<double>(alpha[j])) -
                                        dm * static_cast<double>(beta[j]);
            // Each running sum is a single-precision value after every addition.
            for (int i = 1; i <= 3; ++i) {
                float sum = 0.0f;
                for (int j = 1; j <= 3; ++j) {
                    sum = static_cast<float>(static_cast<double>(sum) +
                                             static_cast<double>(q[i][j]) * elastic_strain[j - 1]);
                }
                stresses[k][face][i] = sum;
            }
        }
    }
    return stresses;
}

FaceStresses ply_stresses_12(const model::Layup& layup, const FaceStresses& stresses_xy) {
    FaceStresses stresses{};
    for (int k = 1; k <= layup.ply_count; ++k) {
        const float angle = layup.plies[k].angle_radians;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float c2 = c * c;
        const float s2 = s * s;
        const double cd = c;
        const double sd = s;
        const double c2d = c2;
        const double s2d = s2;
        for (int face = 1; face <= 2; ++face) {
            const double sxx = stresses_xy[k][face][1];
            const double syy = stresses_xy[k][face][2];
            const double txy = stresses_xy[k][face][3];
            Triple& out = stresses[k][face];
            out[1] = static_cast<float>(c2d * sxx + s2d * syy + 2.0 * sd * cd * txy);
            out[2] = static_cast<float>(s2d * sxx + c2d * syy - 2.0 * sd * cd * txy);
            out[3] = static_cast<float>(sd * cd * (syy - sxx) + (c2d - s2d) * txy);
        }
    }
    return stresses;
}

}  // namespace velmora::mechanics

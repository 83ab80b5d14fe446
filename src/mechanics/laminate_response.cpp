#include "mechanics/laminate_response.hpp"

#include <cmath>

namespace velmora {

void compute_midplane_strains(const LoadVector& load_vector, const LoadVector& thermal_resultants,
                              const LoadVector& moisture_resultants, const Matrix6& abd_inverse,
                              StrainVector& midplane_strains) {
    midplane_strains = StrainVector{};
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            const double total = (static_cast<double>(load_vector[j]) +
                                  static_cast<double>(thermal_resultants[j])) +
                                 static_cast<double>(moisture_resultants[j]);
            midplane_strains[i] = static_cast<float>(static_cast<double>(midplane_strains[i]) +
                                                     total * static_cast<double>(abd_inverse[i][j]));
        }
    }
}

void compute_interface_strains(const int& ply_count, const StrainVector& midplane_strains,
                               const PerInterface& z_coord,
                               OneBased<Triple, MAX_INTERFACES>& interface_strains) {
    for (int k = 1; k <= ply_count + 1; ++k) interface_strains[k] = Triple{};
    for (int k = 1; k <= ply_count + 1; ++k) {
        for (int i = 1; i <= 3; ++i) {
            interface_strains[k][i] =
                static_cast<float>(static_cast<double>(midplane_strains[i]) +
                                   static_cast<double>(z_coord[k]) *
                                       static_cast<double>(midplane_strains[i + 3]));
        }
    }
}

void compute_ply_stresses_xy(const int& ply_count, const float& delta_temperature,
                             const float& delta_moisture, const OneBased<Triple, MAX_PLIES>& alpha_xy,
                             const OneBased<Triple, MAX_PLIES>& beta_xy,
                             const OneBased<Matrix3, MAX_PLIES>& qbar_matrix,
                             const OneBased<Triple, MAX_INTERFACES>& interface_strains,
                             FaceStresses& ply_stresses_xy) {
    const double dt = delta_temperature;
    const double dm = delta_moisture;
    for (int k = 1; k <= ply_count; ++k) {
        const Matrix3& q = qbar_matrix[k];
        const Triple& alpha = alpha_xy[k];
        const Triple& beta = beta_xy[k];
        // Each running sum is a single-precision value after every addition.
        for (int face = 1; face <= 2; ++face) {
            const Triple& strain = interface_strains[k + face - 1];
            // The elastic strain: the strain beyond the ply's free expansion,
            // the same for all three stress components.
            double elastic_strain[3];
            for (int j = 1; j <= 3; ++j)
                elastic_strain[j - 1] = (static_cast<double>(strain[j]) - dt * static_cast<double>(alpha[j])) -
                                        dm * static_cast<double>(beta[j]);
            for (int i = 1; i <= 3; ++i) {
                float sum = 0.0f;
                for (int j = 1; j <= 3; ++j) {
                    sum = static_cast<float>(static_cast<double>(sum) +
                                             static_cast<double>(q[i][j]) * elastic_strain[j - 1]);
                }
                ply_stresses_xy[k][face][i] = sum;
            }
        }
    }
}

void transform_ply_stresses_12(const int& ply_count, const PerPly& angle_radians,
                               const FaceStresses& ply_stresses_xy, FaceStresses& ply_stresses_12) {
    for (int k = 1; k <= ply_count; ++k) {
        const float c = std::cos(angle_radians[k]);
        const float s = std::sin(angle_radians[k]);
        const float c2 = c * c;
        const float s2 = s * s;
        const double cd = c;
        const double sd = s;
        const double c2d = c2;
        const double s2d = s2;
        for (int face = 1; face <= 2; ++face) {
            const double sxx = ply_stresses_xy[k][face][1];
            const double syy = ply_stresses_xy[k][face][2];
            const double txy = ply_stresses_xy[k][face][3];
            Triple& out = ply_stresses_12[k][face];
            out[1] = static_cast<float>(c2d * sxx + s2d * syy + 2.0 * sd * cd * txy);
            out[2] = static_cast<float>(s2d * sxx + c2d * syy - 2.0 * sd * cd * txy);
            out[3] = static_cast<float>(sd * cd * (syy - sxx) + (c2d - s2d) * txy);
        }
    }
}

}  // namespace velmora

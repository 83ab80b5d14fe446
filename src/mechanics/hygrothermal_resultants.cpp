#include "mechanics/hygrothermal_resultants.hpp"

namespace velmora {

void compute_hygrothermal_resultants(const int& ply_count, const float& change,
                                     const OneBased<Matrix3, MAX_PLIES>& qbar_matrix,
                                     const OneBased<Triple, MAX_PLIES>& expansion_xy,
                                     const PerInterface& z_coord, LoadVector& result) {
    result = LoadVector{};
    for (int k = 1; k <= ply_count; ++k) {
        const double zk = z_coord[k];
        const double zk1 = z_coord[k + 1];
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                // Stress the ply would carry if held at its free expansion.
                const double term = static_cast<double>(change) *
                                    static_cast<double>(qbar_matrix[k][i][j]) *
                                    static_cast<double>(expansion_xy[k][j]);
                result[i] = static_cast<float>(static_cast<double>(result[i]) + term * (zk1 - zk));
                result[i + 3] = static_cast<float>(static_cast<double>(result[i + 3]) +
                                                   term * (zk1 * zk1 - zk * zk) / 2.0);
            }
        }
    }
}

}  // namespace velmora

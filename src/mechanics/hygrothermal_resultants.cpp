#include "mechanics/hygrothermal_resultants.hpp"

namespace velmora::mechanics {

model::LoadVector hygrothermal_resultants(int ply_count, float change, const PlyStiffnesses& qbar,
                                          const PlyExpansions& expansion_xy, const model::PerInterface& z) {
    model::LoadVector result{};
    for (int k = 1; k <= ply_count; ++k) {
        const double zk = z[k];
        const double zk1 = z[k + 1];
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                // Stress the ply would carry if held at its free expansion.
                const double term = static_cast<double>(change) * static_cast<double>(qbar[k][i][j]) *
                                    static_cast<double>(expansion_xy[k][j]);
                result[i] = static_cast<float>(static_cast<double>(result[i]) + term * (zk1 - zk));
                result[i + 3] = static_cast<float>(static_cast<double>(result[i + 3]) +
                                                   term * (zk1 * zk1 - zk * zk) / 2.0);
            }
        }
    }
    return result;
}

}  // namespace velmora::mechanics

/*
 * Sums over plies 1 .. ply_count the force and moment resultants of a uniform temperature or
 * moisture change: the stress each ply would carry if held at its free expansion, integrated
 * through its thickness. Each product is formed in double, and each running sum is rounded to Real
 * after every addition, so the float and double versions differ in that rounding.
 */
#include "mechanics/hygrothermal_resultants.hpp"

namespace velmora::mechanics {

template <typename Real>
model::Vector6Of<Real> hygrothermal_resultants(int ply_count, float change, const PlyStiffnessesOf<Real>& qbar,
                                               const PlyExpansionsOf<Real>& expansion_xy,
                                               const model::PerInterfaceOf<Real>& z) {
    model::Vector6Of<Real> result{};
    for (int k = 1; k <= ply_count; ++k) {
        const double zk = z[k];
        const double zk1 = z[k + 1];
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                // Stress the ply would carry if held at its free expansion.
                const double term = static_cast<double>(change) * static_cast<double>(qbar[k][i][j]) *
                                    static_cast<double>(expansion_xy[k][j]);
                // The force part integrates over the ply thickness z[k+1] - z[k], and the moment
                // part integrates z times it, giving (z[k+1]^2 - z[k]^2)/2. For example, a ply
                // from -0.5 to 0.5 gives a moment factor of (0.25 - 0.25)/2 = 0.
                result[i] = static_cast<Real>(static_cast<double>(result[i]) + term * (zk1 - zk));
                result[i + 3] = static_cast<Real>(static_cast<double>(result[i + 3]) +
                                                  term * (zk1 * zk1 - zk * zk) / 2.0);
            }
        }
    }
    return result;
}

template model::Vector6Of<float> hygrothermal_resultants(int, float, const PlyStiffnessesOf<float>&,
                                                         const PlyExpansionsOf<float>&,
                                                         const model::PerInterfaceOf<float>&);
template model::Vector6Of<double> hygrothermal_resultants(int, float, const PlyStiffnessesOf<double>&,
                                                          const PlyExpansionsOf<double>&,
                                                          const model::PerInterfaceOf<double>&);

}  // namespace velmora::mechanics

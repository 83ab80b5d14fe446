/*
 * Forms the laminate-level stiffness from per-ply data. interface_coordinates stacks the ply
 * thicknesses into z, abd_matrix integrates each ply's [QBAR] over its band of z into [ABD], and
 * inverse_of turns that into [abd]. Each step computes in double and rounds to Real where a value
 * is stored, so the float and double instantiations share one source. scaled_condition_number
 * reads an [ABD] together with its inverse and assumes the second was formed from the first.
 */
#include "mechanics/laminate_stiffness.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::mechanics {

template <typename Real>
model::PerInterfaceOf<Real> interface_coordinates(const model::Layup& layup, const model::MaterialTable& materials) {
    model::PerInterfaceOf<Real> z{};
    // This is the bottom face. With two plies of 0.125 and H = 0.25, the interfaces come out as
    // -0.125, 0 and 0.125.
    z[1] = static_cast<Real>(-static_cast<double>(layup.total_thickness) / 2.0);
    for (int k = 2; k <= layup.ply_count + 1; ++k) {
        // Ply k - 1 sits below interface k, so its material's thickness lifts z to the next face.
        const float thickness = materials[layup.plies[k - 1].material].thickness;
        z[k] = static_cast<Real>(static_cast<double>(z[k - 1]) + static_cast<double>(thickness));
    }
    return z;
}

template <typename Real>
model::Matrix6Of<Real> abd_matrix(int ply_count, const model::PerInterfaceOf<Real>& z,
                                  const PlyStiffnessesOf<Real>& qbar) {
    model::Matrix3Of<Real> a{};
    model::Matrix3Of<Real> b{};
    model::Matrix3Of<Real> d{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            // Each ply adds its term in double to an accumulator held as Real, so float sums are
            // rounded after every ply rather than once at the end.
            for (int k = 1; k <= ply_count; ++k) {
                const double zk = z[k];
                const double zk1 = z[k + 1];
                const double q = qbar[k][i][j];
                a[i][j] = static_cast<Real>(static_cast<double>(a[i][j]) + (zk1 - zk) * q);
                // Two plies placed symmetrically about z = 0 with equal [QBAR] cancel here: (0 -
                // 0.015625) + (0.015625 - 0) gives B = 0.
                b[i][j] = static_cast<Real>(static_cast<double>(b[i][j]) + (zk1 * zk1 - zk * zk) * q);
                d[i][j] = static_cast<Real>(static_cast<double>(d[i][j]) +
                                            ((zk1 * zk1) * zk1 - (zk * zk) * zk) * q);
            }
            // The 1/2 and 1/3 from integrating z and z^2 are applied once per entry, after all
            // plies are summed.
            b[i][j] = static_cast<Real>(static_cast<double>(b[i][j]) / 2.0);
            d[i][j] = static_cast<Real>(static_cast<double>(d[i][j]) / 3.0);
        }
    }

    model::Matrix6Of<Real> abd{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            abd[i][j] = a[i][j];
            abd[i][j + 3] = b[i][j];
            abd[i + 3][j] = b[i][j];
            abd[i + 3][j + 3] = d[i][j];
        }
    }
    return abd;
}

template <typename Real>
model::Matrix6Of<Real> inverse_of(const model::Matrix6Of<Real>& matrix) {
    constexpr int n = 6;
    // Augmented working matrix [input | identity], reduced to [identity | inverse].
    model::OneBased<model::OneBased<Real, 2 * n>, n> w{};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) w[i][j] = matrix[i][j];
        for (int j = n + 1; j <= 2 * n; ++j) w[i][j] = j == n + i ? 1 : 0;
    }

    // Pivots are taken in place, without row exchanges: [ABD] of a sound
    // laminate is symmetric positive definite, so every pivot is positive.
    for (int i = 1; i <= n; ++i) {
        // The pivot is read before row i is scaled, because the scaling overwrites w[i][i]. A zero
        // or non-finite pivot leaves non-finite entries, which laminate_stiffness rejects
        // afterwards.
        const Real p = w[i][i];
        // Columns to the left of i in row i are already zero from earlier steps, so both the
        // scaling and the elimination start at column i.
        for (int j = i; j <= 2 * n; ++j) {
            w[i][j] = static_cast<Real>(static_cast<double>(w[i][j]) / static_cast<double>(p));
        }
        for (int r = 1; r <= n; ++r) {
            if (r == i) continue;
            // The multiplier is taken before row r changes, because the step at j = i overwrites
            // w[r][i] with zero.
            const double f = w[r][i];
            for (int j = i; j <= 2 * n; ++j) {
                w[r][j] = static_cast<Real>(static_cast<double>(w[r][j]) - f * static_cast<double>(w[i][j]));
            }
        }
    }

    model::Matrix6Of<Real> inverse{};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) inverse[i][j] = w[i][n + j];
    }
    return inverse;
}

double scaled_condition_number(const model::Matrix6Of<double>& abd, const model::Matrix6Of<double>& abd_inverse) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double root[6];
    for (int i = 1; i <= 6; ++i) {
        // The negated comparison also sends a NaN diagonal to infinity. The square roots below
        // need positive terms.
        if (!(abd[i][i] > 0.0) || !std::isfinite(abd[i][i])) return infinity;
        root[i - 1] = std::sqrt(abd[i][i]);
    }
    // The largest column sum of each, in absolute values.
    double scaled_norm = 0.0;
    double inverse_norm = 0.0;
    for (int j = 1; j <= 6; ++j) {
        double scaled_sum = 0.0;
        double inverse_sum = 0.0;
        for (int i = 1; i <= 6; ++i) {
            // S has entries abd[i][j] / (root_i root_j), and S^-1 has abd_inverse[i][j] * root_i
            // root_j. For a diagonal [ABD], both are the identity and the result is 1.
            const double scale = root[i - 1] * root[j - 1];
            scaled_sum += std::fabs(abd[i][j]) / scale;
            inverse_sum += std::fabs(abd_inverse[i][j]) * scale;
        }
        if (!std::isfinite(scaled_sum) || !std::isfinite(inverse_sum)) return infinity;
        scaled_norm = std::max(scaled_norm, scaled_sum);
        inverse_norm = std::max(inverse_norm, inverse_sum);
    }
    return scaled_norm * inverse_norm;
}

template model::PerInterfaceOf<float> interface_coordinates<float>(const model::Layup&, const model::MaterialTable&);
template model::PerInterfaceOf<double> interface_coordinates<double>(const model::Layup&, const model::MaterialTable&);
template model::Matrix6Of<float> abd_matrix(int, const model::PerInterfaceOf<float>&, const PlyStiffnessesOf<float>&);
template model::Matrix6Of<double> abd_matrix(int, const model::PerInterfaceOf<double>&,
                                             const PlyStiffnessesOf<double>&);
template model::Matrix6Of<float> inverse_of(const model::Matrix6Of<float>&);
template model::Matrix6Of<double> inverse_of(const model::Matrix6Of<double>&);

}  // namespace velmora::mechanics

#include "mechanics/laminate_stiffness.hpp"

namespace velmora::mechanics {

using model::Matrix3;
using model::Matrix6;

model::PerInterface interface_coordinates(const model::Layup& layup, const model::MaterialTable& materials) {
    model::PerInterface z{};
    z[1] = static_cast<float>(-static_cast<double>(layup.total_thickness) / 2.0);
    for (int k = 2; k <= layup.ply_count + 1; ++k) {
        const float thickness = materials[layup.plies[k - 1].material].thickness;
        z[k] = static_cast<float>(static_cast<double>(z[k - 1]) + static_cast<double>(thickness));
    }
    return z;
}

Matrix6 abd_matrix(int ply_count, const model::PerInterface& z, const PlyStiffnesses& qbar) {
    Matrix3 a{};
    Matrix3 b{};
    Matrix3 d{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            for (int k = 1; k <= ply_count; ++k) {
                const double zk = z[k];
                const double zk1 = z[k + 1];
                const double q = qbar[k][i][j];
                a[i][j] = static_cast<float>(static_cast<double>(a[i][j]) + (zk1 - zk) * q);
                b[i][j] = static_cast<float>(static_cast<double>(b[i][j]) + (zk1 * zk1 - zk * zk) * q);
                d[i][j] = static_cast<float>(static_cast<double>(d[i][j]) +
                                             ((zk1 * zk1) * zk1 - (zk * zk) * zk) * q);
            }
            b[i][j] = static_cast<float>(static_cast<double>(b[i][j]) / 2.0);
            d[i][j] = static_cast<float>(static_cast<double>(d[i][j]) / 3.0);
        }
    }

    Matrix6 abd{};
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

Matrix6 inverse_of(const Matrix6& matrix) {
    constexpr int n = 6;
    // Augmented working matrix [input | identity], reduced to [identity | inverse].
    model::OneBased<model::OneBased<float, 2 * n>, n> w{};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) w[i][j] = matrix[i][j];
        for (int j = n + 1; j <= 2 * n; ++j) w[i][j] = j == n + i ? 1.0f : 0.0f;
    }

    // Pivots are taken in place, without row exchanges: [ABD] of a sound
    // laminate is symmetric positive definite, so every pivot is positive.
    for (int i = 1; i <= n; ++i) {
        const float p = w[i][i];
        for (int j = i; j <= 2 * n; ++j) {
            w[i][j] = static_cast<float>(static_cast<double>(w[i][j]) / static_cast<double>(p));
        }
        for (int r = 1; r <= n; ++r) {
            if (r == i) continue;
            const double f = w[r][i];
            for (int j = i; j <= 2 * n; ++j) {
                w[r][j] = static_cast<float>(static_cast<double>(w[r][j]) - f * static_cast<double>(w[i][j]));
            }
        }
    }

    Matrix6 inverse{};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) inverse[i][j] = w[i][n + j];
    }
    return inverse;
}

}  // namespace velmora::mechanics

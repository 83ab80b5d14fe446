#include "mechanics/laminate_stiffness.hpp"

namespace velmora {

void compute_abd_matrix(const int& ply_count, const float& total_thickness, PerInterface& z_coord,
                        const OneBased<Matrix3, MAX_PLIES>& qbar_matrix, Matrix6& abd_matrix,
                        const PerMaterial& thickness, const OneBased<int, MAX_PLIES>& material) {
    // Interfaces from the bottom face up, each ply on top of the previous one.
    z_coord[1] = static_cast<float>(-static_cast<double>(total_thickness) / 2.0);
    for (int k = 2; k <= ply_count + 1; ++k) {
        z_coord[k] = static_cast<float>(static_cast<double>(z_coord[k - 1]) +
                                        static_cast<double>(thickness[material[k - 1]]));
    }

    Matrix3 a{};
    Matrix3 b{};
    Matrix3 d{};
    abd_matrix = Matrix6{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            for (int k = 1; k <= ply_count; ++k) {
                const double zk = z_coord[k];
                const double zk1 = z_coord[k + 1];
                const double q = qbar_matrix[k][i][j];
                a[i][j] = static_cast<float>(static_cast<double>(a[i][j]) + (zk1 - zk) * q);
                b[i][j] = static_cast<float>(static_cast<double>(b[i][j]) + (zk1 * zk1 - zk * zk) * q);
                d[i][j] = static_cast<float>(static_cast<double>(d[i][j]) +
                                             ((zk1 * zk1) * zk1 - (zk * zk) * zk) * q);
            }
            b[i][j] = static_cast<float>(static_cast<double>(b[i][j]) / 2.0);
            d[i][j] = static_cast<float>(static_cast<double>(d[i][j]) / 3.0);
        }
    }

    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            abd_matrix[i][j] = a[i][j];
            abd_matrix[i][j + 3] = b[i][j];
            abd_matrix[i + 3][j] = b[i][j];
            abd_matrix[i + 3][j + 3] = d[i][j];
        }
    }
}

void invert_matrix(const int& order, const Matrix6& matrix, Matrix6& inverse) {
    const int n = order;
    // Augmented working matrix [input | identity], reduced to [identity | inverse].
    OneBased<OneBased<float, 12>, 6> w{};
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
                w[r][j] = static_cast<float>(static_cast<double>(w[r][j]) -
                                             f * static_cast<double>(w[i][j]));
            }
        }
    }

    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) inverse[i][j] = w[i][n + j];
    }
}

}  // namespace velmora

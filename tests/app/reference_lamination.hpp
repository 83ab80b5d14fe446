#pragma once

// A small classical lamination theory in double precision, written for the
// tests from the textbook relations and sharing nothing with the program: the
// reduced stiffness is the inverse of the ply compliance, [QBAR] and the
// expansion vectors come from the stress rotation matrix, [abd] from a general
// elimination with row pivoting, and the Tsai-Wu load factor from bisection on
// the failure index along the load path. The tests compare what the program
// prints against it.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmora::testing::reference {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;
using Vec6 = std::array<double, 6>;
using Mat6 = std::array<Vec6, 6>;

// One orthotropic material: moduli, expansion coefficients (thermal per
// degree, moisture per percent), ply thickness and the five strengths.
struct Lamina {
    double e1, e2, nu12, g12;
    double alpha1, alpha2, beta1, beta2;
    double thickness;
    double x_tension, x_compression, y_tension, y_compression, shear;
};

struct Layer {
    std::size_t material;  // index into Laminate::materials, from 0
    double degrees;
};

// Plies bottom (z = -H/2) first.
struct Laminate {
    std::vector<Lamina> materials;
    std::vector<Layer> layers;
};

// Inverse of an n x n matrix by Gauss-Jordan elimination with partial pivoting.
template <std::size_t N>
std::array<std::array<double, N>, N> inverse(std::array<std::array<double, N>, N> m) {
    std::array<std::array<double, N>, N> inv{};
    for (std::size_t i = 0; i < N; ++i) inv[i][i] = 1.0;
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r)
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
        if (m[pivot][col] == 0.0) throw std::runtime_error("singular matrix");
        std::swap(m[col], m[pivot]);
        std::swap(inv[col], inv[pivot]);
        const double p = m[col][col];
        for (std::size_t j = 0; j < N; ++j) {
            m[col][j] /= p;
            inv[col][j] /= p;
        }
        for (std::size_t r = 0; r < N; ++r) {
            if (r == col) continue;
            const double f = m[r][col];
            for (std::size_t j = 0; j < N; ++j) {
                m[r][j] -= f * m[col][j];
                inv[r][j] -= f * inv[col][j];
            }
        }
    }
    return inv;
}

template <std::size_t R, std::size_t C>
std::array<std::array<double, R>, C> transpose(const std::array<std::array<double, C>, R>& m) {
    std::array<std::array<double, R>, C> t{};
    for (std::size_t i = 0; i < R; ++i)
        for (std::size_t j = 0; j < C; ++j) t[j][i] = m[i][j];
    return t;
}

template <std::size_t N>
std::array<std::array<double, N>, N> product(const std::array<std::array<double, N>, N>& a,
                                             const std::array<std::array<double, N>, N>& b) {
    std::array<std::array<double, N>, N> p{};
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j)
            for (std::size_t k = 0; k < N; ++k) p[i][j] += a[i][k] * b[k][j];
    return p;
}

template <std::size_t N>
std::array<double, N> product(const std::array<std::array<double, N>, N>& a, const std::array<double, N>& v) {
    std::array<double, N> p{};
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t k = 0; k < N; ++k) p[i] += a[i][k] * v[k];
    return p;
}

// [Q] in ply axes: the inverse of the compliance of plane stress.
inline Mat3 reduced_stiffness(const Lamina& m) {
    const Mat3 compliance{{{1.0 / m.e1, -m.nu12 / m.e1, 0.0},
                           {-m.nu12 / m.e1, 1.0 / m.e2, 0.0},
                           {0.0, 0.0, 1.0 / m.g12}}};
    return inverse(compliance);
}

// [T]: stresses in laminate axes to stresses in ply axes, fibres at `degrees`
// from x toward y. Engineering strains transform with [T]^-T.
inline Mat3 stress_rotation(double degrees) {
    const double theta = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    return {{{c * c, s * s, 2.0 * s * c}, {s * s, c * c, -2.0 * s * c}, {-s * c, s * c, c * c - s * s}}};
}

// [QBAR] = [T]^-1 [Q] [T]^-T.
inline Mat3 rotated_stiffness(const Lamina& m, double degrees) {
    const Mat3 t_inverse = inverse(stress_rotation(degrees));
    return product(product(t_inverse, reduced_stiffness(m)), transpose(t_inverse));
}

// Free strain per unit change in laminate axes (engineering shear):
// [T]^T (c1, c2, 0).
inline Vec3 rotated_expansion(double along, double across, double degrees) {
    return product(transpose(stress_rotation(degrees)), Vec3{along, across, 0.0});
}

// Everything the laminate's stiffness and its hygrothermal loading give.
struct Stiffness {
    std::vector<Mat3> q;  // per material
    std::vector<Mat3> qbar;  // per ply
    std::vector<Vec3> alpha, beta;  // per ply, laminate axes
    std::vector<double> z;  // ply_count + 1 interfaces, bottom first
    Mat6 abd{};
    Mat6 abd_inverse{};
    double delta_temperature = 0.0;
    double delta_moisture = 0.0;
    Vec6 thermal{};   // resultants of the temperature change
    Vec6 moisture{};  // resultants of the moisture change
};

// (N, M) of a free strain e per ply restrained by the laminate: the sums of
// [QBAR] e over the ply thickness and of [QBAR] e z over it.
inline Vec6 restrained_resultants(const Stiffness& s, const std::vector<Vec3>& free_strain) {
    Vec6 r{};
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        const Vec3 stress = product(s.qbar[k], free_strain[k]);
        const double z0 = s.z[k], z1 = s.z[k + 1];
        for (std::size_t i = 0; i < 3; ++i) {
            r[i] += stress[i] * (z1 - z0);
            r[i + 3] += stress[i] * (z1 * z1 - z0 * z0) / 2.0;
        }
    }
    return r;
}

inline Stiffness laminate_stiffness(const Laminate& laminate, double delta_temperature, double delta_moisture) {
    Stiffness s;
    s.delta_temperature = delta_temperature;
    s.delta_moisture = delta_moisture;
    for (const Lamina& m : laminate.materials) s.q.push_back(reduced_stiffness(m));
    double height = 0.0;
    for (const Layer& layer : laminate.layers) height += laminate.materials[layer.material].thickness;
    s.z.push_back(-height / 2.0);
    for (const Layer& layer : laminate.layers) {
        const Lamina& m = laminate.materials[layer.material];
        s.qbar.push_back(rotated_stiffness(m, layer.degrees));
        s.alpha.push_back(rotated_expansion(m.alpha1, m.alpha2, layer.degrees));
        s.beta.push_back(rotated_expansion(m.beta1, m.beta2, layer.degrees));
        s.z.push_back(s.z.back() + m.thickness);
    }
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        const double z0 = s.z[k], z1 = s.z[k + 1];
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) {
                const double q = s.qbar[k][i][j];
                s.abd[i][j] += q * (z1 - z0);
                s.abd[i][j + 3] += q * (z1 * z1 - z0 * z0) / 2.0;
                s.abd[i + 3][j] += q * (z1 * z1 - z0 * z0) / 2.0;
                s.abd[i + 3][j + 3] += q * (z1 * z1 * z1 - z0 * z0 * z0) / 3.0;
            }
    }
    s.abd_inverse = inverse(s.abd);
    std::vector<Vec3> thermal_strain, moisture_strain;
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        Vec3 t{}, m{};
        for (std::size_t i = 0; i < 3; ++i) {
            t[i] = s.alpha[k][i] * delta_temperature;
            m[i] = s.beta[k][i] * delta_moisture;
        }
        thermal_strain.push_back(t);
        moisture_strain.push_back(m);
    }
    s.thermal = restrained_resultants(s, thermal_strain);
    s.moisture = restrained_resultants(s, moisture_strain);
    return s;
}

// Strains and stresses under mechanical loads, with or without the
// temperature and moisture change;
// faces[k][0] is the lower face of ply k (at z[k]), faces[k][1] the upper one.
struct Response {
    Vec6 midplane{};
    std::vector<std::array<Vec3, 2>> stress_xy;
    std::vector<std::array<Vec3, 2>> stress_12;
};

inline Response response(const Laminate& laminate, const Stiffness& s, const Vec6& loads, bool with_changes) {
    Response r;
    const double delta_temperature = with_changes ? s.delta_temperature : 0.0;
    const double delta_moisture = with_changes ? s.delta_moisture : 0.0;
    Vec6 total = loads;
    if (with_changes)
        for (std::size_t i = 0; i < 6; ++i) total[i] += s.thermal[i] + s.moisture[i];
    r.midplane = product(s.abd_inverse, total);
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        std::array<Vec3, 2> xy{}, ply{};
        for (std::size_t face = 0; face < 2; ++face) {
            const double z = s.z[k + face];
            Vec3 mechanical_strain{};
            for (std::size_t i = 0; i < 3; ++i)
                mechanical_strain[i] = r.midplane[i] + z * r.midplane[i + 3] - s.alpha[k][i] * delta_temperature -
                                       s.beta[k][i] * delta_moisture;
            xy[face] = product(s.qbar[k], mechanical_strain);
            ply[face] = product(stress_rotation(laminate.layers[k].degrees), xy[face]);
        }
        r.stress_xy.push_back(xy);
        r.stress_12.push_back(ply);
    }
    return r;
}

// Tsai-Wu failure index of a ply-axes stress, with F12 = -1/2 sqrt(F11 F22):
// the stress lies on the failure surface where the index is 1.
inline double tsai_wu_index(const Lamina& m, const Vec3& s) {
    const double f1 = 1.0 / m.x_tension - 1.0 / m.x_compression;
    const double f2 = 1.0 / m.y_tension - 1.0 / m.y_compression;
    const double f11 = 1.0 / (m.x_tension * m.x_compression);
    const double f22 = 1.0 / (m.y_tension * m.y_compression);
    const double f66 = 1.0 / (m.shear * m.shear);
    const double f12 = -0.5 * std::sqrt(f11 * f22);
    return f1 * s[0] + f2 * s[1] + f11 * s[0] * s[0] + f22 * s[1] * s[1] + f66 * s[2] * s[2] +
           2.0 * f12 * s[0] * s[1];
}

struct FirstPlyFailure {
    double factor = std::numeric_limits<double>::infinity();
    std::size_t ply = 0;  // numbered from 1, as the program prints it
    Response residual;    // the temperature and moisture change alone
    Response unit;        // the unit loads alone
};

// The smallest factor R on the unit loads at which residual + R x unit-load
// stress reaches the Tsai-Wu surface at some ply face. Along that path the
// index is a convex function of R that starts below 1 when the residual state
// is safe, so each face's R is found by bracketing and bisection. Factors
// equal to within 1e-9 count as a tie, which the lower ply wins.
inline FirstPlyFailure tsai_wu_first_ply_failure(const Laminate& laminate, const Stiffness& s,
                                                 const Vec6& unit_loads) {
    FirstPlyFailure f;
    f.residual = response(laminate, s, Vec6{}, true);
    f.unit = response(laminate, s, unit_loads, false);
    for (std::size_t k = 0; k < laminate.layers.size(); ++k) {
        const Lamina& m = laminate.materials[laminate.layers[k].material];
        for (std::size_t face = 0; face < 2; ++face) {
            const Vec3& r = f.residual.stress_12[k][face];
            const Vec3& u = f.unit.stress_12[k][face];
            const auto index_at = [&](double factor) {
                return tsai_wu_index(m, Vec3{r[0] + factor * u[0], r[1] + factor * u[1], r[2] + factor * u[2]});
            };
            if (index_at(0.0) >= 1.0) throw std::runtime_error("the residual stresses alone fail a ply");
            double low = 0.0, high = 1.0;
            while (index_at(high) < 1.0) {
                low = high;
                high *= 2.0;
                if (high > 1e300) break;
            }
            if (index_at(high) < 1.0) continue;  // this face never fails
            for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
                const double mid = 0.5 * (low + high);
                (index_at(mid) < 1.0 ? low : high) = mid;
            }
            const double factor = 0.5 * (low + high);
            if (factor < f.factor * (1.0 - 1e-9)) {
                f.factor = factor;
                f.ply = k + 1;
            }
        }
    }
    return f;
}

}  // namespace velmora::testing::reference

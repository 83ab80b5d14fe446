#pragma once

// A small classical lamination theory, written for the tests from the
// textbook relations and sharing nothing with the program: the reduced
// stiffness is the inverse of the ply compliance, [QBAR] and the expansion
// vectors come from the stress rotation matrix, [abd] from a general
// elimination with row pivoting, and the Tsai-Wu load factor from bisection on
// the failure index along the load path. The tests compare what the program
// prints against it. Everything is worked in the real type of its inputs:
// double for the first-ply tests, long double where a degraded laminate's
// ill-conditioned stiffness needs more digits than the program has.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora::testing::reference {

template <typename Real>
using Vec3Of = std::array<Real, 3>;
template <typename Real>
using Mat3Of = std::array<Vec3Of<Real>, 3>;
template <typename Real>
using Vec6Of = std::array<Real, 6>;
template <typename Real>
using Mat6Of = std::array<Vec6Of<Real>, 6>;

using Vec3 = Vec3Of<double>;
using Mat3 = Mat3Of<double>;
using Vec6 = Vec6Of<double>;
using Mat6 = Mat6Of<double>;

// One orthotropic material: moduli, expansion coefficients (thermal per
// degree, moisture per percent), ply thickness and the five strengths.
template <typename Real>
struct LaminaOf {
    Real e1, e2, nu12, g12;
    Real alpha1, alpha2, beta1, beta2;
    Real thickness;
    Real x_tension, x_compression, y_tension, y_compression, shear;
};
using Lamina = LaminaOf<double>;

struct Layer {
    std::size_t material;  // index into Laminate::materials, from 0
    double degrees;
};

// Plies bottom (z = -H/2) first.
template <typename Real>
struct LaminateOf {
    std::vector<LaminaOf<Real>> materials;
    std::vector<Layer> layers;
};
using Laminate = LaminateOf<double>;

// Inverse of an n x n matrix by Gauss-Jordan elimination with partial pivoting.
template <std::size_t N, typename Real>
std::array<std::array<Real, N>, N> inverse(std::array<std::array<Real, N>, N> m) {
    std::array<std::array<Real, N>, N> inv{};
    for (std::size_t i = 0; i < N; ++i) inv[i][i] = 1;
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r)
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
        if (m[pivot][col] == 0) throw std::runtime_error("singular matrix");
        std::swap(m[col], m[pivot]);
        std::swap(inv[col], inv[pivot]);
        const Real p = m[col][col];
        for (std::size_t j = 0; j < N; ++j) {
            m[col][j] /= p;
            inv[col][j] /= p;
        }
        for (std::size_t r = 0; r < N; ++r) {
            if (r == col) continue;
            const Real f = m[r][col];
            for (std::size_t j = 0; j < N; ++j) {
                m[r][j] -= f * m[col][j];
                inv[r][j] -= f * inv[col][j];
            }
        }
    }
    return inv;
}

template <std::size_t R, std::size_t C, typename Real>
std::array<std::array<Real, R>, C> transpose(const std::array<std::array<Real, C>, R>& m) {
    std::array<std::array<Real, R>, C> t{};
    for (std::size_t i = 0; i < R; ++i)
        for (std::size_t j = 0; j < C; ++j) t[j][i] = m[i][j];
    return t;
}

template <std::size_t N, typename Real>
std::array<std::array<Real, N>, N> product(const std::array<std::array<Real, N>, N>& a,
                                           const std::array<std::array<Real, N>, N>& b) {
    std::array<std::array<Real, N>, N> p{};
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j)
            for (std::size_t k = 0; k < N; ++k) p[i][j] += a[i][k] * b[k][j];
    return p;
}

template <std::size_t N, typename Real>
std::array<Real, N> product(const std::array<std::array<Real, N>, N>& a, const std::array<Real, N>& v) {
    std::array<Real, N> p{};
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t k = 0; k < N; ++k) p[i] += a[i][k] * v[k];
    return p;
}

// [Q] in ply axes: the inverse of the compliance of plane stress.
template <typename Real>
Mat3Of<Real> reduced_stiffness(const LaminaOf<Real>& m) {
    const Mat3Of<Real> compliance{{{1 / m.e1, -m.nu12 / m.e1, 0}, {-m.nu12 / m.e1, 1 / m.e2, 0}, {0, 0, 1 / m.g12}}};
    return inverse(compliance);
}

// [T]: stresses in laminate axes to stresses in ply axes, fibers at `degrees`
// from x toward y. Engineering strains transform with [T]^-T.
template <typename Real>
Mat3Of<Real> stress_rotation(double degrees) {
    const Real theta = static_cast<Real>(degrees) * std::numbers::pi_v<Real> / 180;
    const Real c = std::cos(theta), s = std::sin(theta);
    return {{{c * c, s * s, 2 * s * c}, {s * s, c * c, -2 * s * c}, {-s * c, s * c, c * c - s * s}}};
}

// [QBAR] = [T]^-1 [Q] [T]^-T.
template <typename Real>
Mat3Of<Real> rotated_stiffness(const LaminaOf<Real>& m, double degrees) {
    const Mat3Of<Real> t_inverse = inverse(stress_rotation<Real>(degrees));
    return product(product(t_inverse, reduced_stiffness(m)), transpose(t_inverse));
}

// Free strain per unit change in laminate axes (engineering shear):
// [T]^T (c1, c2, 0).
template <typename Real>
Vec3Of<Real> rotated_expansion(Real along, Real across, double degrees) {
    return product(transpose(stress_rotation<Real>(degrees)), Vec3Of<Real>{along, across, 0});
}

// Everything the laminate's stiffness and its hygrothermal loading give.
template <typename Real>
struct StiffnessOf {
    std::vector<Mat3Of<Real>> q;            // per material
    std::vector<Mat3Of<Real>> qbar;         // per ply
    std::vector<Vec3Of<Real>> alpha, beta;  // per ply, laminate axes
    std::vector<Real> z;                    // ply_count + 1 interfaces, bottom first
    Mat6Of<Real> abd{};
    Mat6Of<Real> abd_inverse{};
    Real delta_temperature = 0;
    Real delta_moisture = 0;
    Vec6Of<Real> thermal{};   // resultants of the temperature change
    Vec6Of<Real> moisture{};  // resultants of the moisture change
};
using Stiffness = StiffnessOf<double>;

// (N, M) of a free strain e per ply restrained by the laminate: the sums of
// [QBAR] e over the ply thickness and of [QBAR] e z over it.
template <typename Real>
Vec6Of<Real> restrained_resultants(const StiffnessOf<Real>& s, const std::vector<Vec3Of<Real>>& free_strain) {
    Vec6Of<Real> r{};
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        const Vec3Of<Real> stress = product(s.qbar[k], free_strain[k]);
        const Real z0 = s.z[k], z1 = s.z[k + 1];
        for (std::size_t i = 0; i < 3; ++i) {
            r[i] += stress[i] * (z1 - z0);
            r[i + 3] += stress[i] * (z1 * z1 - z0 * z0) / 2;
        }
    }
    return r;
}

template <typename Real>
StiffnessOf<Real> laminate_stiffness(const LaminateOf<Real>& laminate, std::type_identity_t<Real> delta_temperature,
                                     std::type_identity_t<Real> delta_moisture) {
    StiffnessOf<Real> s;
    s.delta_temperature = delta_temperature;
    s.delta_moisture = delta_moisture;
    for (const LaminaOf<Real>& m : laminate.materials) s.q.push_back(reduced_stiffness(m));
    Real height = 0;
    for (const Layer& layer : laminate.layers) height += laminate.materials[layer.material].thickness;
    s.z.push_back(-height / 2);
    for (const Layer& layer : laminate.layers) {
        const LaminaOf<Real>& m = laminate.materials[layer.material];
        s.qbar.push_back(rotated_stiffness(m, layer.degrees));
        s.alpha.push_back(rotated_expansion(m.alpha1, m.alpha2, layer.degrees));
        s.beta.push_back(rotated_expansion(m.beta1, m.beta2, layer.degrees));
        s.z.push_back(s.z.back() + m.thickness);
    }
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        const Real z0 = s.z[k], z1 = s.z[k + 1];
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) {
                const Real q = s.qbar[k][i][j];
                s.abd[i][j] += q * (z1 - z0);
                s.abd[i][j + 3] += q * (z1 * z1 - z0 * z0) / 2;
                s.abd[i + 3][j] += q * (z1 * z1 - z0 * z0) / 2;
                s.abd[i + 3][j + 3] += q * (z1 * z1 * z1 - z0 * z0 * z0) / 3;
            }
    }
    s.abd_inverse = inverse(s.abd);
    std::vector<Vec3Of<Real>> thermal_strain, moisture_strain;
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        Vec3Of<Real> t{}, m{};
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
template <typename Real>
struct ResponseOf {
    Vec6Of<Real> midplane{};
    std::vector<std::array<Vec3Of<Real>, 2>> stress_xy;
    std::vector<std::array<Vec3Of<Real>, 2>> stress_12;
};
using Response = ResponseOf<double>;

template <typename Real>
ResponseOf<Real> response(const LaminateOf<Real>& laminate, const StiffnessOf<Real>& s, const Vec6Of<Real>& loads,
                          bool with_changes) {
    ResponseOf<Real> r;
    const Real delta_temperature = with_changes ? s.delta_temperature : 0;
    const Real delta_moisture = with_changes ? s.delta_moisture : 0;
    Vec6Of<Real> total = loads;
    if (with_changes)
        for (std::size_t i = 0; i < 6; ++i) total[i] += s.thermal[i] + s.moisture[i];
    r.midplane = product(s.abd_inverse, total);
    for (std::size_t k = 0; k < s.qbar.size(); ++k) {
        std::array<Vec3Of<Real>, 2> xy{}, ply{};
        for (std::size_t face = 0; face < 2; ++face) {
            const Real z = s.z[k + face];
            Vec3Of<Real> mechanical_strain{};
            for (std::size_t i = 0; i < 3; ++i)
                mechanical_strain[i] = r.midplane[i] + z * r.midplane[i + 3] - s.alpha[k][i] * delta_temperature -
                                       s.beta[k][i] * delta_moisture;
            xy[face] = product(s.qbar[k], mechanical_strain);
            ply[face] = product(stress_rotation<Real>(laminate.layers[k].degrees), xy[face]);
        }
        r.stress_xy.push_back(xy);
        r.stress_12.push_back(ply);
    }
    return r;
}

// Tsai-Wu failure index of a ply-axes stress, with F12 = -1/2 sqrt(F11 F22):
// the stress lies on the failure surface where the index is 1.
template <typename Real>
Real tsai_wu_index(const LaminaOf<Real>& m, const Vec3Of<Real>& s) {
    const Real f1 = 1 / m.x_tension - 1 / m.x_compression;
    const Real f2 = 1 / m.y_tension - 1 / m.y_compression;
    const Real f11 = 1 / (m.x_tension * m.x_compression);
    const Real f22 = 1 / (m.y_tension * m.y_compression);
    const Real f66 = 1 / (m.shear * m.shear);
    const Real f12 = -std::sqrt(f11 * f22) / 2;
    return f1 * s[0] + f2 * s[1] + f11 * s[0] * s[0] + f22 * s[1] * s[1] + f66 * s[2] * s[2] + 2 * f12 * s[0] * s[1];
}

// The factor R at which the Tsai-Wu index of residual + R x unit reaches 1:
// 0 when the residual state fails already, infinity when it is never reached.
// Along the path the index is a convex function of R that starts below 1, so
// R is found by bracketing and bisection.
template <typename Real>
Real tsai_wu_factor(const LaminaOf<Real>& m, const Vec3Of<Real>& residual, const Vec3Of<Real>& unit) {
    const auto index_at = [&](Real factor) {
        return tsai_wu_index(m, Vec3Of<Real>{residual[0] + factor * unit[0], residual[1] + factor * unit[1],
                                             residual[2] + factor * unit[2]});
    };
    if (index_at(0) >= 1) return 0;
    Real low = 0, high = 1;
    while (index_at(high) < 1) {
        low = high;
        high *= 2;
        if (high > 1e300) return std::numeric_limits<Real>::infinity();
    }
    for (int i = 0; i < 200 && high - low > 8 * std::numeric_limits<Real>::epsilon() * high; ++i) {
        const Real mid = (low + high) / 2;
        (index_at(mid) < 1 ? low : high) = mid;
    }
    return (low + high) / 2;
}

template <typename Real>
struct FirstPlyFailureOf {
    Real factor = std::numeric_limits<Real>::infinity();
    std::size_t ply = 0;     // numbered from 1, as the program prints it
    ResponseOf<Real> residual;  // the temperature and moisture change alone
    ResponseOf<Real> unit;      // the unit loads alone
};
using FirstPlyFailure = FirstPlyFailureOf<double>;

// The smallest factor R on the unit loads at which residual + R x unit-load
// stress reaches the Tsai-Wu surface at some ply face. Factors equal to
// within 1e-9 count as a tie, which the lower ply wins.
template <typename Real>
FirstPlyFailureOf<Real> tsai_wu_first_ply_failure(const LaminateOf<Real>& laminate, const StiffnessOf<Real>& s,
                                                  const Vec6Of<Real>& unit_loads) {
    FirstPlyFailureOf<Real> f;
    f.residual = response(laminate, s, Vec6Of<Real>{}, true);
    f.unit = response(laminate, s, unit_loads, false);
    for (std::size_t k = 0; k < laminate.layers.size(); ++k) {
        const LaminaOf<Real>& m = laminate.materials[laminate.layers[k].material];
        for (std::size_t face = 0; face < 2; ++face) {
            const Real factor = tsai_wu_factor(m, f.residual.stress_12[k][face], f.unit.stress_12[k][face]);
            if (factor == 0) throw std::runtime_error("the residual stresses alone fail a ply");
            if (factor < f.factor * (1 - Real(1e-9))) {
                f.factor = factor;
                f.ply = k + 1;
            }
        }
    }
    return f;
}

// --- Progressive failure: the ply-discount rule, step by step --------------

enum class Criterion { maximum_stress, tsai_wu };
enum class Scheme { mode_aware, total };

// Each ply intact, matrix-failed or fiber-failed.
enum class PlyState { intact, matrix_failed, fiber_failed };

struct PlyFailureEvent {
    double factor = 0.0;
    std::vector<std::size_t> plies;  // numbered from 1
    std::vector<bool> fiber;         // per ply of `plies`: failed in the fiber mode
};

enum class Ending { every_ply_failed, compliance, no_further_failure };

struct Sequence {
    std::vector<PlyFailureEvent> events;
    Ending ending = Ending::no_further_failure;
};

// The sequence of ply failures of `laminate` (whose materials all carry the
// strengths) under residual stresses from the changes and `load` times a
// factor, by the rule: each step forms the laminate with the failed plies'
// moduli times d, finds every face's factor (an intact ply's by the
// criterion, a matrix-failed ply's by sigma1 against Xt or Xc alone, 0 when
// the residual stresses alone fail it), and fails every face within a
// relative 1e-5 of the smallest at the larger of that factor and the one
// already reached. A failing intact ply fails in the fiber mode when one of
// its failing faces does: under maximum stress when its own smallest
// component is sigma1, under Tsai-Wu when |sigma1|/X is the largest of the
// three strength ratios at the face's failure state; a matrix-failed ply that
// fails again fails in the fiber mode. The sequence ends when every ply is
// fiber-failed (failed once, in the total scheme), when the compliance along
// the load exceeds the intact one over sqrt(d), or when no face fails.
template <typename Real>
Sequence progressive_failure(const LaminateOf<Real>& laminate, std::type_identity_t<Real> delta_temperature,
                             std::type_identity_t<Real> delta_moisture, const Vec6Of<Real>& load, Criterion criterion,
                             Scheme scheme, std::type_identity_t<Real> d) {
    const std::size_t n = laminate.layers.size();
    std::vector<PlyState> state(n, PlyState::intact);
    const auto compliance = [&](const StiffnessOf<Real>& s) {
        const Vec6Of<Real> strain = product(s.abd_inverse, load);
        Real sum = 0;
        for (std::size_t i = 0; i < 6; ++i) sum += load[i] * strain[i];
        return sum;
    };
    // Each ply its own material, its moduli degraded as its state says.
    const auto current = [&] {
        LaminateOf<Real> degraded;
        for (std::size_t k = 0; k < n; ++k) {
            LaminaOf<Real> m = laminate.materials[laminate.layers[k].material];
            if (state[k] != PlyState::intact) {
                m.e2 *= d;
                m.g12 *= d;
                if (state[k] == PlyState::fiber_failed) m.e1 *= d;
            }
            degraded.materials.push_back(m);
            degraded.layers.push_back({k, laminate.layers[k].degrees});
        }
        return laminate_stiffness(degraded, delta_temperature, delta_moisture);
    };
    const Real compliance_limit = compliance(current()) / std::sqrt(d);
    const Real infinity = std::numeric_limits<Real>::infinity();

    Sequence sequence;
    Real applied = 0;
    while (true) {
        const StiffnessOf<Real> s = current();
        const ResponseOf<Real> residual = response(laminate, s, Vec6Of<Real>{}, true);
        const ResponseOf<Real> unit = response(laminate, s, load, false);
        std::vector<std::array<Real, 2>> factor(n, {infinity, infinity});
        std::vector<std::array<bool, 2>> fiber(n, {false, false});
        Real smallest = infinity;
        for (std::size_t k = 0; k < n; ++k) {
            if (state[k] == PlyState::fiber_failed) continue;
            const LaminaOf<Real>& m = laminate.materials[laminate.layers[k].material];
            const Real tension[3] = {m.x_tension, m.y_tension, m.shear};
            const Real compression[3] = {m.x_compression, m.y_compression, m.shear};
            for (std::size_t face = 0; face < 2; ++face) {
                const Vec3Of<Real>& r = residual.stress_12[k][face];
                const Vec3Of<Real>& u = unit.stress_12[k][face];
                // The factor that brings component i to its strength.
                const auto component = [&](std::size_t i) -> Real {
                    if (r[i] > tension[i] || r[i] < -compression[i]) return 0;
                    if (u[i] == 0) return infinity;
                    return u[i] > 0 ? (tension[i] - r[i]) / u[i] : (-compression[i] - r[i]) / u[i];
                };
                Real f = infinity;
                bool in_fiber = true;
                if (state[k] == PlyState::matrix_failed) {
                    f = component(0);
                } else if (criterion == Criterion::maximum_stress) {
                    Real residual_failure = infinity;
                    for (std::size_t i = 0; i < 3; ++i) {
                        const Real c = component(i);
                        if (c == 0) residual_failure = 0;
                        if (c < f) {
                            f = c;
                            in_fiber = i == 0;
                        }
                    }
                    if (residual_failure == 0) {
                        f = 0;
                        in_fiber = std::abs(r[0]) / (r[0] >= 0 ? m.x_tension : m.x_compression) >=
                                   std::max(std::abs(r[1]) / (r[1] >= 0 ? m.y_tension : m.y_compression),
                                            std::abs(r[2]) / m.shear);
                    }
                } else {
                    f = tsai_wu_factor(m, r, u);
                    const Real ratio[3] = {
                        std::abs(r[0] + f * u[0]) / (r[0] + f * u[0] >= 0 ? m.x_tension : m.x_compression),
                        std::abs(r[1] + f * u[1]) / (r[1] + f * u[1] >= 0 ? m.y_tension : m.y_compression),
                        std::abs(r[2] + f * u[2]) / m.shear};
                    in_fiber = ratio[0] >= ratio[1] && ratio[0] >= ratio[2];
                }
                factor[k][face] = f;
                fiber[k][face] = in_fiber;
                smallest = std::min(smallest, f);
            }
        }
        if (smallest == infinity) {
            sequence.ending = Ending::no_further_failure;
            return sequence;
        }
        applied = std::max(applied, smallest);
        PlyFailureEvent event;
        event.factor = static_cast<double>(applied);
        for (std::size_t k = 0; k < n; ++k) {
            if (state[k] == PlyState::fiber_failed) continue;
            bool fails = false, in_fiber = state[k] == PlyState::matrix_failed;
            for (std::size_t face = 0; face < 2; ++face) {
                if (!(factor[k][face] - smallest <= Real(1e-5) * smallest)) continue;
                fails = true;
                in_fiber = in_fiber || fiber[k][face];
            }
            if (!fails) continue;
            event.plies.push_back(k + 1);
            event.fiber.push_back(in_fiber);
            state[k] = scheme == Scheme::total || in_fiber ? PlyState::fiber_failed : PlyState::matrix_failed;
        }
        sequence.events.push_back(event);
        if (std::all_of(state.begin(), state.end(), [](PlyState p) { return p == PlyState::fiber_failed; })) {
            sequence.ending = Ending::every_ply_failed;
            return sequence;
        }
        if (compliance(current()) > compliance_limit) {
            sequence.ending = Ending::compliance;
            return sequence;
        }
    }
}

}  // namespace velmora::testing::reference

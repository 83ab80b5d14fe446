#pragma once

#include "criteria/component_factors.hpp"
#include "criteria/face_lanes.hpp"
#include "criteria/kernel.hpp"
#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/vectors.hpp"

#include <cstdint>

namespace velmora::criteria {

// Maximum strain: each strain component in the ply's axes against its
// allowable on the side it is pushed towards. The strains judged are those
// of the stresses through the ply's compliance,
//   eps1 = s11/E1 - nu12 s22/E1,  eps2 = -nu12 s11/E1 + s22/E2,  gamma12 = s12/G12,
// without the free thermal and moisture strains. A face fails on its
// residual stresses alone when one residual strain already lies beyond its
// allowable (all five comparisons strict); otherwise each component gives the
// factor that brings it from its residual strain to the allowable, and the
// smallest names the mode: the fiber or matrix mode of the side the strain is
// pushed towards, or shear; of equal factors the first in the order eps1,
// eps2, gamma12.
struct MaximumStrain {
    static constexpr model::FailureMode FIBER_TENSION{1}, FIBER_COMPRESSION{2}, MATRIX_TENSION{3},
        MATRIX_COMPRESSION{4}, SHEAR{5};
    static constexpr ModeRow MODES[] = {
        {"fiber_tension", "fiber tension", model::DamageMode::fiber},
        {"fiber_compression", "fiber compression", model::DamageMode::fiber},
        {"matrix_tension", "matrix tension", model::DamageMode::matrix},
        {"matrix_compression", "matrix compression", model::DamageMode::matrix},
        {"shear", "shear", model::DamageMode::matrix},
    };

    // The allowables, magnitudes, by default each strength over its modulus.
    enum Allowable : unsigned { EPS1T, EPS1C, EPS2T, EPS2C, GAMMA12 };
    static float quotient(float strength, float modulus) {
        return static_cast<float>(static_cast<double>(strength) / static_cast<double>(modulus));
    }
    static constexpr Parameter PARAMETERS[] = {
        {"eps1t", "allowable tensile strain along the fibers; Xt/E1 by default",
         [](const model::Material& m, const model::Strengths& s) { return quotient(s.sig11_plus, m.e11); },
         unless_positive_and_finite},
        {"eps1c", "allowable compressive strain along the fibers (a magnitude); Xc/E1 by default",
         [](const model::Material& m, const model::Strengths& s) { return quotient(s.sig11_minus, m.e11); },
         unless_positive_and_finite},
        {"eps2t", "allowable tensile strain across the fibers; Yt/E2 by default",
         [](const model::Material& m, const model::Strengths& s) { return quotient(s.sig22_plus, m.e22); },
         unless_positive_and_finite},
        {"eps2c", "allowable compressive strain across the fibers (a magnitude); Yc/E2 by default",
         [](const model::Material& m, const model::Strengths& s) { return quotient(s.sig22_minus, m.e22); },
         unless_positive_and_finite},
        {"gamma12", "allowable in-plane shear strain (a magnitude); S/G12 by default",
         [](const model::Material& m, const model::Strengths& s) { return quotient(s.sig12, m.g12); },
         unless_positive_and_finite},
    };

    // The compliance and the allowables of a material.
    struct MaterialTerms {
        double s11, s12, s22, s66;
        double tensile[3];      // eps1t, eps2t, gamma12
        double compressive[3];  // eps1c, eps2c, gamma12
    };
    static MaterialTerms material_terms(const PlyMaterial& material);

    struct Terms {
        alignas(64) double s11[PLY_LANES];
        alignas(64) double s12[PLY_LANES];
        alignas(64) double s22[PLY_LANES];
        alignas(64) double s66[PLY_LANES];
        alignas(64) double tensile_margin[3][FACE_SIDES][PLY_LANES];      // allowable - residual strain
        alignas(64) double compressive_margin[3][FACE_SIDES][PLY_LANES];  // -allowable - residual strain
        alignas(64) std::int32_t residual_fails[FACE_SIDES][PLY_LANES];
    };

    static void prepare(Terms& t, int side, int k, const MaterialTerms& material, const model::Triple& residual);

    // Every pass settles every face.
    template <Pass>
    static SettledFace face(const Terms& t, int side, int k, double s11, double s22, double s12) {
        const double e1 = t.s11[k] * s11 + t.s12[k] * s22;
        const double e2 = t.s12[k] * s11 + t.s22[k] * s22;
        const double g12 = t.s66[k] * s12;
        const float f1 = component_factor(e1, t.tensile_margin[0][side][k], t.compressive_margin[0][side][k]);
        const float f2 = component_factor(e2, t.tensile_margin[1][side][k], t.compressive_margin[1][side][k]);
        const float f3 = component_factor(g12, t.tensile_margin[2][side][k], t.compressive_margin[2][side][k]);
        const ComponentFailure smallest =
            smallest_component({f1, f2, f3}, {e1 > 0.0 ? FIBER_TENSION : FIBER_COMPRESSION,
                                              e2 > 0.0 ? MATRIX_TENSION : MATRIX_COMPRESSION, SHEAR});
        return component_face(t.residual_fails[side][k], smallest);
    }
};

}  // namespace velmora::criteria

#pragma once

#include "criteria/face_lanes.hpp"
#include "criteria/kernel.hpp"
#include "criteria/component_factors.hpp"
#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/vectors.hpp"

#include <cmath>
#include <cstdint>

namespace velmora::criteria {

// Maximum stress: each stress component against the strength on the side it
// is pushed towards. A face fails on its residual stresses alone when one of
// them already exceeds its strength (all five comparisons strict); otherwise
// each component that carries mechanical stress gives the factor that brings
// it from its residual value r to the strength T (tension) or C
// (compression), from the margins T - r and -C - r, and the face's factor is
// the smallest, its component naming the mode: SIG11 fiber, SIG22 matrix,
// TAU12 shear, of equal factors the first in that order.
struct MaximumStress {
    static constexpr model::FailureMode FIBER{1}, MATRIX{2}, SHEAR{3};
    static constexpr ModeRow MODES[] = {
        {"fiber", "fiber", model::DamageMode::fiber},
        {"matrix", "matrix", model::DamageMode::matrix},
        {"shear", "shear", model::DamageMode::matrix},
    };

    using MaterialTerms = model::Strengths;
    static MaterialTerms material_terms(const PlyMaterial& material) { return material.strengths; }

    struct Terms {
        alignas(64) double tensile_margin[3][FACE_SIDES][PLY_LANES];      // T - r of SIG11, SIG22, TAU12
        alignas(64) double compressive_margin[3][FACE_SIDES][PLY_LANES];  // -C - r
        alignas(64) std::int32_t residual_fails[FACE_SIDES][PLY_LANES];
    };

    static void prepare(Terms& t, int side, int k, const MaterialTerms& strength, const model::Triple& residual);

    // Every pass settles every face.
    template <Pass>
    static SettledFace face(const Terms& t, int side, int k, double s11, double s22, double s12) {
        const float f1 = component_factor(s11, t.tensile_margin[0][side][k], t.compressive_margin[0][side][k]);
        const float f2 = component_factor(s22, t.tensile_margin[1][side][k], t.compressive_margin[1][side][k]);
        const float f3 = component_factor(s12, t.tensile_margin[2][side][k], t.compressive_margin[2][side][k]);
        const ComponentFailure smallest = smallest_component({f1, f2, f3}, {FIBER, MATRIX, SHEAR});
        return component_face(t.residual_fails[side][k], smallest);
    }
};

}  // namespace velmora::criteria

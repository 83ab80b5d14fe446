#pragma once

#include "criteria/face_lanes.hpp"
#include "criteria/kernel.hpp"
#include "criteria/quadratic_roots.hpp"
#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/vectors.hpp"

namespace velmora::criteria {

// Tsai-Hill, multiplied through by X^2 Y^2 S^2 so that no strength is
// divided by (strengths in Pa make these products far too large for single
// precision). X and Y are the strengths on the side the mechanical stresses
// s11 and s22 push towards (zero takes the tensile side). With the residual
// stresses r, the quadratic in the factor (see settle_quadratic) has
//   a = Y^2S^2 s11^2 - Y^2S^2 s11 s22 + X^2S^2 s22^2 + X^2Y^2 s12^2
//   b = Y^2S^2 (2 r11 s11 - r11 s22 - r22 s11) + X^2S^2 (2 r22 s22) + X^2Y^2 (2 r12 s12)
//   c = Y^2S^2 r11^2 - Y^2S^2 r11 r22 + X^2S^2 r22^2 + X^2Y^2 r12^2 - X^2Y^2S^2
// The strength products and c are formed once for each of the four sides.
struct TsaiHill {
    // The strength products of one side: X^2 = (x x) and so on.
    struct Products {
        double y2s2, x2s2, x2y2, x2y2s2;
    };
    static Products products(double x, double y, double s) {
        const double x2y2 = (x * x) * (y * y);
        return {(y * y) * (s * s), (x * x) * (s * s), x2y2, x2y2 * (s * s)};
    }

    // The sides, indexed (s11 < 0) + 2 (s22 < 0).
    static constexpr int SIDES = 4;
    struct MaterialTerms {
        Products side[SIDES];
    };
    static MaterialTerms material_terms(const PlyMaterial& material);

    struct Terms {
        alignas(64) double y2s2[SIDES][PLY_LANES];
        alignas(64) double x2s2[SIDES][PLY_LANES];
        alignas(64) double x2y2[SIDES][PLY_LANES];
        alignas(64) double c[SIDES][FACE_SIDES][PLY_LANES];
        alignas(64) FaceValues r11;
        alignas(64) FaceValues r22;
        alignas(64) FaceValues twice_r11;
        alignas(64) FaceValues twice_r22;
        alignas(64) FaceValues twice_r12;
    };

    static void prepare(Terms& t, int side, int k, const MaterialTerms& strength, const model::Triple& residual);

    template <Pass P>
    static SettledFace face(const Terms& t, int side, int k, double s11, double s22, double s12) {
        const bool x_compressive = s11 < 0.0;
        const bool y_compressive = s22 < 0.0;
        const auto pick = [&](const double (&values)[SIDES][PLY_LANES]) {
            return y_compressive ? (x_compressive ? values[3][k] : values[2][k])
                                 : (x_compressive ? values[1][k] : values[0][k]);
        };
        const double y2s2 = pick(t.y2s2);
        const double x2s2 = pick(t.x2s2);
        const double x2y2 = pick(t.x2y2);
        const double c = y_compressive ? (x_compressive ? t.c[3][side][k] : t.c[2][side][k])
                                       : (x_compressive ? t.c[1][side][k] : t.c[0][side][k]);
        const double r11 = t.r11[side][k];
        const double r22 = t.r22[side][k];
        const double a = y2s2 * s11 * s11 - y2s2 * s11 * s22 + x2s2 * s22 * s22 + x2y2 * s12 * s12;
        const double b = y2s2 * (t.twice_r11[side][k] * s11 - r11 * s22 - r22 * s11) +
                         x2s2 * (t.twice_r22[side][k] * s22) + x2y2 * (t.twice_r12[side][k] * s12);
        return settle_quadratic<P>(a, b, c, has_mechanical_stress(s11, s22, s12));
    }
};

}  // namespace velmora::criteria

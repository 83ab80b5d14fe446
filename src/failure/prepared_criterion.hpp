#pragma once

#include "failure/face_criteria.hpp"
#include "mechanics/face_stresses.hpp"
#include "model/analysis_case.hpp"
#include "model/response.hpp"
#include "model/results.hpp"

#include <cstdint>

namespace velmora::failure::detail {

using mechanics::FACE_SIDES;
using mechanics::PLY_LANES;

// One criterion judging many mechanical stress fields on top of the same
// residual stresses (the directions of a failure envelope). What depends only
// on the strengths and the residual stresses is formed once, face by face:
// the Tsai-Wu coefficients and the residual terms of its quadratic, the
// Tsai-Hill strength products and the residual term for each side the
// mechanical stresses may push towards, the maximum stress margins, and
// whether the residual stresses alone fail a face (maximum stress). A run then
// forms every face's quadratic or component factors with all faces side by
// side, and walks the faces in ply and face order exactly as
// evaluate_criterion does, so its result is evaluate_criterion's to the bit.
class PreparedCriterion {
public:
    PreparedCriterion(model::FailureCriterion criterion, const model::Layup& layup,
                      const model::StrengthTable& strengths, const model::FaceStresses& residual_12);

    model::CriterionResult run(const mechanics::FaceStresses12& mechanical) const;

    // Per-face values, indexed [side][ply - 1] (side 0 the lower face).
    using FaceValues = double[FACE_SIDES][PLY_LANES];

    struct TsaiWuTerms {
        // Per ply, from its material's coefficients.
        alignas(64) double f1[PLY_LANES];
        alignas(64) double f2[PLY_LANES];
        alignas(64) double f11[PLY_LANES];
        alignas(64) double f22[PLY_LANES];
        alignas(64) double f66[PLY_LANES];
        alignas(64) double twice_f12[PLY_LANES];
        // Per face, from its residual stresses.
        alignas(64) FaceValues r11;
        alignas(64) FaceValues r22;
        alignas(64) FaceValues twice_f11_r11;
        alignas(64) FaceValues twice_f22_r22;
        alignas(64) FaceValues twice_f66_r12;
        alignas(64) FaceValues c;
    };

    // The strengths X and Y follow the signs of s11 and s22: side index
    // (s11 < 0) + 2 (s22 < 0).
    static constexpr int STRENGTH_SIDES = 4;
    struct TsaiHillTerms {
        alignas(64) double y2s2[STRENGTH_SIDES][PLY_LANES];
        alignas(64) double x2s2[STRENGTH_SIDES][PLY_LANES];
        alignas(64) double x2y2[STRENGTH_SIDES][PLY_LANES];
        alignas(64) double c[STRENGTH_SIDES][FACE_SIDES][PLY_LANES];
        alignas(64) FaceValues r11;
        alignas(64) FaceValues r22;
        alignas(64) FaceValues twice_r11;
        alignas(64) FaceValues twice_r22;
        alignas(64) FaceValues twice_r12;
    };

    struct MaximumStressTerms {
        alignas(64) double tensile_margin[3][FACE_SIDES][PLY_LANES];      // T - r of SIG11, SIG22, TAU12
        alignas(64) double compressive_margin[3][FACE_SIDES][PLY_LANES];  // -C - r
        alignas(64) std::int32_t residual_fails[FACE_SIDES][PLY_LANES];
    };

    // How a face's quadratic is settled (solve_face_quadratic's cases).
    enum FaceKind : std::int32_t {
        NO_CANDIDATE = 0,      // no mechanical stress
        CANDIDATE = 1,         // the usual case: the first root is the face's factor
        RESIDUAL_FAILURE = 2,  // c > 0, or no real root
        OTHER_ROOTS = 3,       // a <= 0 or c = 0: both roots are weighed, face by face
    };

    // What a run forms for every face before walking them: the face's kind
    // and factor (for a quadratic, its usual root, with a and b kept for the
    // rare faces of other kinds; for maximum stress, the smallest component
    // factor and its mode).
    struct FaceWork {
        alignas(64) double a[FACE_SIDES][PLY_LANES];
        alignas(64) double b[FACE_SIDES][PLY_LANES];
        alignas(64) double c[FACE_SIDES][PLY_LANES];
        alignas(64) float factor[FACE_SIDES][PLY_LANES];
        alignas(64) std::int32_t kind[FACE_SIDES][PLY_LANES];
        alignas(64) std::int32_t mode[FACE_SIDES][PLY_LANES];
    };

private:
    model::CriterionResult run_quadratic(const mechanics::FaceStresses12& mechanical, const FaceWork& work) const;
    model::CriterionResult run_maximum_stress(const FaceWork& work) const;

    model::FailureCriterion criterion_;
    int ply_count_ = 0;
    int lanes_ = 0;
    TsaiWuTerms tsai_wu_{};
    TsaiHillTerms tsai_hill_{};
    MaximumStressTerms maximum_stress_{};
};

}  // namespace velmora::failure::detail

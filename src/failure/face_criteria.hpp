#pragma once

#include "failure/criterion.hpp"
#include "failure/quadratic_face.hpp"
#include "model/analysis_case.hpp"
#include "model/face_factors.hpp"
#include "model/results.hpp"
#include "model/vectors.hpp"

namespace velmora::failure::detail {

// Each criterion at one ply face, from the face's mechanical and residual
// stresses in ply axes. The criterion runs and the report of every face's
// factor both go through these, so the smallest face factor is the run's
// factor to the bit.
model::FaceFactor maximum_stress_face(const model::Triple& mechanical, const model::Triple& residual,
                                      const model::Strengths& strength);
model::FaceFactor tsai_hill_face(const model::Triple& mechanical, const model::Triple& residual,
                                 const model::Strengths& strength);

// Strength coefficients of one material, each held in single precision; the
// interaction term comes from the rounded F11 and F22.
struct TsaiWuCoefficients {
    double f1, f11, f2, f22, f66, f12;
};
TsaiWuCoefficients tsai_wu_coefficients(const model::Strengths& strength);

// The terms of the quadratics, one formula each. The terms that depend only
// on the strengths and the residual stresses are formed apart from those of
// the mechanical stresses (s11, s22, s12), so that a face judged under many
// loadings forms them once; each is the very subexpression the full formula
// evaluates, so the quadratic's a, b and c are the same to the bit.

// Tsai-Wu:
//   a = F11 s11^2 + F22 s22^2 + F66 s12^2 + 2 F12 s11 s22
//   b = F1 s11 + F2 s22 + 2 F11 r11 s11 + 2 F22 r22 s22 + 2 F66 r12 s12 + 2 F12 (r11 s22 + r22 s11)
//   c = F1 r11 + F2 r22 + F11 r11^2 + F22 r22^2 + F66 r12^2 + 2 F12 r11 r22 - 1
struct TsaiWuResidualTerms {
    double r11, r22;
    double twice_f11_r11, twice_f22_r22, twice_f66_r12;  // (2 F11) r11, (2 F22) r22, (2 F66) r12
    double c;
};
inline TsaiWuResidualTerms tsai_wu_residual_terms(const TsaiWuCoefficients& k, const model::Triple& residual) {
    const auto [r11, r22, r12] = in_double(residual);
    return {r11,
            r22,
            2.0 * k.f11 * r11,
            2.0 * k.f22 * r22,
            2.0 * k.f66 * r12,
            k.f1 * r11 + k.f2 * r22 + k.f11 * r11 * r11 + k.f22 * r22 * r22 + k.f66 * r12 * r12 +
                2.0 * k.f12 * r11 * r22 - 1.0};
}
// twice_f12 is 2 F12, formed once.
inline double tsai_wu_a(double f11, double f22, double f66, double twice_f12, double s11, double s22, double s12) {
    return f11 * s11 * s11 + f22 * s22 * s22 + f66 * s12 * s12 + twice_f12 * s11 * s22;
}
inline double tsai_wu_b(double f1, double f2, double twice_f12, double twice_f11_r11, double twice_f22_r22,
                        double twice_f66_r12, double r11, double r22, double s11, double s22, double s12) {
    return f1 * s11 + f2 * s22 + twice_f11_r11 * s11 + twice_f22_r22 * s22 + twice_f66_r12 * s12 +
           twice_f12 * (r11 * s22 + r22 * s11);
}

// Tsai-Hill, multiplied through by X^2 Y^2 S^2 so that no strength is divided
// by (strengths in Pa make these products far too large for single
// precision); X and Y are the strengths on the side the mechanical stress
// pushes towards:
//   a = Y^2S^2 s11^2 - Y^2S^2 s11 s22 + X^2S^2 s22^2 + X^2Y^2 s12^2
//   b = Y^2S^2 (2 r11 s11 - r11 s22 - r22 s11) + X^2S^2 (2 r22 s22) + X^2Y^2 (2 r12 s12)
//   c = Y^2S^2 r11^2 - Y^2S^2 r11 r22 + X^2S^2 r22^2 + X^2Y^2 r12^2 - X^2Y^2S^2
struct TsaiHillProducts {
    double y2s2, x2s2, x2y2, x2y2s2;
};
inline TsaiHillProducts tsai_hill_products(double x, double y, double s) {
    const double x2y2 = (x * x) * (y * y);
    return {(y * y) * (s * s), (x * x) * (s * s), x2y2, x2y2 * (s * s)};
}
inline double tsai_hill_a(const TsaiHillProducts& p, double s11, double s22, double s12) {
    return p.y2s2 * s11 * s11 - p.y2s2 * s11 * s22 + p.x2s2 * s22 * s22 + p.x2y2 * s12 * s12;
}
// twice_rij is 2 rij, formed once.
inline double tsai_hill_b(const TsaiHillProducts& p, double r11, double r22, double twice_r11, double twice_r22,
                          double twice_r12, double s11, double s22, double s12) {
    return p.y2s2 * (twice_r11 * s11 - r11 * s22 - r22 * s11) + p.x2s2 * (twice_r22 * s22) +
           p.x2y2 * (twice_r12 * s12);
}
inline double tsai_hill_c(const TsaiHillProducts& p, double r11, double r22, double r12) {
    return p.y2s2 * r11 * r11 - p.y2s2 * r11 * r22 + p.x2s2 * r22 * r22 + p.x2y2 * r12 * r12 - p.x2y2s2;
}

// Maximum stress: whether a residual stress alone exceeds a strength, all
// five comparisons strict.
inline bool maximum_stress_residual_fails(const model::Triple& residual, const model::Strengths& strength) {
    return residual[1] > strength.sig11_plus || -strength.sig11_minus > residual[1] ||
           residual[2] > strength.sig22_plus || -strength.sig22_minus > residual[2] ||
           std::fabs(residual[3]) > strength.sig12;
}

// Maximum stress: the factor that brings one stress component from its
// residual value r to the strength on the side the mechanical stress s pushes
// towards, from the margins T - r and -C - r (in double, from the single-
// precision strengths T and C and r); infinity (no factor) for s = 0.
// Both quotients are formed and one is chosen, so that faces side by side can
// form them without branches (a quotient by zero is never chosen).
// `s` is a single-precision stress, here held in double.
inline float component_factor(double s, double tensile_margin, double compressive_margin) {
    const double pulled = tensile_margin / s;
    const double pushed = std::fabs(compressive_margin / s);
    const double none = model::NO_FAILURE_FACTOR;
    return static_cast<float>(s > 0.0 ? pulled : (s < 0.0 ? pushed : none));
}
model::FaceFactor tsai_wu_face(const model::Triple& mechanical, const model::Triple& residual,
                               const TsaiWuCoefficients& coefficients);

// The factor of every ply face of a stress field under one criterion. The
// Tsai-Wu strength coefficients depend on the material alone: they are worked
// out once for each material the layup uses.
class FaceCriterion {
public:
    FaceCriterion(model::FailureCriterion criterion, const CriterionInput& input);
    model::FaceFactor operator()(int ply, int face) const;

private:
    model::FailureCriterion criterion_;
    const CriterionInput& input_;
    model::OneBased<TsaiWuCoefficients, model::MATERIAL_CAPACITY> tsai_wu_{};
};

// One face of a criterion run: a residual failure names the face and returns
// false (the run ends there, `result` keeping the smallest factor so far); a
// factor strictly smaller than `result.factor` replaces it and names the face.
inline bool apply_face(const model::FaceFactor& face_factor, int ply, int face, model::CriterionResult& result) {
    if (face_factor.residual_failure) {
        result.outcome = model::CriterionResult::Outcome::residual_failure;
        result.ply = ply;
        result.face = face;
        return false;
    }
    if (face_factor.factor < result.factor) {
        result = {model::CriterionResult::Outcome::ply_fails, face_factor.factor, ply, face, face_factor.mode};
    }
    return true;
}

}  // namespace velmora::failure::detail

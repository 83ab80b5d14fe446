#pragma once

#include "failure/criterion.hpp"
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
    model::OneBased<TsaiWuCoefficients, model::MAX_MATERIALS> tsai_wu_{};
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

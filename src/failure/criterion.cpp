/*
 * Evaluates a failure criterion face by face over a layup. FaceCriterion picks the per-face
 * formula, and evaluate_criterion walks plies 1 to ply_count and faces 1 and 2, folding each face
 * into one CriterionResult through apply_face. For Tsai-Wu, the constructor first works out
 * strength coefficients for each material the layup uses; operator() then looks them up by
 * material index.
 */
#include "failure/criterion.hpp"

#include "failure/face_criteria.hpp"

namespace velmora::failure {

detail::FaceCriterion::FaceCriterion(model::FailureCriterion criterion, const CriterionInput& input)
    : criterion_(criterion), input_(input) {
    // Only Tsai-Wu reads tsai_wu_. For the other criteria it stays value-initialised and unused.
    if (criterion != model::FailureCriterion::tsai_wu) return;
    model::OneBased<bool, model::MATERIAL_CAPACITY> known{};
    for (int ply = 1; ply <= input.layup.ply_count; ++ply) {
        const int m = input.layup.plies[ply].material;
        // Plies that share a material reuse its coefficients; for example, three plies of material
        // 2 compute them once.
        if (known[m]) continue;
        tsai_wu_[m] = tsai_wu_coefficients(input.strengths[m]);
        known[m] = true;
    }
}

model::FaceFactor detail::FaceCriterion::operator()(int ply, int face) const {
    const model::Triple& mechanical = input_.mechanical_12[ply][face];
    const model::Triple& residual = input_.residual_12[ply][face];
    const int material = input_.layup.plies[ply].material;
    switch (criterion_) {
    case model::FailureCriterion::maximum_stress:
        return maximum_stress_face(mechanical, residual, input_.strengths[material]);
    case model::FailureCriterion::tsai_hill: return tsai_hill_face(mechanical, residual, input_.strengths[material]);
    case model::FailureCriterion::tsai_wu: return tsai_wu_face(mechanical, residual, tsai_wu_[material]);
    }
    return {};  // not reached: every criterion is handled above
}

model::CriterionResult evaluate_criterion(model::FailureCriterion criterion, const CriterionInput& input) {
    const detail::FaceCriterion face_factor(criterion, input);
    model::CriterionResult result{};
    for (int ply = 1; ply <= input.layup.ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            // apply_face returns false on a residual failure, which returns at once and leaves the
            // later faces unvisited.
            if (!detail::apply_face(face_factor(ply, face), ply, face, result)) return result;
        }
    }
    return result;
}

model::CriterionResult maximum_stress(const CriterionInput& input) {
    return evaluate_criterion(model::FailureCriterion::maximum_stress, input);
}

model::CriterionResult tsai_hill(const CriterionInput& input) {
    return evaluate_criterion(model::FailureCriterion::tsai_hill, input);
}

model::CriterionResult tsai_wu(const CriterionInput& input) {
    return evaluate_criterion(model::FailureCriterion::tsai_wu, input);
}

}  // namespace velmora::failure

#include "mechanics/laminate_moduli.hpp"

#include "mechanics/hygrothermal_resultants.hpp"

namespace velmora::mechanics {

namespace {

using Block = double[3][3];

// The 3x3 block of `matrix` starting at row and column `offset` + 1.
void block_of(const model::Matrix6& matrix, int offset, Block out) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = static_cast<double>(matrix[offset + i + 1][offset + j + 1]);
}

// Inverse of a 3x3 matrix by cofactors.
void invert(const Block m, Block out) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    out[0][0] = c00 / det;
    out[1][0] = c01 / det;
    out[2][0] = c02 / det;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
}

// Moduli from a compliance block c: modulus_factor / c11 and so on for the
// moduli, the Poisson ratios from c12.
model::LaminateModuli moduli(const Block c, double modulus_factor) {
    model::LaminateModuli result;
    result.ex = static_cast<float>(modulus_factor / c[0][0]);
    result.ey = static_cast<float>(modulus_factor / c[1][1]);
    result.gxy = static_cast<float>(modulus_factor / c[2][2]);
    result.nu_xy = static_cast<float>(-c[0][1] / c[0][0]);
    result.nu_yx = static_cast<float>(-c[0][1] / c[1][1]);
    return result;
}

model::StrainVector times(const model::Matrix6& matrix, const model::LoadVector& loads) {
    model::StrainVector result{};
    for (int i = 1; i <= 6; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= 6; ++j) sum += static_cast<double>(matrix[i][j]) * static_cast<double>(loads[j]);
        result[i] = static_cast<float>(sum);
    }
    return result;
}

}  // namespace

model::EngineeringConstants engineering_constants(const model::AnalysisCase& analysis,
                                                  const model::LaminateStiffness& stiffness) {
    const model::Layup& layup = analysis.layup;
    const double h = static_cast<double>(layup.total_thickness);
    const double in_plane_factor = 1.0 / h;
    const double flexural_factor = 12.0 / (h * h * h);

    model::EngineeringConstants result;

    Block compliance;
    Block stiffness_block;
    block_of(stiffness.abd_inverse, 0, compliance);
    result.in_plane_curvature_free = moduli(compliance, in_plane_factor);
    block_of(stiffness.abd, 0, stiffness_block);
    invert(stiffness_block, compliance);
    result.in_plane_curvature_restrained = moduli(compliance, in_plane_factor);

    block_of(stiffness.abd_inverse, 3, compliance);
    result.flexural_midplane_strain_free = moduli(compliance, flexural_factor);
    block_of(stiffness.abd, 3, stiffness_block);
    invert(stiffness_block, compliance);
    result.flexural_midplane_strain_restrained = moduli(compliance, flexural_factor);

    // The coefficients belong to the laminate, not to the case: they come from
    // the resultants of a unit change, so a case without a temperature or
    // moisture change has them too, and the case's change (already rounded
    // to float) does not enter them.
    const model::LoadVector unit_thermal =
        hygrothermal_resultants(layup.ply_count, 1.0f, stiffness.qbar, stiffness.alpha_xy, stiffness.z);
    const model::LoadVector unit_moisture =
        hygrothermal_resultants(layup.ply_count, 1.0f, stiffness.qbar, stiffness.beta_xy, stiffness.z);
    result.thermal_expansion = times(stiffness.abd_inverse, unit_thermal);
    result.moisture_expansion = times(stiffness.abd_inverse, unit_moisture);
    return result;
}

}  // namespace velmora::mechanics

/*
 * Fills the stiffness fields of an AnalysisCase in one pass and says whether they can be used.
 * Each call reads arrays that an earlier call filled: [Q] per material feeds [QBAR] per ply, and
 * [QBAR] with the transformed coefficients feeds [ABD] and the resultants, so the calls must keep
 * this order. Only the final finiteness test decides the result.
 */
#include "app/stiffness_pipeline.hpp"

#include "mechanics/hygrothermal_resultants.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_stiffness.hpp"

#include <cmath>

namespace velmora {

namespace {

// False at the first entry of any row that is infinite or NaN.
bool all_finite(const Matrix6& matrix) {
    for (const auto& row : matrix) {
        for (const float value : row) {
            if (!std::isfinite(value)) return false;
        }
    }
    return true;
}

bool all_finite(const LoadVector& vector) {
    for (const float value : vector) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace

bool compute_stiffness(AnalysisCase& analysis) {
    MaterialProperties& materials = analysis.materials;
    Ply& plies = analysis.plies;

    compute_q_matrices(materials.e11, materials.e22, materials.nu12, materials.g12, analysis.q_matrix,
                       analysis.material_count);
    compute_qbar_matrices(analysis.q_matrix, analysis.qbar_matrix, plies.angle_radians, plies.material,
                          analysis.ply_count);
    transform_expansion_coefficients(materials.alp11, materials.alp22, plies.angle_radians,
                                     analysis.alpha_xy, plies.material, analysis.ply_count);
    transform_expansion_coefficients(materials.beta11, materials.beta22, plies.angle_radians,
                                     analysis.beta_xy, plies.material, analysis.ply_count);
    compute_abd_matrix(analysis.ply_count, analysis.total_thickness, analysis.z_coord,
                       analysis.qbar_matrix, analysis.abd_matrix, materials.thickness, plies.material);
    const int order = 6;
    invert_matrix(order, analysis.abd_matrix, analysis.abd_inverse);
    // Thermal and moisture resultants come from one routine, differing only in the change
    // (temperature or moisture) and in the coefficients (alpha or beta).
    compute_hygrothermal_resultants(analysis.ply_count, analysis.delta_temperature, analysis.qbar_matrix,
                                    analysis.alpha_xy, analysis.z_coord, analysis.thermal_resultants);
    compute_hygrothermal_resultants(analysis.ply_count, analysis.delta_moisture, analysis.qbar_matrix,
                                    analysis.beta_xy, analysis.z_coord, analysis.moisture_resultants);

    // A zero or non-finite pivot (degenerate moduli, Poisson ratios or
    // thicknesses) leaves infinities or NaNs in [abd]; no analysis may use them.
    return all_finite(analysis.abd_matrix) && all_finite(analysis.abd_inverse) &&
           all_finite(analysis.thermal_resultants) && all_finite(analysis.moisture_resultants);
}

}  // namespace velmora

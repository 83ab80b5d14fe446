/*
 * Forms the Hashin terms that the face kernel reads. material_terms turns a material's strengths
 * and St into reciprocals of squared strengths once per material, and prepare copies them into
 * lane k. prepare also evaluates each quadratic mode on the residual stresses, and those values
 * decide whether the face already fails.
 */
#include "criteria/hashin.hpp"

#include "criteria/kernel_lanes.hpp"

namespace velmora::criteria {

Hashin::MaterialTerms Hashin::material_terms(const PlyMaterial& material) {
    const model::Strengths& strength = material.strengths;
    const double xt = strength.sig11_plus;
    const double yt = strength.sig22_plus;
    const double yc = strength.sig22_minus;
    const double s = strength.sig12;
    // Example: Yc = 200 with the default St = 75.6 gives 2 St = 151.2, so k = (1.3228^2 - 1)/200,
    // about 0.00375.
    const double twice_st = 2.0 * static_cast<double>(material.parameter(ST));
    return {1.0 / (xt * xt),
            strength.sig11_minus,
            1.0 / (yt * yt),
            1.0 / (s * s),
            1.0 / (twice_st * twice_st),
            ((yc / twice_st) * (yc / twice_st) - 1.0) / yc,
            s};
}

void Hashin::prepare(Terms& t, int side, int k, const MaterialTerms& m, const model::Triple& residual) {
    t.inverse_xt2[k] = m.inverse_xt2;
    t.xc[k] = m.xc;
    t.inverse_yt2[k] = m.inverse_yt2;
    t.inverse_s2[k] = m.inverse_s2;
    t.inverse_2st2[k] = m.inverse_2st2;
    t.k[k] = m.k;
    t.s[k] = m.s;
    t.residual.store(side, k, residual);
    const double r11 = residual[1];
    const double r22 = residual[2];
    const double r12 = residual[3];
    const double shear = r12 * r12 * m.inverse_s2;
    const double fiber_tension = r11 * r11 * m.inverse_xt2 + shear - 1.0;
    const double matrix_tension = r22 * r22 * m.inverse_yt2 + shear - 1.0;
    const double matrix_compression = r22 * r22 * m.inverse_2st2 + m.k * r22 + shear - 1.0;
    t.c_fiber_tension[side][k] = fiber_tension;
    t.c_matrix_tension[side][k] = matrix_tension;
    t.c_matrix_compression[side][k] = matrix_compression;
    // The indices of the modes valid on the residual stresses alone.
    const bool fiber_fails = r11 >= 0.0 ? fiber_tension > 0.0 : -r11 > m.xc;
    const bool matrix_fails = r22 >= 0.0 ? matrix_tension > 0.0 : matrix_compression > 0.0;
    t.residual_fails[side][k] = fiber_fails || matrix_fails;
    // All three are tested whatever the signs of r11 and r22, because the common pass's
    // single-root shortcut needs c < 0 in each.
    t.below_one[side][k] = fiber_tension < 0.0 && matrix_tension < 0.0 && matrix_compression < 0.0;
}

template struct KernelLanes<Hashin>;

}  // namespace velmora::criteria

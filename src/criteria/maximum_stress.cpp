/*
 * Fills one face's maximum-stress terms from ply strengths and residual stresses, and instantiates
 * the lane kernel over them.
 */
#include "criteria/maximum_stress.hpp"

#include "criteria/kernel_lanes.hpp"

namespace velmora::criteria {

void MaximumStress::prepare(Terms& t, int side, int k, const MaterialTerms& strength, const model::Triple& residual) {
    t.residual_fails[side][k] = residual[1] > strength.sig11_plus || -strength.sig11_minus > residual[1] ||
                                residual[2] > strength.sig22_plus || -strength.sig22_minus > residual[2] ||
                                std::fabs(residual[3]) > strength.sig12;
    const float tensile[3] = {strength.sig11_plus, strength.sig22_plus, strength.sig12};
    // Shear has one strength S for both signs, so its compressive margin is -S - r.
    const float compressive[3] = {strength.sig11_minus, strength.sig22_minus, strength.sig12};
    for (unsigned c = 0; c < 3; ++c) {
        const double r = residual[static_cast<int>(c) + 1];
        t.tensile_margin[c][side][k] = static_cast<double>(tensile[c]) - r;
        // With C = 100 and r = -20 the margin is -80, the further stress that reaches -C.
        t.compressive_margin[c][side][k] = -static_cast<double>(compressive[c]) - r;
    }
}

template struct KernelLanes<MaximumStress>;

}  // namespace velmora::criteria

/*
 * Forms Hoffman's coefficients from the shared Tsai-Wu ones, with only F12 replaced, and builds
 * its lanes.
 */
#include "criteria/hoffman.hpp"

#include "criteria/kernel_lanes.hpp"

namespace velmora::criteria {

Hoffman::MaterialTerms Hoffman::coefficients(const model::Strengths& strength) {
    MaterialTerms f = shared_coefficients(strength);
    f.f12 = static_cast<float>(-0.5 * f.f11);
    return f;
}

template struct KernelLanes<Hoffman>;

}  // namespace velmora::criteria

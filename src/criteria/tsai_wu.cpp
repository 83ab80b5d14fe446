#include "criteria/tsai_wu.hpp"

#include "criteria/kernel_lanes.hpp"

#include <cmath>

namespace velmora::criteria {

TsaiWu::MaterialTerms TsaiWu::coefficients(const model::Strengths& strength) {
    const double xt = strength.sig11_plus;
    const double xc = strength.sig11_minus;
    const double yt = strength.sig22_plus;
    const double yc = strength.sig22_minus;
    const double s = strength.sig12;
    const float f1 = static_cast<float>(1.0 / xt - 1.0 / xc);
    const float f11 = static_cast<float>(1.0 / (xt * xc));
    const float f2 = static_cast<float>(1.0 / yt - 1.0 / yc);
    const float f22 = static_cast<float>(1.0 / (yt * yc));
    const float f66 = static_cast<float>((1.0 / s) * (1.0 / s));
    const float f12 = static_cast<float>(-0.5 * std::sqrt(static_cast<double>(f11) * static_cast<double>(f22)));
    return {f1, f11, f2, f22, f66, f12};
}

void TsaiWu::prepare(Terms& t, int side, int k, const MaterialTerms& f, const model::Triple& residual) {
    t.f1[k] = f.f1;
    t.f2[k] = f.f2;
    t.f11[k] = f.f11;
    t.f22[k] = f.f22;
    t.f66[k] = f.f66;
    t.twice_f12[k] = 2.0 * f.f12;
    const double r11 = residual[1];
    const double r22 = residual[2];
    const double r12 = residual[3];
    t.r11[side][k] = r11;
    t.r22[side][k] = r22;
    t.twice_f11_r11[side][k] = 2.0 * f.f11 * r11;
    t.twice_f22_r22[side][k] = 2.0 * f.f22 * r22;
    t.twice_f66_r12[side][k] = 2.0 * f.f66 * r12;
    t.c[side][k] = f.f1 * r11 + f.f2 * r22 + f.f11 * r11 * r11 + f.f22 * r22 * r22 + f.f66 * r12 * r12 +
                   2.0 * f.f12 * r11 * r22 - 1.0;
}

template struct KernelLanes<TsaiWu>;

}  // namespace velmora::criteria

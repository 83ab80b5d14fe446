#pragma once

#include "model/analysis_case.hpp"
#include "model/engineering_constants.hpp"
#include "model/stiffness.hpp"

namespace velmora::mechanics {

// The laminate's engineering constants from its stiffness quantities, with
// H the layup's total thickness:
//  - in-plane: Ex = 1/(H c11), Ey = 1/(H c22), Gxy = 1/(H c66),
//    nu_xy = -c12/c11, nu_yx = -c12/c22, where c is the in-plane block of
//    [abd] (curvature free) or the inverse of [A] (curvature restrained);
//  - flexural: Ex = 12/(H^3 c11), Ey = 12/(H^3 c22), Gxy = 12/(H^3 c66),
//    nu_xy = -c12/c11, nu_yx = -c12/c22, where c is the bending block of
//    [abd] (midplane strain free) or the inverse of [D] (midplane strain
//    restrained);
//  - expansion: [abd] times the thermal (moisture) resultants of a unit change.
// Worked in double from the stored values; each constant rounded once to float.
// A singular [A] or [D] gives non-finite moduli.
model::EngineeringConstants engineering_constants(const model::AnalysisCase& analysis,
                                                  const model::LaminateStiffness& stiffness);

}  // namespace velmora::mechanics

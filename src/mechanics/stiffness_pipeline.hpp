#pragma once

#include "model/analysis_case.hpp"
#include "model/error.hpp"
#include "model/stiffness.hpp"

namespace velmora::mechanics {

// A laminate whose [ABD] cannot be inverted, or whose stiffness quantities are
// not finite: no analysis can go on with it.
class SingularLaminate : public model::Error {
public:
    SingularLaminate()
        : model::Error(model::ErrorKind::singular_laminate,
                       "the laminate stiffness matrix [ABD] cannot be inverted; "
                       "check the moduli, Poisson ratios and ply thicknesses") {}
};

// The laminate's stiffness quantities, once per run: [Q] of each material,
// [QBAR] and expansion coefficients of each ply in laminate axes, the
// interface coordinates, [ABD] and [abd], and the thermal and moisture
// resultants. Throws SingularLaminate when [ABD] or [abd] are not finite (a
// zero or non-finite pivot from degenerate moduli, Poisson ratios or
// thicknesses), and model::UnanalysableCase when the temperature or moisture
// change or their resultants are not finite.
model::LaminateStiffness laminate_stiffness(const model::AnalysisCase& analysis);

}  // namespace velmora::mechanics

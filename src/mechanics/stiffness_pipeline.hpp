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
// resultants. Throws model::UnanalysableCase when the temperature or moisture
// change is not finite, when a material of the case cannot form a stiffness
// (first_material_fault, naming the material and the property), or when the
// resultants are not finite; SingularLaminate when [ABD] or [abd] are not
// finite nonetheless (moduli and thicknesses so large or so small that the
// single-precision sums overflow or vanish).
model::LaminateStiffness laminate_stiffness(const model::AnalysisCase& analysis);

// Multipliers of a ply's moduli E11, E22 and G12: a damaged ply keeps its
// material's other properties with these moduli scaled down.
struct ModulusFactors {
    float e11 = 1.0f;
    float e22 = 1.0f;
    float g12 = 1.0f;

    bool intact() const { return e11 == 1.0f && e22 == 1.0f && g12 == 1.0f; }
};
using PlyModulusFactors = model::OneBased<ModulusFactors, model::PLY_CAPACITY>;

// The stiffness quantities of the laminate with ply k's moduli multiplied by
// `factors[k]`, each stored as a `Real`. In single precision (as the program
// stores a laminate) each product is rounded to float, and a ply whose factors
// are all 1 has its material's [Q], so an undamaged laminate gives the values
// of laminate_stiffness to the bit; a degraded laminate of progressive failure
// is formed in double. The hygrothermal resultants follow the damaged plies'
// stiffness.
template <typename Real = float>
model::LaminateStiffnessOf<Real> laminate_stiffness(const model::AnalysisCase& analysis,
                                                    const PlyModulusFactors& factors);

}  // namespace velmora::mechanics

#pragma once

#include "model/analysis_case.hpp"

#include <optional>
#include <string>

namespace velmora::mechanics {

// A material no laminate can be built from: one of its properties makes the
// ply stiffness meaningless.
struct MaterialFault {
    enum class Property { e11, e22, nu12, g12, thickness };
    enum class Problem {
        not_positive,
        not_finite,
        too_large_for_the_moduli,  // NU12^2 is not below E11/E22
    };
    int material = 0;
    Property property = Property::e11;
    Problem problem = Problem::not_positive;

    friend bool operator==(const MaterialFault&, const MaterialFault&) = default;
};

// The first fault of material `number`, its properties taken in the order
// they are entered: E11, E22, NU12, G12, the ply thickness. The moduli and
// the thickness must be positive and finite, and NU12^2 < E11/E22 (otherwise
// the stiffness of the ply is not positive definite: 1 - NU12 NU21 <= 0).
// The expansion coefficients may take any finite value.
std::optional<MaterialFault> material_fault(const model::Material& material, int number);

// The first fault of the case's materials, 1 to material_count, each of which
// has its [Q] formed and reported.
std::optional<MaterialFault> first_material_fault(const model::AnalysisCase& analysis);

// The fault in words: "E22 of material 2 is not positive".
std::string describe(const MaterialFault& fault);

}  // namespace velmora::mechanics

/*
 * Checks a material's properties before any stiffness is formed from them. The properties are
 * tested in a fixed order and only the first fault is returned. describe turns a fault into a
 * sentence naming the material and the property. first_material_fault walks the materials in
 * number order through material_fault.
 */
#include "mechanics/material_check.hpp"

#include <cmath>

namespace velmora::mechanics {

namespace {

using Property = MaterialFault::Property;
using Problem = MaterialFault::Problem;

// A modulus or a thickness: positive and finite.
std::optional<Problem> magnitude_problem(float value) {
    // Finiteness is tested first, so NaN and infinity report not_finite rather than failing the
    // sign test below.
    if (!std::isfinite(value)) return Problem::not_finite;
    if (!(value > 0.0f)) return Problem::not_positive;
    return std::nullopt;
}

}  // namespace

std::optional<MaterialFault> material_fault(const model::Material& material, int number) {
    const auto fault = [number](Property property, Problem problem) {
        return MaterialFault{number, property, problem};
    };
    if (const auto problem = magnitude_problem(material.e11)) return fault(Property::e11, *problem);
    if (const auto problem = magnitude_problem(material.e22)) return fault(Property::e22, *problem);
    if (!std::isfinite(material.nu12)) return fault(Property::nu12, Problem::not_finite);
    const double nu12 = material.nu12;
    const double e11 = material.e11;
    const double e22 = material.e22;
    // E11 and E22 are already known to be positive and finite here, so the ratio is meaningful.
    // For example, E11 = 140 and E22 = 10 admit NU12 up to about 3.74, so 0.3 passes.
    if (!(nu12 * nu12 < e11 / e22)) return fault(Property::nu12, Problem::too_large_for_the_moduli);
    if (const auto problem = magnitude_problem(material.g12)) return fault(Property::g12, *problem);
    if (const auto problem = magnitude_problem(material.thickness)) return fault(Property::thickness, *problem);
    return std::nullopt;
}

std::optional<MaterialFault> first_material_fault(const model::AnalysisCase& analysis) {
    // The lowest-numbered faulty material is the one reported. Materials past material_count are
    // never read.
    for (int m = 1; m <= analysis.material_count; ++m)
        if (const auto fault = material_fault(analysis.materials[m], m)) return fault;
    return std::nullopt;
}

std::string describe(const MaterialFault& fault) {
    const std::string material = "material " + std::to_string(fault.material);
    std::string property;
    switch (fault.property) {
    case Property::e11: property = "E11 of " + material; break;
    case Property::e22: property = "E22 of " + material; break;
    case Property::nu12: property = "NU12 of " + material; break;
    case Property::g12: property = "G12 of " + material; break;
    case Property::thickness: property = "the ply thickness of " + material; break;
    }
    switch (fault.problem) {
    case Problem::not_positive: return property + " is not positive";
    case Problem::not_finite: return property + " is not finite";
    case Problem::too_large_for_the_moduli:
        return property + " is too large for its moduli (NU12^2 must be less than E11/E22)";
    }
    return property;  // not reached: every problem is handled above
}

}  // namespace velmora::mechanics

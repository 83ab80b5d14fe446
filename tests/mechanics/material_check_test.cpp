/*
 * Tests the material validation. material_fault checks one material's moduli, Poisson ratio and
 * ply thickness and gives the first fault found, or nothing. first_material_fault applies it to
 * the materials a case counts and names the first faulty one. describe turns a fault into a
 * sentence. Each test starts from the carbon_epoxy material, spoils some properties, and compares
 * the returned optional fault with the one expected, which pins down the order of the checks and
 * which values pass.
 */
#include "mechanics/material_check.hpp"

#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace velmora {
namespace {

using mechanics::describe;
using mechanics::first_material_fault;
using mechanics::material_fault;
using mechanics::MaterialFault;
using Property = MaterialFault::Property;
using Problem = MaterialFault::Problem;
using testing::carbon_epoxy;

// Float infinity: a modulus or thickness set to it must be reported as not_finite, not as
// not_positive.
constexpr float INF = std::numeric_limits<float>::infinity();

// Each property alone spoiled, the first fault in entry order when several
// are, and the bound of the Poisson ratio: NU12^2 < E11/E22, whatever its sign.
TEST(MaterialCheck, NamesThePropertyThatNoStiffnessCanBeFormedFrom) {
    // One table row: a name for SCOPED_TRACE, a spoil that edits the material in place, and the
    // expected fault, std::nullopt when the material must pass.
    struct Case {
        const char* name;
        std::function<void(model::Material&)> spoil;
        std::optional<MaterialFault> fault;
    };
    // Every expected fault carries material number 3, the same index passed to material_fault in
    // the loop, so the index must come back unchanged in the result.
    const auto fault = [](Property property, Problem problem) { return MaterialFault{3, property, problem}; };
    // The bound is strict: E11 = 4, E22 = 1 and NU12 = 2 give NU12^2 = 4, which is not less than
    // 4, so it is a fault, as is NU12 = 1 with equal moduli. Negative zero counts as not positive.
    // Zero expansion coefficients pass. NU12 is checked before G12, and with E11, E22, G12 and
    // thickness all zero, E11 is the one named.
    const Case cases[] = {
        {"sound", [](model::Material&) {}, std::nullopt},
        {"no expansion at all", [](model::Material& m) { m.alpha11 = m.alpha22 = m.beta11 = m.beta22 = 0.0f; },
         std::nullopt},
        {"negative Poisson ratio", [](model::Material& m) { m.nu12 = -0.28f; }, std::nullopt},
        // E11/E22 = 17.57...: 4.19 is just inside, 4.2 just outside.
        {"large Poisson ratio within the bound", [](model::Material& m) { m.nu12 = 4.19f; }, std::nullopt},
        {"Poisson ratio beyond the bound", [](model::Material& m) { m.nu12 = 4.2f; },
         fault(Property::nu12, Problem::too_large_for_the_moduli)},
        {"Poisson ratio of 5", [](model::Material& m) { m.nu12 = 5.0f; },
         fault(Property::nu12, Problem::too_large_for_the_moduli)},
        {"negative Poisson ratio beyond the bound", [](model::Material& m) { m.nu12 = -5.0f; },
         fault(Property::nu12, Problem::too_large_for_the_moduli)},
        {"Poisson ratio at the bound", [](model::Material& m) { m.e11 = 4.0f; m.e22 = 1.0f; m.nu12 = 2.0f; },
         fault(Property::nu12, Problem::too_large_for_the_moduli)},
        {"Poisson ratio of 1, equal moduli", [](model::Material& m) { m.e22 = m.e11; m.nu12 = 1.0f; },
         fault(Property::nu12, Problem::too_large_for_the_moduli)},
        {"zero E11", [](model::Material& m) { m.e11 = 0.0f; }, fault(Property::e11, Problem::not_positive)},
        {"negative zero E11", [](model::Material& m) { m.e11 = -0.0f; }, fault(Property::e11, Problem::not_positive)},
        {"negative E22", [](model::Material& m) { m.e22 = -10.3e9f; }, fault(Property::e22, Problem::not_positive)},
        {"infinite E22", [](model::Material& m) { m.e22 = INF; }, fault(Property::e22, Problem::not_finite)},
        {"Poisson ratio not a number", [](model::Material& m) { m.nu12 = std::nanf(""); },
         fault(Property::nu12, Problem::not_finite)},
        {"zero G12", [](model::Material& m) { m.g12 = 0.0f; }, fault(Property::g12, Problem::not_positive)},
        {"negative thickness", [](model::Material& m) { m.thickness = -0.125e-3f; },
         fault(Property::thickness, Problem::not_positive)},
        {"infinite thickness", [](model::Material& m) { m.thickness = INF; },
         fault(Property::thickness, Problem::not_finite)},
        {"zero moduli and thickness: E11 first", [](model::Material& m) { m.e11 = m.e22 = m.g12 = m.thickness = 0.0f; },
         fault(Property::e11, Problem::not_positive)},
        {"Poisson ratio before G12", [](model::Material& m) { m.nu12 = 9.0f; m.g12 = -1.0f; },
         fault(Property::nu12, Problem::too_large_for_the_moduli)},
        {"smallest and largest moduli", [](model::Material& m) { m.e11 = 3.4e38f; m.e22 = 1e-45f; m.g12 = 1e-45f; },
         std::nullopt},
    };
    // Each row spoils its own fresh copy of the material, so no change carries into the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::Material material = carbon_epoxy();
        c.spoil(material);
        EXPECT_EQ(material_fault(material, 3), c.fault);
    }
}

// Every material the case defines has its [Q] formed and reported, so each
// is checked, used by a ply or not; the table beyond the count is not.
TEST(MaterialCheck, TheFirstFaultyMaterialOfTheCaseIsNamed) {
    // Material 2 fails on thickness and material 3 on G12, while only material 1 sits in a ply;
    // the lower-numbered fault is the one expected.
    model::Material bad_thickness = carbon_epoxy();
    bad_thickness.thickness = 0.0f;
    model::Material bad_shear = carbon_epoxy();
    bad_shear.g12 = -1.0f;
    model::AnalysisCase analysis = testing::make_case({carbon_epoxy(), bad_thickness, bad_shear}, {}, {{1, 0.0f}});
    EXPECT_EQ(first_material_fault(analysis), (MaterialFault{2, Property::thickness, Problem::not_positive}));
    // With the count lowered to 1, material 2 reset to a default Material and material 3 still
    // spoiled both lie beyond the count, and no fault may be named.
    analysis.material_count = 1;
    analysis.materials[2] = model::Material{};
    EXPECT_EQ(first_material_fault(analysis), std::nullopt);
}

TEST(MaterialCheck, DescribesTheMaterialAndTheProperty) {
    struct Case {
        MaterialFault fault;
        const char* words;
    } cases[] = {
        {{1, Property::e11, Problem::not_positive}, "E11 of material 1 is not positive"},
        {{2, Property::e22, Problem::not_finite}, "E22 of material 2 is not finite"},
        {{5, Property::nu12, Problem::too_large_for_the_moduli},
         "NU12 of material 5 is too large for its moduli (NU12^2 must be less than E11/E22)"},
        {{3, Property::g12, Problem::not_positive}, "G12 of material 3 is not positive"},
        {{4, Property::thickness, Problem::not_positive}, "the ply thickness of material 4 is not positive"},
    };
    // Each wording must match exactly, including the bound stated for the NU12 fault and the
    // phrase "the ply thickness".
    for (const Case& c : cases) EXPECT_EQ(describe(c.fault), c.words);
}

}  // namespace
}  // namespace velmora

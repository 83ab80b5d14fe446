#pragma once

#include "model/criterion_parameters.hpp"
#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/vectors.hpp"

#include <span>

namespace velmora::model {

enum class AnalysisMode : int { unit_loads = 1, failure_envelope = 2 };

// A failure criterion, known by its number: its place in the one table of
// criteria, from 1 (criteria/criteria_table.hpp says what each is: its names,
// its failure modes, its parameters and its kernel). The three named here are
// the dialogue's.
struct FailureCriterion {
    int number = 1;

    static const FailureCriterion maximum_stress;
    static const FailureCriterion tsai_hill;
    static const FailureCriterion tsai_wu;

    friend constexpr bool operator==(const FailureCriterion&, const FailureCriterion&) = default;
};
inline constexpr FailureCriterion FailureCriterion::maximum_stress{1};
inline constexpr FailureCriterion FailureCriterion::tsai_hill{2};
inline constexpr FailureCriterion FailureCriterion::tsai_wu{3};

// The dialogue's menu of criteria: the criterion each number typed at its
// question chooses, from 1.
inline constexpr FailureCriterion DIALOGUE_CRITERIA[] = {FailureCriterion::maximum_stress,
                                                         FailureCriterion::tsai_hill, FailureCriterion::tsai_wu};

// Elastic, hygrothermal and thickness data of one material; every ply of the
// material has its thickness.
struct Material {
    float e11 = 0.0f;
    float e22 = 0.0f;
    float nu12 = 0.0f;
    float g12 = 0.0f;
    float alpha11 = 0.0f;
    float alpha22 = 0.0f;
    float beta11 = 0.0f;
    float beta22 = 0.0f;
    float thickness = 0.0f;

    friend bool operator==(const Material&, const Material&) = default;
};

// The five strengths of one material, all positive magnitudes.
struct Strengths {
    float sig11_plus = 0.0f;
    float sig11_minus = 0.0f;
    float sig22_plus = 0.0f;
    float sig22_minus = 0.0f;
    float sig12 = 0.0f;

    friend bool operator==(const Strengths&, const Strengths&) = default;
};

using MaterialTable = OneBased<Material, MATERIAL_CAPACITY>;
using StrengthTable = OneBased<Strengths, MATERIAL_CAPACITY>;
using ParameterTable = OneBased<CriterionParameters, MATERIAL_CAPACITY>;

// What the criteria read of the materials, each table indexed by material
// number: moduli, strengths and the criteria's own parameters.
struct MaterialTables {
    const MaterialTable& elastic;
    const StrengthTable& strengths;
    const ParameterTable& parameters;
};

struct Ply {
    int material = 0;
    float angle_degrees = 0.0f;
    float angle_radians = 0.0f;

    friend bool operator==(const Ply&, const Ply&) = default;
};

// The stacking sequence, ply 1 first (at the bottom face, z = -H/2). A
// symmetric laminate is held whole, its mirrored half included.
struct Layup {
    char symmetric_answer = '\0';  // as typed or stored: Y or y for a symmetric laminate
    int ply_count = 0;
    OneBased<Ply, PLY_CAPACITY> plies;
    float total_thickness = 0.0f;

    bool symmetric() const { return symmetric_answer == 'Y' || symmetric_answer == 'y'; }
    // Plies 1 to ply_count, the bottom ply first.
    std::span<const Ply> used_plies() const { return plies.first(ply_count); }
};

// Temperatures and moisture; the changes are formed once, where they are entered.
struct Environment {
    float stress_free_temperature = 0.0f;
    float service_temperature = 0.0f;
    float delta_temperature = 0.0f;
    float delta_moisture = 0.0f;
};

// The change in temperature from the stress-free state to service, rounded once.
inline float temperature_change(float stress_free_temperature, float service_temperature) {
    return static_cast<float>(static_cast<double>(service_temperature) - static_cast<double>(stress_free_temperature));
}

// The two resultants (positions 1 to 6 in LoadVector order) spanning an envelope.
struct ResultantPair {
    int first = 0;
    int second = 0;
};

// Everything a run is asked: the analysis, the materials and their
// strengths, the laminate, the loading and the environment.
struct AnalysisCase {
    AnalysisMode mode = AnalysisMode::unit_loads;
    FailureCriterion criterion = FailureCriterion::maximum_stress;
    int material_count = 0;
    MaterialTable materials;
    StrengthTable strengths;
    ParameterTable criterion_parameters;  // none in the dialogue: every criterion takes its defaults
    Layup layup;
    LoadVector unit_loads;     // mode 1; all zero in mode 2
    ResultantPair envelope;    // mode 2
    Environment environment;

    const Material& material_of_ply(int ply) const { return materials[layup.plies[ply].material]; }
    MaterialTables material_tables() const { return {materials, strengths, criterion_parameters}; }
};

// The total thickness of the layup: its plies' thicknesses added in ply
// order, each partial sum rounded to single precision.
inline float laminate_thickness(const AnalysisCase& analysis) {
    float total = 0.0f;
    for (int p = 1; p <= analysis.layup.ply_count; ++p)
        total = static_cast<float>(static_cast<double>(total) +
                                   static_cast<double>(analysis.material_of_ply(p).thickness));
    return total;
}

}  // namespace velmora::model

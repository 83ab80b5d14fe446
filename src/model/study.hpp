#pragma once

#include "model/analysis_case.hpp"
#include "model/limits.hpp"
#include "model/progressive_results.hpp"
#include "model/vectors.hpp"

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velmora::model {

// A study: laminates checked against many load cases, as a case file gives
// it. Names are the user's; everything is kept in the order it was written.

// The ultimate factor (factor of safety) on limit loads when the case file
// names none.
inline constexpr float DEFAULT_ULTIMATE_FACTOR = 1.5f;

// A material with its strengths and the criteria's parameters it gives,
// under its name.
// A material value that the data leave out (published lamina data often give
// no expansions or ply thickness).
inline constexpr float NOT_GIVEN = std::numeric_limits<float>::quiet_NaN();

struct NamedMaterial {
    std::string name;
    Material material;
    Strengths strengths;
    CriterionParameters parameters;
};

// The criteria a study analyses when it names none, the default set:
// maximum stress, Tsai-Hill and Tsai-Wu.
inline constexpr FailureCriterion DEFAULT_CRITERIA[] = {FailureCriterion::maximum_stress, FailureCriterion::tsai_hill,
                                                        FailureCriterion::tsai_wu};

// One ply of a study laminate: the index of its material in Study::materials
// (from 0) and its fiber angle.
struct StudyPly {
    int material = 0;
    float angle_degrees = 0.0f;

    friend bool operator==(const StudyPly&, const StudyPly&) = default;
};

struct StudyLaminate {
    std::string name;
    std::string notation;  // the layup as written; empty for an explicit list of plies
    bool symmetric = false;  // written with "s"
    std::vector<StudyPly> plies;  // the bottom ply first
    std::optional<float> ply_thickness;  // every ply's, in place of its material's
};

// A load case: absolute resultants (Nxx ... Mxy) at limit load, and the
// ultimate factor that applies to them.
struct LoadCase {
    std::string name;
    LoadVector loads;
    float ultimate_factor = DEFAULT_ULTIMATE_FACTOR;
    bool progressive = false;  // followed to the last ply as well
};

// The first-ply and last-ply failure envelopes of each laminate in the plane
// of two resultants, by one criterion: `directions` load directions evenly
// round the plane, the first and the last one both along the first
// resultant's positive half-axis.
inline constexpr int DEFAULT_ENVELOPE_DIRECTIONS = 361;
// At most a direction every tenth of a degree: each is a whole sequence to
// the last ply, so the directions bound the run's length (on a laminate of
// 400 plies of different angles, tens of minutes of processor time).
inline constexpr int MIN_ENVELOPE_DIRECTIONS = 5;
inline constexpr int MAX_ENVELOPE_DIRECTIONS = 3601;
struct LastPlyEnvelopeRequest {
    ResultantPair resultants;
    FailureCriterion criterion = FailureCriterion::tsai_wu;
    int directions = DEFAULT_ENVELOPE_DIRECTIONS;
};

// Which results a run of a case file writes: every load case under every
// criterion, or only each laminate's governing rows (each criterion's
// governing load case, and its case of the lowest last-ply margin).
enum class ResultRows { all, governing };

// The first-ply envelope of each laminate by every criterion of the study in
// the plane of two resultants, found as the dialogue's mode 2 finds one.
struct FirstPlyEnvelopeRequest {
    ResultantPair resultants;
};

struct Study {
    std::vector<NamedMaterial> materials;
    std::vector<StudyLaminate> laminates;
    Environment environment;
    // In the order of their numbers, each once.
    std::vector<FailureCriterion> criteria{std::begin(DEFAULT_CRITERIA), std::end(DEFAULT_CRITERIA)};
    float ultimate_factor = DEFAULT_ULTIMATE_FACTOR;  // for load cases that name none
    std::vector<LoadCase> load_cases;
    std::string load_case_file;  // the table the load cases were read from, if any
    ProgressiveSettings progressive;  // how load cases followed to the last ply degrade their plies
    std::optional<LastPlyEnvelopeRequest> last_ply_envelope;
    ResultRows results = ResultRows::all;
    bool json_document = true;  // NAME.results.json beside NAME.results.csv
    std::optional<FirstPlyEnvelopeRequest> first_ply_envelope;
};

// A material as one laminate's analysis takes it: the laminate's ply
// thickness in place of the material's, and a value the material leaves out
// (NOT_GIVEN) as no contribution. The reader of a study refuses a laminate
// whose analysis needs a value that is not given, so a value left out here
// belongs to a change of temperature or moisture that is zero, or to a
// material the laminate does not use.
inline Material with_values_taken(Material material, std::optional<float> ply_thickness) {
    if (ply_thickness) material.thickness = *ply_thickness;
    for (float* value : {&material.alpha11, &material.alpha22, &material.beta11, &material.beta22})
        if (std::isnan(*value)) *value = 0.0f;
    if (std::isnan(material.thickness)) material.thickness = 1.0f;
    return material;
}

// One laminate of a study as an analysis case: every material of the study
// (numbered from 1 in the order written), the laminate's plies with their
// angles in radians and total thickness formed as the dialogue forms them,
// and the study's environment. The mode, criterion and loads are left to the
// analysis.
inline AnalysisCase analysis_case_of(const Study& study, const StudyLaminate& laminate) {
    AnalysisCase analysis{};
    analysis.material_count = static_cast<int>(study.materials.size());
    for (int m = 1; m <= analysis.material_count; ++m) {
        const NamedMaterial& named = study.materials[static_cast<std::size_t>(m - 1)];
        analysis.materials[m] = with_values_taken(named.material, laminate.ply_thickness);
        analysis.strengths[m] = named.strengths;
        analysis.criterion_parameters[m] = named.parameters;
    }
    analysis.layup.symmetric_answer = laminate.symmetric ? 'Y' : 'N';
    analysis.layup.ply_count = static_cast<int>(laminate.plies.size());
    for (int k = 1; k <= analysis.layup.ply_count; ++k) {
        const StudyPly& ply = laminate.plies[static_cast<std::size_t>(k - 1)];
        analysis.layup.plies[k] = {ply.material + 1, ply.angle_degrees, degrees_to_radians(ply.angle_degrees)};
    }
    analysis.layup.total_thickness = laminate_thickness(analysis);
    analysis.environment = study.environment;
    return analysis;
}

}  // namespace velmora::model

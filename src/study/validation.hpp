#pragma once

#include "model/analysis_case.hpp"
#include "model/study.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::study {

// The bounds of one study. Every laminate's summary is kept until the run
// writes it, and each laminate's stiffness and case take about 36 kB: within
// these bounds a run stays well under a gigabyte. Bigger studies are split
// over runs.
inline constexpr std::size_t MAX_LAMINATES = 10'000;
// The most load cases a study holds.
inline constexpr std::size_t MAX_LOAD_CASES = 1'000'000;
// Results: laminates x load cases x criteria.
inline constexpr std::size_t MAX_RESULTS = 3'000'000;
// Plies followed to the last ply: over the laminates, plies x load cases
// followed x criteria (a sequence keeps up to two events a ply).
inline constexpr std::size_t MAX_PROGRESSIVE_PLIES = 1'000'000;

// An ultimate factor (factor of safety on limit loads), wherever it is given,
// lies in this range: one outside it is a slip (of units, or of a digit), and
// the margin of safety, reserve factor / ultimate factor - 1, then stays
// within single precision for any reserve factor up to 3.4e35.
inline constexpr float MIN_ULTIMATE_FACTOR = 1e-3f;
inline constexpr float MAX_ULTIMATE_FACTOR = 1e3f;
inline constexpr std::string_view ULTIMATE_FACTOR_RANGE = "from 0.001 to 1000";
bool ultimate_factor_in_range(float factor);

// Ply angles lie from -MAX_ANGLE_DEGREES to MAX_ANGLE_DEGREES: a turn either
// way, which any stacking sequence needs.
inline constexpr float MAX_ANGLE_DEGREES = 360.0f;
inline constexpr std::string_view ANGLE_RANGE = "an angle lies between -360 and 360 degrees";

// What is wrong with a study, and where: `key` names the value the way a
// case file writes it ("materials.T300.E1", "load_cases[3].Nxx",
// "laminates.skin.plies[2]"); empty for the study as a whole.
struct Problem {
    std::string key;
    std::string what;

    friend bool operator==(const Problem&, const Problem&) = default;
};

// "KEY: WHAT", or WHAT alone for the study as a whole.
std::string describe(const Problem& problem);

// Every problem of a study, whether it was read from a case file or built in
// code, in the order a case file writes its parts: the materials (moduli,
// strengths, expansion coefficients, the criteria's parameters), the
// laminates (plies, their materials and angles), the environment, the
// criteria and their settings, the envelopes, the load cases (names, loads,
// ultimate factors, each name once), the size of the run, and finally
// whether every criterion can judge every laminate's materials. Empty when
// the study can be analysed.
std::vector<Problem> validate(const model::Study& study);

// The parts of validate(), for a reader that checks each part where it reads
// it. Keys are relative to the part: "E1", "Nxx", "name".

// A material's properties, strengths and the criteria's parameters it gives.
std::vector<Problem> material_problems(const model::NamedMaterial& material);

// A value a laminate's analysis needs that its material does not give
// (model::NOT_GIVEN): the ply thickness, unless the laminate gives its own;
// the expansions where the temperature changes; the swelling coefficients
// where the moisture does. A value left out is never taken as zero.
struct MissingValue {
    std::string_view key;   // the material's key
    std::string_view need;  // what needs it, to follow "which"
};
std::optional<MissingValue> missing_value(const model::Material& material, const model::StudyLaminate& laminate,
                                          const model::Environment& environment);

// A load case's name, loads and ultimate factor.
std::vector<Problem> load_case_problems(const model::LoadCase& load_case);

// The degradation of failed plies.
std::optional<Problem> degradation_problem(float degradation);

// The size of the run: more results or plies followed to the last ply than
// one run computes. Keys are empty.
std::vector<Problem> size_problems(const model::Study& study);

// Why a criterion of the study (a criterion of its list, or the last-ply
// envelope's) cannot judge the materials of one laminate, as its row's check
// words it; nothing when all can. The check every route shares: Tsai-Wu's
// strengths must fit its single-precision coefficients, among others.
std::optional<std::string> criterion_problem(const model::Study& study, const model::AnalysisCase& laminate);

}  // namespace velmora::study

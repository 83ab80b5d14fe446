#pragma once

#include "model/analysis_case.hpp"
#include "model/vectors.hpp"

#include <string>
#include <vector>

namespace velmora::model {

// A study: laminates checked against many load cases, as a case file gives
// it. Names are the user's; everything is kept in the order it was written.

// The ultimate factor (factor of safety) on limit loads when the case file
// names none.
inline constexpr float DEFAULT_ULTIMATE_FACTOR = 1.5f;

// A material with its strengths, under its name.
struct NamedMaterial {
    std::string name;
    Material material;
    Strengths strengths;
};

// One ply of a study laminate: the index of its material in Study::materials
// (from 0) and its fibre angle.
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
};

// A load case: absolute resultants (Nxx ... Mxy) at limit load, and the
// ultimate factor that applies to them.
struct LoadCase {
    std::string name;
    LoadVector loads;
    float ultimate_factor = DEFAULT_ULTIMATE_FACTOR;
};

struct Study {
    std::vector<NamedMaterial> materials;
    std::vector<StudyLaminate> laminates;
    Environment environment;
    std::vector<FailureCriterion> criteria;  // in the order of their numbers, each once
    float ultimate_factor = DEFAULT_ULTIMATE_FACTOR;  // for load cases that name none
    std::vector<LoadCase> load_cases;
};

}  // namespace velmora::model

#pragma once

#include "app/one_based.hpp"

#include <string_view>

namespace velmora {

// Capacities of the case's arrays and the special values of a criterion run.
inline constexpr int MAX_MATERIALS = 5;
inline constexpr int MAX_PLIES = 60;
inline constexpr int MAX_INTERFACES = MAX_PLIES + 1;
// Ply code meaning: the temperature and moisture change alone already fail a
// ply, before any external load.
inline constexpr int RESIDUAL_FAILURE_PLY = 1111;
// Load factor every criterion run starts from; it stays when no face gives one.
inline constexpr float NO_FAILURE_FACTOR = 1.0e20f;

enum class AnalysisMode : int { none = 0, unit_loads = 1, failure_envelope = 2 };
enum class FailureCriterion : int { none = 0, maximum_stress = 1, tsai_hill = 2, tsai_wu = 3 };
enum class FailureMode : int { none = 0, fiber = 1, matrix = 2, shear = 3 };

// Names of the six resultants in LoadVector order; a resultant is chosen by
// its position 1 to 6.
inline constexpr OneBased<std::string_view, 6> RESULTANT_NAMES{{"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"}};

// Nxx, Nyy, Nxy, Mxx, Myy, Mxy.
using LoadVector = OneBased<float, 6>;
// EPSxx, EPSyy, GAMxy, kxx, kyy, kxy.
using StrainVector = OneBased<float, 6>;
// (xx, yy, xy) in laminate axes or (11, 22, 12) in ply axes.
using Triple = OneBased<float, 3>;
// Indexed [row][column].
using Matrix3 = OneBased<Triple, 3>;
// [ABD] rows in LoadVector order, columns in StrainVector order; [abd] the reverse.
using Matrix6 = OneBased<OneBased<float, 6>, 6>;

using PerMaterial = OneBased<float, MAX_MATERIALS>;
using PerPly = OneBased<float, MAX_PLIES>;
using PerInterface = OneBased<float, MAX_INTERFACES>;
// Stress triples at both faces of each ply, indexed [ply][face][component];
// face 1 lies at z_coord[ply], face 2 at z_coord[ply + 1].
using FaceStresses = OneBased<OneBased<Triple, 2>, MAX_PLIES>;

// Elastic, hygrothermal and thickness data, one array per property so that
// each property can be handed on its own to the stiffness operations.
struct MaterialProperties {
    PerMaterial e11;
    PerMaterial e22;
    PerMaterial nu12;
    PerMaterial g12;
    PerMaterial alp11;
    PerMaterial alp22;
    PerMaterial beta11;
    PerMaterial beta22;
    PerMaterial thickness;
};

// The five strengths of one material, all positive magnitudes.
struct FailureStrengths {
    float sig11_plus = 0.0f;
    float sig11_minus = 0.0f;
    float sig22_plus = 0.0f;
    float sig22_minus = 0.0f;
    float sig12 = 0.0f;
};
using StrengthTable = OneBased<FailureStrengths, MAX_MATERIALS>;

// Stacking sequence, ply 1 first (at the bottom face, z = -H/2).
struct Ply {
    OneBased<int, MAX_PLIES> material;
    PerPly angle_degrees;
    PerPly angle_radians;
};

// Everything the program knows about the one analysis of a run. Created all
// zero; the dialogue fills the inputs, the stiffness pipeline the laminate
// properties, and every response and criterion run the latest results.
struct AnalysisCase {
    AnalysisMode mode = AnalysisMode::none;
    FailureCriterion criterion = FailureCriterion::none;
    int material_count = 0;
    MaterialProperties materials;
    StrengthTable strengths;
    int ply_count = 0;
    Ply plies;
    char symmetric_answer = '\0';
    float total_thickness = 0.0f;
    float stress_free_temperature = 0.0f;
    float service_temperature = 0.0f;
    float delta_temperature = 0.0f;
    float delta_moisture = 0.0f;
    LoadVector unit_loads;
    int envelope_first = 0;
    int envelope_second = 0;

    OneBased<Matrix3, MAX_MATERIALS> q_matrix;
    OneBased<Matrix3, MAX_PLIES> qbar_matrix;
    OneBased<Triple, MAX_PLIES> alpha_xy;
    OneBased<Triple, MAX_PLIES> beta_xy;
    PerInterface z_coord;
    Matrix6 abd_matrix;
    Matrix6 abd_inverse;
    LoadVector thermal_resultants;
    LoadVector moisture_resultants;

    StrainVector midplane_strains;
    OneBased<Triple, MAX_INTERFACES> interface_strains;
    FaceStresses ply_stresses_xy;
    FaceStresses ply_stresses_12;
    FaceStresses residual_stresses_12;

    float load_factor = 0.0f;
    int failed_ply = 0;
    FailureMode failure_mode = FailureMode::none;
    LoadVector failure_loads;
};

}  // namespace velmora

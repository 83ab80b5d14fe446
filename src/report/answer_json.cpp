/*
 * Builds the answer document of a first-ply failure run as a tree of objects and arrays, then
 * hands it to write_document. answer_document fills its top-level keys in a fixed order: the
 * program's identity, the inputs echoed back, the laminate matrices and engineering constants, the
 * residual stresses on every ply face, one entry per criterion result keyed by the criterion's
 * key, and the state at failure. The model arrays are one-based (materials and plies from 1, faces
 * 1 and 2, components 1 to 3 or 1 to 6), while the key tables here are zero-based, so the helpers
 * shift indices by one. A result that does not exist is written as null rather than left out.
 */
#include "report/answer_json.hpp"

#include "criteria/criteria_table.hpp"
#include "model/version.hpp"

#include <string>

namespace velmora::report {

namespace {

using Document = ResultDocument;

// Names of the six resultants in the order of a one-based load vector: index 1 is Nxx and index 6
// is Mxy; the midplane keys below follow the same order for strains and curvatures.
constexpr const char* LOAD_KEYS[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
constexpr const char* MIDPLANE_KEYS[] = {"eps_xx", "eps_yy", "gamma_xy", "kappa_xx", "kappa_yy", "kappa_xy"};
// Triples for one ply face, in component order 1 to 3: strains and stresses in the laminate x-y
// axes and in the ply's 1-2 axes.
constexpr const char* STRAIN_XY_KEYS[] = {"eps_xx", "eps_yy", "gamma_xy"};
constexpr const char* STRAIN_12_KEYS[] = {"eps11", "eps22", "gamma12"};
constexpr const char* STRESS_XY_KEYS[] = {"sigma_xx", "sigma_yy", "tau_xy"};
constexpr const char* STRESS_12_KEYS[] = {"sigma11", "sigma22", "tau12"};

std::string criterion_key(model::FailureCriterion criterion) {
    return std::string(criteria::row_of(criterion).key);
}

// Face 1 is the lower face and any other value is the upper one, which matches the use of z[k] for
// face 1 and z[k + 1] for face 2 elsewhere in this file.
const char* face_name(int face) { return face == 1 ? "lower" : "upper"; }

// The mode's key, or null for none.
Document mode_key(const criteria::CriterionRow& row, model::FailureMode mode) {
    // A null name means the criterion has no name for this mode, and the document then holds null
    // in place of a key.
    const criteria::ModeName* name = criteria::mode_name(row, mode);
    if (name == nullptr) return nullptr;
    return std::string(name->key);
}

// The values of a vector of `count` components under their names.
template <typename Vector, std::size_t Count>
Document named(const Vector& values, const char* const (&keys)[Count]) {
    Document object = Document::object();
    // The keys are zero-based and the vectors one-based, hence i + 1: named(unit_loads, LOAD_KEYS)
    // puts unit_loads[1] under Nxx and unit_loads[6] under Mxy.
    for (std::size_t i = 0; i < Count; ++i) object[keys[i]] = values[static_cast<int>(i) + 1];
    return object;
}

// Rows `first` to `first` + size - 1 of columns `column` onwards of a matrix.
template <typename Matrix>
Document rows(const Matrix& matrix, int first_row, int first_column, int size) {
    // The indices are one-based: rows(abd, 1, 4, 3) gives rows 1 to 3 of columns 4 to 6, which is
    // the B block of a 6 by 6 matrix.
    Document result = Document::array();
    for (int i = first_row; i < first_row + size; ++i) {
        Document row = Document::array();
        for (int j = first_column; j < first_column + size; ++j) row.push_back(matrix[i][j]);
        result.push_back(std::move(row));
    }
    return result;
}

Document a_ply_face(int ply, int face) {
    Document entry = Document::object();
    entry["ply"] = ply;
    entry["face"] = face_name(face);
    return entry;
}

Document inputs(const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness) {
    Document materials = Document::array();
    // Materials run from 1 to material_count, and each entry carries its own number.
    for (int m = 1; m <= analysis.material_count; ++m) {
        const model::Material& p = analysis.materials[m];
        materials.push_back({{"material", m},      {"E11", p.e11},         {"E22", p.e22},
                             {"nu12", p.nu12},     {"G12", p.g12},         {"alpha11", p.alpha11},
                             {"alpha22", p.alpha22}, {"beta11", p.beta11}, {"beta22", p.beta22},
                             {"ply_thickness", p.thickness}});
    }
    Document strengths = Document::array();
    for (int m = 1; m <= analysis.material_count; ++m) {
        const model::Strengths& s = analysis.strengths[m];
        strengths.push_back({{"material", m},
                             {"sigma11_tension", s.sig11_plus},
                             {"sigma11_compression", s.sig11_minus},
                             {"sigma22_tension", s.sig22_plus},
                             {"sigma22_compression", s.sig22_minus},
                             {"tau12", s.sig12}});
    }
    const model::Layup& layup = analysis.layup;
    Document plies = Document::array();
    // A ply's thickness is the thickness of its material. z has one more entry than there are
    // plies, because ply k spans z[k] to z[k + 1].
    for (int k = 1; k <= layup.ply_count; ++k) {
        const model::Ply& ply = layup.plies[k];
        plies.push_back({{"ply", k},
                         {"material", ply.material},
                         {"angle_degrees", ply.angle_degrees},
                         {"thickness", analysis.material_of_ply(k).thickness},
                         {"z_lower", stiffness.z[k]},
                         {"z_upper", stiffness.z[k + 1]}});
    }
    const model::Environment& environment = analysis.environment;
    Document result = Document::object();
    result["materials"] = std::move(materials);
    result["strengths"] = std::move(strengths);
    result["laminate"] = {{"symmetric", layup.symmetric()},
                          {"ply_count", layup.ply_count},
                          {"total_thickness", layup.total_thickness},
                          {"plies", std::move(plies)}};
    result["environment"] = {{"stress_free_temperature", environment.stress_free_temperature},
                             {"service_temperature", environment.service_temperature},
                             {"temperature_change", environment.delta_temperature},
                             {"moisture_change", environment.delta_moisture}};
    result["unit_loads"] = named(analysis.unit_loads, LOAD_KEYS);
    // Only the key of the run's chosen criterion goes here; the results of all criteria go under
    // criteria.
    result["criterion"] = criterion_key(analysis.criterion);
    return result;
}

Document moduli(const model::LaminateModuli& m) {
    return {{"Ex", m.ex}, {"Ey", m.ey}, {"Gxy", m.gxy}, {"nu_xy", m.nu_xy}, {"nu_yx", m.nu_yx}};
}

Document laminate(const model::LaminateStiffness& stiffness, const model::EngineeringConstants& constants) {
    Document result = Document::object();
    // These are three 3 by 3 blocks of the one-based 6 by 6 ABD matrix. A is rows and columns 1 to
    // 3, B is rows 1 to 3 with columns 4 to 6, and D is rows and columns 4 to 6; the lower-left
    // block is not written.
    result["A"] = rows(stiffness.abd, 1, 1, 3);
    result["B"] = rows(stiffness.abd, 1, 4, 3);
    result["D"] = rows(stiffness.abd, 4, 4, 3);
    // The inverse is written whole, as six rows of six.
    result["abd_inverse"] = rows(stiffness.abd_inverse, 1, 1, 6);
    result["thermal_resultants"] = named(stiffness.thermal_resultants, LOAD_KEYS);
    result["moisture_resultants"] = named(stiffness.moisture_resultants, LOAD_KEYS);
    Document engineering = Document::object();
    engineering["in_plane"] = {{"curvature_free", moduli(constants.in_plane_curvature_free)},
                               {"curvature_restrained", moduli(constants.in_plane_curvature_restrained)}};
    engineering["flexural"] = {{"midplane_strain_free", moduli(constants.flexural_midplane_strain_free)},
                               {"midplane_strain_restrained", moduli(constants.flexural_midplane_strain_restrained)}};
    engineering["thermal_expansion"] = named(constants.thermal_expansion, MIDPLANE_KEYS);
    engineering["moisture_expansion"] = named(constants.moisture_expansion, MIDPLANE_KEYS);
    result["engineering_constants"] = std::move(engineering);
    return result;
}

// The faces of every ply with z and one or more named triples each.
Document residual_stresses(const model::LaminateStiffness& stiffness, int ply_count,
                           const model::FaceStresses& stresses) {
    Document faces = Document::array();
    for (int k = 1; k <= ply_count; ++k) {
        for (int face = 1; face <= 2; ++face) {
            Document entry = a_ply_face(k, face);
            // Face 1 sits at z[k] and face 2 at z[k + 1], hence k + face - 1: for ply 2, face 2
            // reads z[3].
            entry["z"] = stiffness.z[k + face - 1];
            for (int i = 1; i <= 3; ++i) entry[STRESS_12_KEYS[i - 1]] = stresses[k][face][i];
            faces.push_back(std::move(entry));
        }
    }
    return faces;
}

Document face_entry(const criteria::CriterionRow& row, int ply, int face, const model::FaceResult& result,
                    bool residual_failure) {
    Document entry = a_ply_face(ply, face);
    entry["factor"] = result.factor;  // written as null when infinite
    // Only criteria that name modes get a mode key; for the others the entry has no mode key at
    // all, not even a null one.
    if (!row.modes.empty()) entry["mode"] = mode_key(row, result.mode);
    entry["residual_failure"] = residual_failure;
    return entry;
}

Document criterion(const model::CriterionAtUnitLoads& entry) {
    const criteria::CriterionRow& row = criteria::row_of(entry.criterion);
    const bool with_mode = !row.modes.empty();
    const model::CriterionResult& run = entry.run;
    Document result = Document::object();
    // Every outcome sets the same four keys, with null where there is no value. A residual failure
    // keeps the ply and face that fail but has no load factor or loads, while no failure nulls the
    // first failure as well.
    switch (run.outcome) {
    case model::CriterionResult::Outcome::ply_fails:
        result["outcome"] = "ply_fails";
        result["load_factor"] = run.factor;
        result["failure_loads"] = named(entry.failure_loads, LOAD_KEYS);
        result["first_failure"] = a_ply_face(run.ply, run.face);
        break;
    case model::CriterionResult::Outcome::residual_failure:
        result["outcome"] = "residual_failure";
        result["load_factor"] = nullptr;
        result["failure_loads"] = nullptr;
        result["first_failure"] = a_ply_face(run.ply, run.face);
        break;
    case model::CriterionResult::Outcome::no_failure:
        result["outcome"] = "no_failure";
        result["load_factor"] = nullptr;
        result["failure_loads"] = nullptr;
        result["first_failure"] = nullptr;
        break;
    }
    // The mode is added only after the switch has made first_failure an object, and only when a
    // ply fails under load.
    if (with_mode && run.outcome == model::CriterionResult::Outcome::ply_fails)
        result["first_failure"]["mode"] = mode_key(row, run.mode);

    result["failing_faces_tolerance"] = static_cast<float>(model::FAILING_FACE_TOLERANCE);
    Document failing = Document::array();
    for (int i = 1; i <= entry.failing.count; ++i) {
        const model::FailingFace& f = entry.failing.faces[i];
        // Every failing face takes the list's single residual_failure flag, whereas face_factors
        // below marks each face by its own kind.
        failing.push_back(face_entry(row, f.ply, f.face, f.result, entry.failing.residual_failure));
    }
    result["failing_faces"] = std::move(failing);
    Document faces = Document::array();
    for (int k = 1; k <= entry.faces.ply_count; ++k) {
        for (int face = 1; face <= 2; ++face) {
            const model::FaceResult& f = entry.faces.faces[k][face];
            // The faces of every ply, lower then upper, so this array has two entries per ply: 8
            // for a 4-ply laminate.
            faces.push_back(face_entry(row, k, face, f, f.kind == model::FaceKind::residual));
        }
    }
    result["face_factors"] = std::move(faces);
    return result;
}

Document at_failure(const AnswerContents& contents) {
    const model::FirstPlyResult& first_ply = contents.first_ply;
    // After a residual failure there are no failure loads, so the whole at_failure section is
    // null.
    if (first_ply.residual_failure()) return nullptr;
    const model::LaminateResponse& response = first_ply.at_failure;
    const model::PlyStrains& strains = contents.strains_at_failure;
    Document plies = Document::array();
    for (int k = 1; k <= contents.analysis.layup.ply_count; ++k) {
        for (int face = 1; face <= 2; ++face) {
            Document entry = a_ply_face(k, face);
            entry["z"] = contents.stiffness.z[k + face - 1];
            entry["strains_xy"] = named(strains.xy[k][face], STRAIN_XY_KEYS);
            entry["strains_12"] = named(strains.in_ply_axes[k][face], STRAIN_12_KEYS);
            entry["stresses_xy"] = named(response.stresses_xy[k][face], STRESS_XY_KEYS);
            entry["stresses_12"] = named(response.stresses_12[k][face], STRESS_12_KEYS);
            plies.push_back(std::move(entry));
        }
    }
    Document result = Document::object();
    // The strains and stresses below belong to the chosen criterion's failure, so its key is
    // recorded with them.
    result["criterion"] = criterion_key(contents.analysis.criterion);
    result["load_factor"] = first_ply.at_unit_loads.factor;
    result["loads"] = named(first_ply.failure_loads, LOAD_KEYS);
    result["midplane_strains"] = named(response.midplane_strains, MIDPLANE_KEYS);
    result["plies"] = std::move(plies);
    return result;
}

}  // namespace

ResultDocument answer_document(const AnswerContents& contents) {
    Document document = Document::object();
    document["program"] = "VELMORA";
    document["version"] = std::string(model::PROGRAM_VERSION);
    document["analysis"] = "first_ply_failure_under_unit_loads";
    document["input"] = inputs(contents.analysis, contents.stiffness);
    document["laminate"] = laminate(contents.stiffness, contents.constants);
    document["residual_stresses"] =
        residual_stresses(contents.stiffness, contents.analysis.layup.ply_count, contents.first_ply.residual.stresses_12);
    Document by_criterion = Document::object();
    // One entry per criterion result, named by the key of that entry's criterion.
    for (const model::CriterionAtUnitLoads& entry : contents.criteria)
        by_criterion[criterion_key(entry.criterion)] = criterion(entry);
    document["criteria"] = std::move(by_criterion);
    document["at_failure"] = at_failure(contents);
    return document;
}

void write_answer_json(std::ostream& out, const AnswerContents& contents) {
    write_document(out, answer_document(contents));
}

}  // namespace velmora::report

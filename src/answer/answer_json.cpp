/*
 * Writes the structured answer of a first-ply failure run by walking an AnswerContents through one
 * JsonWriter in a fixed order: the inputs, the laminate's stiffness members, the residual
 * stresses, one object per criterion, and the state at the chosen criterion's failure loads. Each
 * helper closes every object and array it opens, so the writer's nesting stays balanced only while
 * each begin keeps its matching end in the same helper. Materials, plies and faces are counted
 * from 1. Face 1 is a ply's lower face and face 2 its upper one, so ply k's faces lie at
 * interfaces z[k] and z[k + 1].
 */
#include "answer/answer_json.hpp"

#include "criteria/criteria_table.hpp"
#include "model/version.hpp"
#include "report/json_writer.hpp"
#include "report/laminate_json.hpp"
#include "report/study_words.hpp"

#include <string_view>

namespace velmora::report {

namespace {

using Shape = JsonWriter::Shape;
using study::LOAD_KEYS;
using study::MIDPLANE_KEYS;

// Keys of the three components of a vector, indexed from 0, so one-based component i takes entry i
// - 1.
constexpr std::string_view STRAIN_XY_KEYS[] = {"eps_xx", "eps_yy", "gamma_xy"};
constexpr std::string_view STRAIN_12_KEYS[] = {"eps11", "eps22", "gamma12"};
constexpr std::string_view STRESS_XY_KEYS[] = {"sigma_xx", "sigma_yy", "tau_xy"};
constexpr std::string_view STRESS_12_KEYS[] = {"sigma11", "sigma22", "tau12"};

// The key of the criterion's row serves both as the object key under "criteria" and as the
// "criterion" value, so the two always match.
std::string_view criterion_key(model::FailureCriterion criterion) { return criteria::row_of(criterion).key; }

// Only face 1 is "lower"; any other number, 2 included, is written as "upper".
std::string_view face_name(int face) { return face == 1 ? "lower" : "upper"; }

// The mode's key, or null for none.
void mode_key(JsonWriter& json, const criteria::CriterionRow& row, model::FailureMode mode) {
    json.key("mode");
    // A mode the row does not name gives null, and the key is then written with a JSON null so
    // that it is still present.
    const criteria::ModeRow* name = criteria::mode_row(row, mode);
    if (name == nullptr)
        json.null();
    else
        json.value(name->key);
}

// Opens the object of one ply face: its ply and face, on one line or not.
void begin_ply_face(JsonWriter& json, int ply, int face, Shape shape) {
    // Every face object starts with "ply" and "face". The caller adds its own members and must
    // call end_object.
    json.begin_object(shape).member("ply", ply).member("face", face_name(face));
}

// Echoes the case as analysed. Materials and strengths are separate arrays, each entry tagged with
// its one-based material number.
void inputs(JsonWriter& json, const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness) {
    json.key("input").begin_object();
    json.key("materials").begin_array();
    for (int m = 1; m <= analysis.material_count; ++m) {
        const model::Material& p = analysis.materials[m];
        json.begin_object(Shape::one_line)
            .member("material", m)
            .member("E11", p.e11)
            .member("E22", p.e22)
            .member("nu12", p.nu12)
            .member("G12", p.g12)
            .member("alpha11", p.alpha11)
            .member("alpha22", p.alpha22)
            .member("beta11", p.beta11)
            .member("beta22", p.beta22)
            .member("ply_thickness", p.thickness)
            .end_object();
    }
    json.end_array();
    json.key("strengths").begin_array();
    for (int m = 1; m <= analysis.material_count; ++m) {
        const model::Strengths& s = analysis.strengths[m];
        json.begin_object(Shape::one_line)
            .member("material", m)
            .member("sigma11_tension", s.sig11_plus)
            .member("sigma11_compression", s.sig11_minus)
            .member("sigma22_tension", s.sig22_plus)
            .member("sigma22_compression", s.sig22_minus)
            .member("tau12", s.sig12)
            .end_object();
    }
    json.end_array();

    const model::Layup& layup = analysis.layup;
    json.key("laminate").begin_object();
    json.member("symmetric", layup.symmetric())
        .member("ply_count", layup.ply_count)
        .member("total_thickness", layup.total_thickness);
    json.key("plies").begin_array();
    // A ply's thickness is its material's thickness. Its bounds are interfaces k and k + 1, so ply
    // 2 spans z[2] to z[3].
    for (int k = 1; k <= layup.ply_count; ++k) {
        const model::Ply& ply = layup.plies[k];
        json.begin_object(Shape::one_line)
            .member("ply", k)
            .member("material", ply.material)
            .member("angle_degrees", ply.angle_degrees)
            .member("thickness", analysis.material_of_ply(k).thickness)
            .member("z_lower", stiffness.z[k])
            .member("z_upper", stiffness.z[k + 1])
            .end_object();
    }
    // end_array closes "plies" and end_object closes "laminate", in that order.
    json.end_array().end_object();

    const model::Environment& environment = analysis.environment;
    json.key("environment")
        .begin_object(Shape::one_line)
        .member("stress_free_temperature", environment.stress_free_temperature)
        .member("service_temperature", environment.service_temperature)
        .member("temperature_change", environment.delta_temperature)
        .member("moisture_change", environment.delta_moisture)
        .end_object();
    write_named(json, "unit_loads", analysis.unit_loads, LOAD_KEYS);
    json.member("criterion", criterion_key(analysis.criterion));
    // Closes "input", which was opened at the top of this function.
    json.end_object();
}

void laminate(JsonWriter& json, const model::LaminateStiffness& stiffness,
              const model::EngineeringConstants& constants) {
    json.key("laminate").begin_object();
    write_laminate_members(json, stiffness, constants);
    json.end_object();
}

void residual_stresses(JsonWriter& json, const model::LaminateStiffness& stiffness, int ply_count,
                       const model::FaceStresses& stresses) {
    json.key("residual_stresses").begin_array();
    for (int k = 1; k <= ply_count; ++k) {
        for (int face = 1; face <= 2; ++face) {
            begin_ply_face(json, k, face, Shape::one_line);
            // k + face - 1 picks the interface: face 1 of ply 3 takes z[3], and face 2 takes z[4].
            json.member("z", stiffness.z[k + face - 1]);
            // Residual stresses are in ply axes, so they use the 1-2 keys.
            for (int i = 1; i <= 3; ++i) json.member(STRESS_12_KEYS[i - 1], stresses[k][face][i]);
            json.end_object();
        }
    }
    json.end_array();
}

void face_entry(JsonWriter& json, const criteria::CriterionRow& row, int ply, int face,
                const model::FaceResult& result, bool residual_failure) {
    begin_ply_face(json, ply, face, Shape::one_line);
    json.member("factor", result.factor);  // written as null when infinite
    // A criterion without modes leaves out "mode" entirely. For a criterion that names modes, null
    // means this face has none.
    if (!row.modes().empty()) mode_key(json, row, result.mode);
    json.member("residual_failure", residual_failure);
    json.end_object();
}

// The values of a criterion's parameters it judged each material with: the
// material's own, or, as in the dialogue, their defaults.
void parameters(JsonWriter& json, const criteria::CriterionRow& row, const model::AnalysisCase& analysis) {
    json.key("parameters").begin_array();
    for (int m = 1; m <= analysis.material_count; ++m) {
        // The values come back in the order of row.parameters(), so value p is written under the
        // key of parameter p.
        const criteria::ParameterValues values = criteria::parameter_values(
            row.parameters(), analysis.materials[m], analysis.strengths[m], analysis.criterion_parameters[m]);
        json.begin_object(Shape::one_line).member("material", m);
        for (std::size_t p = 0; p < row.parameters().size(); ++p)
            json.member(row.parameters()[p].key, values.span()[p]);
        json.end_object();
    }
    json.end_array();
}

void criterion(JsonWriter& json, const model::CriterionAtUnitLoads& entry, const model::AnalysisCase& analysis) {
    const criteria::CriterionRow& row = criteria::row_of(entry.criterion);
    const model::CriterionResult& run = entry.run;
    json.key(criterion_key(entry.criterion)).begin_object();
    // All three outcomes write the same four keys, "outcome", "load_factor", "failure_loads" and
    // "first_failure", so a reader finds each of them. Only ply_fails fills all four.
    switch (run.outcome) {
    case model::CriterionResult::Outcome::ply_fails:
        json.member("outcome", "ply_fails").member("load_factor", run.factor);
        write_named(json, "failure_loads", entry.failure_loads, LOAD_KEYS);
        json.key("first_failure");
        begin_ply_face(json, run.ply, run.face, Shape::one_line);
        if (!row.modes().empty()) mode_key(json, row, run.mode);
        // Closes the first_failure object that begin_ply_face opened.
        json.end_object();
        break;
    case model::CriterionResult::Outcome::residual_failure:
        json.member("outcome", "residual_failure");
        // With no external load factor there are no failure loads, but the face that fails is
        // still named, without a mode.
        json.key("load_factor").null().key("failure_loads").null().key("first_failure");
        begin_ply_face(json, run.ply, run.face, Shape::one_line);
        json.end_object();
        break;
    case model::CriterionResult::Outcome::no_failure:
        json.member("outcome", "no_failure");
        json.key("load_factor").null().key("failure_loads").null().key("first_failure").null();
        break;
    }

    json.member("failing_faces_tolerance", static_cast<float>(model::FAILING_FACE_TOLERANCE));
    json.key("failing_faces").begin_array();
    // The failing faces are counted from 1, and every entry shares the one residual_failure flag
    // of the list.
    for (int i = 1; i <= entry.failing.count; ++i) {
        const model::FailingFace& f = entry.failing.faces[i];
        face_entry(json, row, f.ply, f.face, f.result, entry.failing.residual_failure);
    }
    json.end_array();
    json.key("face_factors").begin_array();
    // Every face of every ply is listed. Its residual flag comes from that face's own kind.
    for (int k = 1; k <= entry.faces.ply_count; ++k) {
        for (int face = 1; face <= 2; ++face) {
            const model::FaceResult& f = entry.faces.faces[k][face];
            face_entry(json, row, k, face, f, f.kind == model::FaceKind::residual);
        }
    }
    json.end_array();
    // The "parameters" key appears only for criteria that have parameters.
    if (!row.parameters().empty()) parameters(json, row, analysis);
    json.end_object();
}

void at_failure(JsonWriter& json, const AnswerContents& contents) {
    json.key("at_failure");
    const model::FirstPlyResult& first_ply = contents.first_ply;
    // Residual stresses alone fail the laminate, so there are no failure loads and "at_failure" is
    // written as null.
    if (first_ply.residual_failure()) {
        json.null();
        return;
    }
    const model::LaminateResponse& response = first_ply.at_failure;
    const model::PlyStrains& strains = contents.strains_at_failure;
    json.begin_object();
    json.member("criterion", criterion_key(contents.analysis.criterion));
    json.member("load_factor", first_ply.at_unit_loads.factor);
    write_named(json, "loads", first_ply.failure_loads, LOAD_KEYS);
    write_named(json, "midplane_strains", response.midplane_strains, MIDPLANE_KEYS);
    json.key("plies").begin_array();
    for (int k = 1; k <= contents.analysis.layup.ply_count; ++k) {
        for (int face = 1; face <= 2; ++face) {
            // Each face object holds nested vectors, so it spans several lines, unlike the
            // one-line objects elsewhere.
            begin_ply_face(json, k, face, Shape::lines);
            json.member("z", contents.stiffness.z[k + face - 1]);
            write_named(json, "strains_xy", strains.xy[k][face], STRAIN_XY_KEYS);
            write_named(json, "strains_12", strains.in_ply_axes[k][face], STRAIN_12_KEYS);
            write_named(json, "stresses_xy", response.stresses_xy[k][face], STRESS_XY_KEYS);
            write_named(json, "stresses_12", response.stresses_12[k][face], STRESS_12_KEYS);
            json.end_object();
        }
    }
    json.end_array();
    json.end_object();
}

}  // namespace

// Top-level keys appear in a fixed order: "program", "version", "analysis", "input", "laminate",
// "residual_stresses", "criteria", "at_failure".
void write_answer_json(std::ostream& out, const AnswerContents& contents) {
    JsonWriter json(out);
    json.begin_object();
    json.member("program", "VELMORA")
        .member("version", std::string_view(model::PROGRAM_VERSION))
        .member("analysis", "first_ply_failure_under_unit_loads");
    inputs(json, contents.analysis, contents.stiffness);
    laminate(json, contents.stiffness, contents.constants);
    residual_stresses(json, contents.stiffness, contents.analysis.layup.ply_count,
                      contents.first_ply.residual.stresses_12);
    json.key("criteria").begin_object();
    for (const model::CriterionAtUnitLoads& entry : contents.criteria) criterion(json, entry, contents.analysis);
    json.end_object();
    at_failure(json, contents);
    json.end_object();
    // finish is called only after the root object is closed.
    json.finish();
}

}  // namespace velmora::report

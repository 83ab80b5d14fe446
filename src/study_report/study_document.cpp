/*
 * Writes a whole study as one JSON document, walking the study's inputs and then each laminate's
 * results through a single JsonWriter. Every begin_object or begin_array call is closed by its
 * matching end call before the enclosing one, and Shape chooses between a one-line and a
 * multi-line layout. The inputs are echoed first: materials, laminates with their plies, the
 * environment, the criteria, the progressive settings and the load cases. Each laminate then gets
 * its stiffness members, its governing result, the result entries the stream has already written,
 * and the envelope summaries the study asks for. write_result_entry formats both the governing
 * entry and, through the stream, the listed results.
 */
#include "model/version.hpp"
#include "report/json_writer.hpp"
#include "report/laminate_json.hpp"
#include "study_report/study_report.hpp"
#include "study_report/study_stream.hpp"
#include "report/study_words.hpp"

namespace velmora::report {

namespace {

using namespace study;
using model::LaminateStudyResult;
using model::LoadCaseResult;
using Shape = JsonWriter::Shape;

// Reads `laminates` in step with study.laminates, so it needs an entry for every study laminate.
// Plies are numbered from 1, and ply k lies between stiffness.z[k] and z[k + 1]. This means z must
// reach index ply_count + 1.
void inputs(JsonWriter& json, const model::Study& study, const std::vector<LaminateStudyResult>& laminates) {
    json.key("input").begin_object();
    json.key("materials").begin_array();
    for (const model::NamedMaterial& named_material : study.materials) {
        const model::Material& p = named_material.material;
        const model::Strengths& s = named_material.strengths;
        json.begin_object(Shape::one_line);
        json.member("name", named_material.name);
        json.member("E1", p.e11).member("E2", p.e22).member("G12", p.g12).member("nu12", p.nu12);
        json.member("alpha1", p.alpha11).member("alpha2", p.alpha22).member("beta1", p.beta11).member("beta2", p.beta22);
        json.member("ply_thickness", p.thickness);
        json.member("Xt", s.sig11_plus).member("Xc", s.sig11_minus).member("Yt", s.sig22_plus);
        json.member("Yc", s.sig22_minus).member("S", s.sig12);
        // The criteria's parameters the material gives; the others take their defaults.
        for (const model::CriterionParameters::Entry& parameter : named_material.parameters)
            json.member(parameter.key(), parameter.value);
        json.end_object();
    }
    json.end_array();
    json.key("laminates").begin_array();
    for (std::size_t l = 0; l < study.laminates.size(); ++l) {
        const model::StudyLaminate& laminate = study.laminates[l];
        const model::AnalysisCase& analysis = laminates[l].analysis;
        const model::LaminateStiffness& stiffness = laminates[l].stiffness;
        json.begin_object();
        json.member("name", laminate.name);
        json.key("layup");
        // A laminate without written notation gets an explicit null here rather than an empty
        // string.
        if (laminate.notation.empty()) json.null(); else json.value(laminate.notation);
        json.member("symmetric", laminate.symmetric);
        json.member("ply_count", analysis.layup.ply_count);
        json.member("total_thickness", analysis.layup.total_thickness);
        json.key("plies").begin_array();
        for (int k = 1; k <= analysis.layup.ply_count; ++k) {
            const model::Ply& ply = analysis.layup.plies[k];
            json.begin_object(Shape::one_line);
            json.member("ply", k);
            // Ply materials are numbered from 1: material 1 names study.materials[0].
            json.member("material", study.materials[static_cast<std::size_t>(ply.material - 1)].name);
            json.member("angle_degrees", ply.angle_degrees);
            json.member("thickness", analysis.material_of_ply(k).thickness);
            // For example, ply 1 runs from z[1] up to z[2], and the top ply ply_count ends at
            // z[ply_count + 1].
            json.member("z_lower", stiffness.z[k]).member("z_upper", stiffness.z[k + 1]);
            json.end_object();
        }
        json.end_array();
        json.end_object();
    }
    json.end_array();
    const model::Environment& environment = study.environment;
    json.key("environment").begin_object(Shape::one_line);
    json.member("stress_free_temperature", environment.stress_free_temperature);
    json.member("service_temperature", environment.service_temperature);
    json.member("temperature_change", environment.delta_temperature);
    json.member("moisture_change", environment.delta_moisture);
    json.end_object();
    json.key("criteria").begin_array(Shape::one_line);
    for (const model::FailureCriterion criterion : study.criteria) json.value(criterion_key(criterion));
    json.end_array();
    json.member("ultimate_factor", study.ultimate_factor);
    json.key("progressive").begin_object(Shape::one_line);
    json.member("scheme", scheme_word(study.progressive.scheme));
    json.member("degradation", study.progressive.degradation);
    json.end_object();
    json.key("load_cases").begin_array();
    for (const model::LoadCase& load_case : study.load_cases) {
        json.begin_object(Shape::one_line);
        json.member("name", load_case.name);
        // Loads are indexed 1 to 6 while LOAD_KEYS starts at 0, so load i is written under
        // LOAD_KEYS[i - 1].
        for (int i = 1; i <= 6; ++i) json.member(LOAD_KEYS[i - 1], load_case.loads[i]);
        json.member("ultimate_factor", load_case.ultimate_factor);
        json.member("progressive", load_case.progressive);
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

// A sequence to the last ply: its factors, margins, ending and events.
void sequence(JsonWriter& json, const model::LoadCaseOutcomes& outcomes, const model::ProgressiveSummary& s,
              float first_ply_factor, float ultimate_factor) {
    // The summary's events are the slice of outcomes.events starting at s.first_event and holding
    // s.event_count entries. They are numbered from 1 in the output, so that the first event of
    // each sequence is event 1. Both margins compare a failure factor with the load case's
    // ultimate factor through model::margin_of_safety.
    json.key("progressive").begin_object();
    json.member("ending", ending_word(s.ending));
    json.member("first_ply_factor", first_ply_factor);
    json.member("first_fiber_factor", s.first_fiber_factor);
    json.member("last_ply_factor", s.last_ply_factor);
    json.member("first_fiber_margin", model::margin_of_safety(s.first_fiber_factor, ultimate_factor));
    json.member("last_ply_margin", model::margin_of_safety(s.last_ply_factor, ultimate_factor));
    json.key("events").begin_array();
    for (std::size_t e = 0; e < s.event_count; ++e) {
        const model::ProgressiveEvent& event = outcomes.events[s.first_event + e];
        json.begin_object();
        json.member("event", static_cast<int>(e + 1));
        json.member("factor", event.factor);
        // An event that fails no ply writes an empty array on one line. Otherwise each failure
        // gets its own line.
        json.key("plies").begin_array(event.failure_count > 0 ? Shape::lines : Shape::one_line);
        for (int f = 0; f < event.failure_count; ++f) {
            // An event's failures are likewise a slice of outcomes.failures, starting at
            // first_failure and holding failure_count entries.
            const model::PlyFailure& failure = outcomes.failures[static_cast<std::size_t>(event.first_failure + f)];
            json.begin_object(Shape::one_line);
            json.member("ply", failure.ply).member("faces", faces_word(failure.faces));
            json.member("mode", damage_word(failure.mode));
            json.end_object();
        }
        json.end_array();
        write_named(json, "strains_before", event.before, MIDPLANE_KEYS);
        write_named(json, "strains_after", event.after, MIDPLANE_KEYS);
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

}  // namespace

// One result: on one line, or with its sequence below it.
void write_result_entry(JsonWriter& json, const model::Study& study, const model::LoadCaseOutcomes& outcomes,
                        std::size_t i, std::size_t index, bool with_sequence) {
    // `i` picks the result and the summary in `outcomes`, while `index` places the result in the
    // study's grid of load cases by criteria. The load case is index / criteria and the criterion
    // is index % criteria. For example, with 3 criteria, index 7 is load case 2 under criterion 1.
    // The study must have at least one criterion.
    const std::size_t criteria = study.criteria.size();
    const LoadCaseResult& r = outcomes.results[i];
    const model::ProgressiveSummary& s = outcomes.progressive[i];
    const model::LoadCase& load_case = study.load_cases[index / criteria];
    // The sequence is only written when the summary shows the progressive sequence was followed,
    // whatever the caller asks.
    with_sequence = with_sequence && s.followed;
    json.begin_object(with_sequence ? Shape::lines : Shape::one_line);
    json.member("load_case", load_case.name);
    json.member("criterion", criterion_key(study.criteria[index % criteria]));
    json.member("status", status_word(r.outcome));
    json.member("reserve_factor", r.reserve_factor);  // null when no ply fails
    json.member("margin_of_safety", r.margin);
    // Nulls are written when no ply fails, so every entry carries the ply and face keys.
    if (fails(r)) json.member("ply", r.ply).member("face", face_word(r.face));
    else json.key("ply").null().key("face").null();
    json.key("mode");
    const std::string_view mode = mode_word(study.criteria[index % criteria], r.mode);
    // The mode is null when no ply fails, and also when mode_word has no word for this criterion
    // and mode.
    if (mode.empty() || !fails(r)) json.null(); else json.value(mode);
    // The sequence's first-ply factor is this entry's own reserve factor.
    if (with_sequence) sequence(json, outcomes, s, r.reserve_factor, load_case.ultimate_factor);
    json.end_object();
}

namespace {

// Writes the last-ply envelope: the names of the two resultants, then one line per point. Each
// point gives its angle, its first-ply and last-ply coordinates on both resultants, and its event
// count, in the order of `points`.
void envelope(JsonWriter& json, const model::LastPlyEnvelopeRequest& request,
              const std::vector<model::LastPlyEnvelopePoint>& points) {
    json.key("last_ply_envelope").begin_object();
    json.member("criterion", criterion_key(request.criterion));
    json.key("resultants").begin_array(Shape::one_line);
    json.value(model::RESULTANT_NAMES[request.resultants.first]);
    json.value(model::RESULTANT_NAMES[request.resultants.second]);
    json.end_array();
    json.key("points").begin_array();
    for (const model::LastPlyEnvelopePoint& p : points) {
        json.begin_object(Shape::one_line);
        json.member("angle", p.angle_degrees);
        json.member("first_ply_first", p.first_ply[0]).member("first_ply_second", p.first_ply[1]);
        json.member("last_ply_first", p.last_ply[0]).member("last_ply_second", p.last_ply[1]);
        json.member("events", p.events);
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

// Any value outside the three handled cases gives an empty word.
std::string_view envelope_status(model::EnvelopeResult::Status status) {
    switch (status) {
    case model::EnvelopeResult::Status::found: return "found";
    case model::EnvelopeResult::Status::residual_failure: return "residual_failure";
    case model::EnvelopeResult::Status::unanalysable: return "unanalysable";
    }
    return "";
}

// Each criterion's first-ply envelope in brief: whether it was found and
// where it meets the four half-axes (the points are in the table of
// envelopes).
void first_ply_envelopes(JsonWriter& json, const model::FirstPlyEnvelopeRequest& request,
                         const std::vector<model::CriterionEnvelope>& envelopes) {
    json.key("first_ply_envelopes").begin_object();
    json.key("resultants").begin_array(Shape::one_line);
    json.value(model::RESULTANT_NAMES[request.resultants.first]);
    json.value(model::RESULTANT_NAMES[request.resultants.second]);
    json.end_array();
    json.key("criteria").begin_array();
    for (const model::CriterionEnvelope& envelope : envelopes) {
        const model::EnvelopeResult& result = envelope.envelope;
        json.begin_object(Shape::one_line);
        json.member("criterion", criterion_key(envelope.criterion));
        json.member("status", envelope_status(result.status));
        // Only an unanalysable envelope carries its cause, and only a found one carries its
        // half-axis crossings. A residual_failure entry has neither.
        if (result.status == model::EnvelopeResult::Status::unanalysable)
            json.member("cause", result.unanalysable_cause);
        if (result.status == model::EnvelopeResult::Status::found) {
            // The minus crossings are written negated: a stored first_minus of 120 comes out as
            // -120.
            json.member("first_plus", result.axis.first_plus).member("first_minus", -result.axis.first_minus);
            json.member("second_plus", result.axis.second_plus).member("second_minus", -result.axis.second_minus);
        }
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

}  // namespace

// The top-level writer. Each laminate's object combines its stiffness members and its governing
// result, which is written without a sequence from its own outcome set at position 0. It then adds
// the result entries the stream has already formatted and the envelope summaries. finish() is
// called only after the outermost object is closed.
void write_study_document(std::ostream& out, const StudyReport& report) {
    const model::Study& study = report.study;
    JsonWriter json(out);
    json.begin_object();
    json.member("program", "VELMORA");
    json.member("version", model::PROGRAM_VERSION);
    json.member("analysis", "first_ply_failure_under_load_cases");
    json.member("case_file", report.case_file);
    inputs(json, study, report.laminates);
    json.key("laminates").begin_array();
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const LaminateStudyResult& laminate = report.laminates[l];
        json.begin_object();
        json.member("name", study.laminates[l].name);
        // Adds the stiffness and constants members to this laminate's object, not to a nested one.
        write_laminate_members(json, laminate.stiffness, laminate.constants);
        json.key("governing");
        if (laminate.governing)
            write_result_entry(json, study, laminate.governing->outcome, 0, laminate.governing->index, false);
        else json.null();
        // The entries are copied in as the stream wrote them for laminate l. With no stream in the
        // report, the array stays empty.
        json.key("results").begin_array();
        if (report.results)
            json.append_written([&](std::ostream& to) { report.results->copy_entries(l, to); },
                                report.results->any_entries(l));
        json.end_array();
        if (study.first_ply_envelope)
            first_ply_envelopes(json, *study.first_ply_envelope, laminate.first_ply_envelopes);
        if (study.last_ply_envelope) envelope(json, *study.last_ply_envelope, laminate.envelope);
        json.end_object();
    }
    json.end_array();
    json.end_object();
    json.finish();
}

}  // namespace velmora::report

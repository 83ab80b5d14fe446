/*
 * Writes four comma-separated tables through CsvRows. The study table gives one row per laminate,
 * load case and criterion, extended with the progressive-failure summary. The events table gives
 * one row per ply failure of each progressive event. The other two write the first-ply and
 * last-ply envelope points. Results are decoded as load case i / criteria and criterion i %
 * criteria. progressive is read in parallel with results. Each summary names a run of event_count
 * entries in events starting at first_event, and each event names a run of failure_count entries
 * in failures starting at first_failure.
 */
#include "report/csv_rows.hpp"
#include "report/envelope_table.hpp"
#include "report/study_report.hpp"
#include "report/study_words.hpp"

namespace velmora::report {

using namespace study;
using model::LoadCaseResult;

void write_study_table(std::ostream& out, const StudyReport& report) {
    const model::Study& study = report.study;
    const std::size_t criteria = study.criteria.size();
    CsvRows csv(out);
    for (const std::string_view header :
         {"laminate", "load_case", "criterion", "ultimate_factor", "status", "reserve_factor", "margin_of_safety",
          "ply", "face", "mode", "first_fibre_factor", "first_fibre_margin", "last_ply_factor", "last_ply_margin",
          "events", "ending"})
        csv.text(header);
    csv.end_row();
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const model::LoadCaseOutcomes& outcomes = report.laminates[l].cases;
        for (std::size_t i = 0; i < outcomes.results.size(); ++i) {
            const LoadCaseResult& r = outcomes.results[i];
            const model::LoadCase& load_case = study.load_cases[i / criteria];
            csv.text(study.laminates[l].name);
            csv.text(load_case.name);
            csv.text(criterion_key(study.criteria[i % criteria]));
            csv.real(load_case.ultimate_factor);
            csv.text(status_word(r.outcome));
            csv.real(r.reserve_factor);
            csv.real(r.margin);
            if (fails(r)) {
                csv.integer(r.ply);
                csv.text(face_word(r.face));
            } else {
                csv.empty();
                csv.empty();
            }
            // Here the mode word depends on the criterion as well as the mode.
            csv.text(fails(r) ? mode_word(study.criteria[i % criteria], r.mode) : "");
            const model::ProgressiveSummary& s = outcomes.progressive[i];
            // A result whose progressive run was not followed gets six empty cells, keeping all
            // sixteen columns.
            if (s.followed) {
                csv.real(s.first_fibre_factor);
                // Each factor is turned into a margin against this load case's ultimate factor.
                csv.real(model::margin_of_safety(s.first_fibre_factor, load_case.ultimate_factor));
                csv.real(s.last_ply_factor);
                csv.real(model::margin_of_safety(s.last_ply_factor, load_case.ultimate_factor));
                csv.integer(static_cast<int>(s.event_count));
                csv.text(ending_word(s.ending));
            } else {
                for (int cell = 0; cell < 6; ++cell) csv.empty();
            }
            csv.end_row();
        }
    }
    csv.spill();
}

void write_study_events(std::ostream& out, const StudyReport& report) {
    const model::Study& study = report.study;
    const std::size_t criteria = study.criteria.size();
    CsvRows csv(out);
    for (const std::string_view header : {"laminate", "load_case", "criterion", "event", "factor", "ply", "faces", "mode"})
        csv.text(header);
    // Adds twelve strain columns, each midplane key with "_before" and then "_after", for example
    // "eps_xx_before".
    for (const std::string_view when : {"_before", "_after"})
        for (const std::string_view key : MIDPLANE_KEYS) csv.text(std::string(key).append(when));
    csv.end_row();
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const model::LoadCaseOutcomes& outcomes = report.laminates[l].cases;
        for (std::size_t i = 0; i < outcomes.results.size(); ++i) {
            const model::ProgressiveSummary& s = outcomes.progressive[i];
            for (std::size_t e = 0; e < s.event_count; ++e) {
                const model::ProgressiveEvent& event = outcomes.events[s.first_event + e];
                // One row per failed ply: an event that fails three plies gives three rows with
                // the same event number, factor and strains.
                for (int f = 0; f < event.failure_count; ++f) {
                    const model::PlyFailure& failure =
                        outcomes.failures[static_cast<std::size_t>(event.first_failure + f)];
                    csv.text(study.laminates[l].name);
                    csv.text(study.load_cases[i / criteria].name);
                    csv.text(criterion_key(study.criteria[i % criteria]));
                    // Events are numbered from 1 within their own result.
                    csv.integer(static_cast<int>(e + 1));
                    csv.real(event.factor);
                    csv.integer(failure.ply);
                    csv.text(faces_word(failure.faces));
                    csv.text(damage_word(failure.mode));
                    for (const float strain : event.before) csv.real(strain);
                    for (const float strain : event.after) csv.real(strain);
                    csv.end_row();
                }
            }
        }
    }
    csv.spill();
}

void write_last_ply_envelopes(std::ostream& out, const StudyReport& report) {
    // The study must hold a last-ply envelope request, since it is dereferenced here without a
    // check.
    const model::LastPlyEnvelopeRequest& request = *report.study.last_ply_envelope;
    // The two resultant names from the request label the columns, for example "first_ply_"
    // followed by the first name.
    const std::string first(model::RESULTANT_NAMES[request.resultants.first]);
    const std::string second(model::RESULTANT_NAMES[request.resultants.second]);
    CsvRows csv(out);
    for (const std::string& header : {std::string("laminate"), std::string("point"), std::string("angle"),
                                      "first_ply_" + first, "first_ply_" + second, "last_ply_" + first,
                                      "last_ply_" + second, std::string("events")})
        csv.text(header);
    csv.end_row();
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const std::vector<model::LastPlyEnvelopePoint>& points = report.laminates[l].envelope;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const model::LastPlyEnvelopePoint& p = points[k];
            csv.text(report.study.laminates[l].name);
            // Points are numbered from 1 within each laminate.
            csv.integer(static_cast<int>(k + 1));
            csv.real(p.angle_degrees);
            // Index 0 and index 1 are the request's first and second resultants.
            csv.real(p.first_ply[0]);
            csv.real(p.first_ply[1]);
            csv.real(p.last_ply[0]);
            csv.real(p.last_ply[1]);
            csv.integer(p.events);
            csv.end_row();
        }
    }
    csv.spill();
}

void write_first_ply_envelopes(std::ostream& out, const StudyReport& report) {
    // The study must hold a first-ply envelope request, since it is dereferenced here without a
    // check.
    const model::ResultantPair& resultants = report.study.first_ply_envelope->resultants;
    CsvRows csv(out);
    // The columns are the same for every laminate: those of the study's criteria.
    csv.text("laminate");
    for (const std::string& column : envelope_table_columns(resultants, report.study.criteria)) csv.text(column);
    csv.end_row();
    // Each laminate's envelopes are laid out on the shared columns, with its name in front of each
    // row.
    for (std::size_t l = 0; l < report.laminates.size(); ++l)
        write_envelope_rows(csv, envelope_table(resultants, report.laminates[l].first_ply_envelopes),
                            std::string_view(report.study.laminates[l].name), ModeWords::keys);
    csv.spill();
}

}  // namespace velmora::report

/*
 * Writes the console summary of a study and names its result files. write_study_summary walks
 * report.laminates in order, indexing study.laminates with the same position, and for each
 * laminate prints a header line, the first-ply table, the governing case, the counts of residual
 * and no-failure results, the last-ply table when any load case is progressive, and notes on the
 * requested envelopes. A kept result carries an index over load cases × criteria: index / criteria
 * picks its load case and index % criteria its criterion. The tables go through write_rows, which
 * pads columns by counted UTF-8 characters rather than bytes.
 */
#include "study_report/study_report.hpp"

#include "model/version.hpp"
#include "report/study_words.hpp"
#include "unicode/printable.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace velmora::report {

namespace {

using model::CriterionResult;
using model::LaminateStudyResult;
using model::LoadCaseResult;
using namespace study;

// A real to four significant digits, without the locale.
std::string short_real(float value) {
    // Both +0 and -0 compare equal to 0.0f, so a negative zero prints as "0" rather than "-0".
    if (value == 0.0f) return "0";
    // Infinities and NaN print as "-" so that to_chars never gives "inf" or "nan" in a table.
    if (!std::isfinite(value)) return "-";
    char digits[32];
    // General format with precision 4 drops trailing zeros and switches to an exponent for large
    // or small values: 1.23456f gives "1.235", 2.5f gives "2.5", 123456.0f gives "1.235e+05".
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 4);
    return std::string(digits, end.ptr);
}

// Columns count characters: a UTF-8 name takes one column per character.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter
    // such as "κ" adds one: "κ_xx" is five bytes but four columns.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Rows aligned in columns: texts to the left, numbers (`right`) to the right.
void write_rows(std::ostream& out, const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right) {
    // One width per alignment flag; each row is indexed by its cell position, so no row may have
    // more cells than `right` has flags.
    std::vector<std::size_t> widths(right.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], characters(row[c]));
    for (const auto& row : rows) {
        std::string line = " ";
        for (std::size_t c = 0; c < row.size(); ++c) {
            // The padding never underflows, because each column's width is the largest count of
            // any of its cells.
            const std::string fill(widths[c] - characters(row[c]), ' ');
            // Every cell is preceded by a space, so with the leading space of the line the first
            // column is indented by two; a right-aligned cell takes its padding before the text, a
            // left-aligned one after it.
            line.append(" ").append(right[c] ? fill : row[c]).append(right[c] ? row[c] : fill);
        }
        while (line.back() == ' ') line.pop_back();
        out << line << '\n';
    }
}

// One row per criterion of the study, whether or not it found a failing load case; the kept
// outcome holds a single result, read as results[0].
void write_first_ply_table(std::ostream& out, const model::Study& study, const LaminateStudyResult& result) {
    const std::size_t criteria = study.criteria.size();
    std::vector<std::vector<std::string>> rows = {{"criterion", "governing load case", "RF", "MS", "ply", "face", "mode"}};
    for (std::size_t c = 0; c < criteria; ++c) {
        std::vector<std::string> row{std::string(criterion_title(study.criteria[c])), "", "", "", "", "", ""};
        // first_ply may be shorter than the criteria or hold nothing for a criterion; either case
        // gives the "(no load case fails a ply)" row with empty numbers.
        if (c < result.first_ply.size() && result.first_ply[c]) {
            const model::KeptResult& kept = *result.first_ply[c];
            const LoadCaseResult& r = kept.outcome.results[0];
            // With 3 criteria, kept index 7 is load case 7 / 3 = 2 under criterion 7 % 3 = 1.
            row[1] = unicode::printable(study.load_cases[kept.index / criteria].name);
            row[2] = short_real(r.reserve_factor);
            row[3] = short_real(r.margin);
            row[4] = std::to_string(r.ply);
            row[5] = std::string(face_word(r.face));
            // A failure caused by the residual stresses alone reports "residual" in place of a
            // criterion mode.
            row[6] = r.outcome == CriterionResult::Outcome::residual_failure
                         ? "residual"
                         : std::string(mode_word(study.criteria[c], r.mode));
        } else {
            row[1] = "(no load case fails a ply)";
        }
        rows.push_back(row);
    }
    write_rows(out, rows, {false, false, true, true, true, false, false});
}

// Each criterion's progressive load case of the lowest last-ply margin.
void write_last_ply_table(std::ostream& out, const model::Study& study, const LaminateStudyResult& result) {
    const std::size_t criteria = study.criteria.size();
    out << "  followed to the last ply (" << scheme_word(study.progressive.scheme) << ", d = "
        << short_real(study.progressive.degradation) << "):\n";
    std::vector<std::vector<std::string>> rows = {
        {"criterion", "load case", "first-ply RF", "first-fiber RF", "last-ply RF", "last-ply MS", "events"}};
    for (std::size_t c = 0; c < criteria; ++c) {
        // Unlike the first-ply table, a criterion with no kept last-ply result gets no row at all.
        if (c >= result.last_ply.size() || !result.last_ply[c]) continue;
        const model::KeptResult& kept = *result.last_ply[c];
        const model::LoadCase& load_case = study.load_cases[kept.index / criteria];
        // The kept outcome's only progressive summary, matching results[0] above.
        const model::ProgressiveSummary& s = kept.outcome.progressive[0];
        rows.push_back({std::string(criterion_title(study.criteria[c])), unicode::printable(load_case.name),
                        short_real(kept.outcome.results[0].reserve_factor), short_real(s.first_fiber_factor),
                        short_real(s.last_ply_factor),
                        short_real(*model::last_ply_margin(kept.outcome, 0, load_case.ultimate_factor)),
                        std::to_string(s.event_count)});
    }
    write_rows(out, rows, {false, false, true, true, true, true, true});
}

}  // namespace

// The names in the order of the StudyFileNames fields: table, document, events, the last-ply
// envelope, then the first-ply envelopes.
StudyFileNames study_file_names(std::string_view case_file_stem) {
    const std::string stem(case_file_stem);
    return {stem + ".results.csv", stem + ".results.json", stem + ".events.csv", stem + ".last-ply-envelope.csv",
            stem + ".first-ply-envelopes.csv"};
}

// False for a study without load cases.
bool any_progressive(const model::Study& study) {
    return std::any_of(study.load_cases.begin(), study.load_cases.end(),
                       [](const model::LoadCase& c) { return c.progressive; });
}

void write_study_summary(std::ostream& out, const StudyReport& report) {
    const model::Study& study = report.study;
    const std::size_t criteria = study.criteria.size();
    // Each count takes its singular word when it is exactly one.
    out << "VELMORA " << model::PROGRAM_VERSION << ": " << unicode::printable(report.case_file) << ": " << study.laminates.size()
        << (study.laminates.size() == 1 ? " laminate, " : " laminates, ") << study.load_cases.size()
        << (study.load_cases.size() == 1 ? " load case, " : " load cases, ") << criteria
        << (criteria == 1 ? " criterion\n" : " criteria\n");
    // report.laminates and study.laminates are read at the same position l, so the results must be
    // in the order of the study's laminates.
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const model::StudyLaminate& laminate = study.laminates[l];
        const LaminateStudyResult& result = report.laminates[l];
        out << "\nlaminate " << unicode::printable(laminate.name);
        if (!laminate.notation.empty()) out << ' ' << unicode::printable(laminate.notation);
        out << ": " << laminate.plies.size() << (laminate.plies.size() == 1 ? " ply" : " plies") << ", thickness "
            << short_real(result.analysis.layup.total_thickness) << '\n';
        write_first_ply_table(out, study, result);
        // The governing result's criterion is recovered from its index as index % criteria, its
        // load case as index / criteria.
        if (result.governing) {
            const LoadCaseResult& r = result.governing->outcome.results[0];
            out << "  governing: load case \""
                << unicode::printable(study.load_cases[result.governing->index / criteria].name)
                << "\" under " << criterion_title(study.criteria[result.governing->index % criteria]) << ", MS "
                << short_real(r.margin) << '\n';
        }
        const std::size_t residual = result.residual_failures;
        const std::size_t none = result.no_failures;
        // The residual and no-failure lines are printed only when their counts are nonzero.
        if (residual > 0)
            out << "  the residual stresses alone fail a ply in " << residual << " of " << result.result_count
                << " results\n";
        if (none > 0)
            out << "  no ply fails at any load factor in " << none << " of " << result.result_count << " results\n";
        // The last-ply section is printed for every laminate whenever any load case of the study
        // is progressive, even for a laminate that keeps no last-ply result.
        if (any_progressive(study)) write_last_ply_table(out, study, result);
        if (study.first_ply_envelope) {
            const model::ResultantPair& plane = study.first_ply_envelope->resultants;
            const std::size_t count = result.first_ply_envelopes.size();
            out << "  first-ply envelopes in the " << model::RESULTANT_NAMES[plane.first] << "-"
                << model::RESULTANT_NAMES[plane.second] << " plane by " << count
                << (count == 1 ? " criterion\n" : " criteria\n");
            for (const model::CriterionEnvelope& envelope : result.first_ply_envelopes) {
                // Envelopes that were found are only counted; each of the others gets a line with
                // its cause.
                if (envelope.envelope.status == model::EnvelopeResult::Status::found) continue;
                out << "    none by " << criterion_title(envelope.criterion) << ": "
                    << (envelope.envelope.status == model::EnvelopeResult::Status::residual_failure
                            ? std::string("the residual stresses alone fail a ply")
                            : envelope.envelope.unanalysable_cause)
                    << '\n';
            }
        }
        // The last-ply envelope line needs both the request and at least one direction computed
        // for this laminate.
        if (study.last_ply_envelope && !result.envelope.empty()) {
            const model::LastPlyEnvelopeRequest& request = *study.last_ply_envelope;
            out << "  last-ply envelope by " << criterion_title(request.criterion) << " in the "
                << model::RESULTANT_NAMES[request.resultants.first] << "-"
                << model::RESULTANT_NAMES[request.resultants.second] << " plane: " << result.envelope.size()
                << " directions\n";
        }
    }
}

}  // namespace velmora::report

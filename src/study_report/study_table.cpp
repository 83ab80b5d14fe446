/*
 * Writes the result CSV rows, spools the JSON result entries and writes the two envelope CSV
 * files. StudyStream takes each laminate's outcomes through add when every row is wanted, or
 * through end_laminate when only kept results are, and sends each result to rows, which writes its
 * table row, its event rows and a spooled JSON entry. The spool remembers, per laminate, the file
 * offset where its entries end and whether it has any, so copy_entries can later replay a
 * laminate's bytes into the document. end_laminate must run once per laminate in order, and
 * copy_entries only for laminates already ended; finish spills the buffered CSV rows.
 */
#include "report/csv_rows.hpp"
#include "report/envelope_table.hpp"
#include "report/json_writer.hpp"
#include "report/result_file.hpp"
#include "study_report/study_report.hpp"
#include "study_report/study_stream.hpp"
#include "report/study_words.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::report {

using namespace study;
using model::LoadCaseResult;

namespace {

// A result's row of the table.
void table_row(CsvRows& csv, const model::Study& study, std::string_view laminate,
               const model::LoadCaseOutcomes& outcomes, std::size_t i, std::size_t index) {
    // `index` runs over load cases × criteria across the laminate, while `i` indexes the arrays of
    // this piece of outcomes.
    const std::size_t criteria = study.criteria.size();
    const LoadCaseResult& r = outcomes.results[i];
    const model::LoadCase& load_case = study.load_cases[index / criteria];
    csv.text(laminate);
    csv.text(load_case.name);
    csv.text(criterion_key(study.criteria[index % criteria]));
    csv.real(load_case.ultimate_factor);
    csv.text(status_word(r.outcome));
    csv.real(r.reserve_factor);
    csv.real(r.margin);
    // Ply and face cells are filled only when fails(r) holds; otherwise both stay empty so the row
    // keeps its sixteen columns.
    if (fails(r)) {
        csv.integer(r.ply);
        csv.text(face_word(r.face));
    } else {
        csv.empty();
        csv.empty();
    }
    csv.text(fails(r) ? mode_word(study.criteria[index % criteria], r.mode) : "");
    // progressive is parallel to results; when the result was not followed, its six last cells are
    // empty.
    const model::ProgressiveSummary& s = outcomes.progressive[i];
    if (s.followed) {
        csv.real(s.first_fiber_factor);
        // Both margins are taken against the load case's own ultimate factor.
        csv.real(model::margin_of_safety(s.first_fiber_factor, load_case.ultimate_factor));
        csv.real(s.last_ply_factor);
        csv.real(model::margin_of_safety(s.last_ply_factor, load_case.ultimate_factor));
        csv.integer(static_cast<int>(s.event_count));
        csv.text(ending_word(s.ending));
    } else {
        for (int cell = 0; cell < 6; ++cell) csv.empty();
    }
    csv.end_row();
}

// A result's rows of the events: one per ply failure of every event.
void event_rows(CsvRows& csv, const model::Study& study, std::string_view laminate,
                const model::LoadCaseOutcomes& outcomes, std::size_t i, std::size_t index) {
    const std::size_t criteria = study.criteria.size();
    const model::ProgressiveSummary& s = outcomes.progressive[i];
    // A result's events lie contiguously in outcomes.events from s.first_event, and each event's
    // failures contiguously from first_failure. Events numbered from 1: failure counts 2 and 1
    // give three rows, with event numbers 1, 1 and 2.
    for (std::size_t e = 0; e < s.event_count; ++e) {
        const model::ProgressiveEvent& event = outcomes.events[s.first_event + e];
        for (int f = 0; f < event.failure_count; ++f) {
            const model::PlyFailure& failure = outcomes.failures[static_cast<std::size_t>(event.first_failure + f)];
            csv.text(laminate);
            csv.text(study.load_cases[index / criteria].name);
            csv.text(criterion_key(study.criteria[index % criteria]));
            csv.integer(static_cast<int>(e + 1));
            csv.real(event.factor);
            csv.integer(failure.ply);
            csv.text(faces_word(failure.faces));
            csv.text(damage_word(failure.mode));
            // The before and after strains fill the "_before" and "_after" columns the constructor
            // names from MIDPLANE_KEYS.
            for (const float strain : event.before) csv.real(strain);
            for (const float strain : event.after) csv.real(strain);
            csv.end_row();
        }
    }
}

// The entries of results.json at the depth of a laminate's "results" array.
constexpr std::size_t RESULT_ENTRY_DEPTH = 4;

}  // namespace

// The JSON entries of the results, written to an unnamed file beside the
// results, each laminate's from where the previous one's end.
struct StudyStream::Spool {
    explicit Spool(const std::filesystem::path& folder) {
        // Made exclusively (never through a link), opened again through its
        // descriptor, and unnamed at once: it goes when the run ends.
        std::string name = (folder / ".velmora-spool-XXXXXX").string();
        const int descriptor = ::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            throw ResultFileError("cannot make a spool file in " + folder.string() + " (" + std::strerror(errno) + ")");
        ::unlink(name.c_str());
        // The path through /proc/self/fd gives the fstream read and write access to the same
        // unnamed file; after that the fstream holds its own descriptor, so the first one can be
        // closed.
        file.open("/proc/self/fd/" + std::to_string(descriptor), std::ios::in | std::ios::out | std::ios::binary);
        ::close(descriptor);
        if (!file) throw ResultFileError("cannot open a spool file in " + folder.string());
    }
    std::fstream file;
    // The writer of the laminate being written; empty between laminates.
    std::optional<JsonWriter> entries;
    // ends[l] is the file offset just past laminate l's entries.
    std::vector<std::streamoff> ends;  // per laminate
    // any[l] tells whether laminate l wrote at least one entry.
    std::vector<bool> any;             // per laminate
};

StudyStream::StudyStream(const model::Study& study, std::ostream& table, std::ostream* events,
                         const std::optional<std::filesystem::path>& spool_folder)
    : study_(study), table_(table) {
    // The headers must stay in the order in which table_row writes its sixteen cells.
    for (const std::string_view header :
         {"laminate", "load_case", "criterion", "ultimate_factor", "status", "reserve_factor", "margin_of_safety",
          "ply", "face", "mode", "first_fiber_factor", "first_fiber_margin", "last_ply_factor", "last_ply_margin",
          "events", "ending"})
        table_.text(header);
    table_.end_row();
    if (events) {
        events_.emplace(*events);
        for (const std::string_view header :
             {"laminate", "load_case", "criterion", "event", "factor", "ply", "faces", "mode"})
            events_->text(header);
        for (const std::string_view when : {"_before", "_after"})
            for (const std::string_view key : MIDPLANE_KEYS) events_->text(std::string(key).append(when));
        events_->end_row();
    }
    // Without a folder no spool exists and no JSON entries are kept; a spool that cannot be made
    // throws from this constructor.
    if (spool_folder) spool_ = std::make_unique<Spool>(*spool_folder);
}

StudyStream::~StudyStream() = default;

void StudyStream::rows(std::size_t laminate, const model::LoadCaseOutcomes& outcomes, std::size_t i,
                       std::size_t index) {
    const std::string_view name = study_.laminates[laminate].name;
    table_row(table_, study_, name, outcomes, i, index);
    if (events_) event_rows(*events_, study_, name, outcomes, i, index);
    if (spool_) {
        // The writer is made at a laminate's first entry, which also records that laminate's any
        // flag; end_laminate spills and drops it, so each laminate's entries stand on their own.
        if (!spool_->entries) {
            spool_->entries.emplace(spool_->file, RESULT_ENTRY_DEPTH);
            spool_->any.push_back(false);
        }
        write_result_entry(*spool_->entries, study_, outcomes, i, index, true);
        spool_->any.back() = true;
    }
}

void StudyStream::add(std::size_t laminate, const model::LoadCaseOutcomes& piece, std::size_t first_case) {
    // Under any other row setting, add writes nothing; kept results are written by end_laminate
    // instead.
    if (study_.results != model::ResultRows::all) return;
    // With 3 criteria and first_case 2, a piece of six results takes indices 6 to 11.
    const std::size_t first = first_case * study_.criteria.size();
    for (std::size_t i = 0; i < piece.results.size(); ++i) rows(laminate, piece, i, first + i);
}

void StudyStream::end_laminate(std::size_t laminate, const model::LaminateStudyResult& result) {
    if (study_.results == model::ResultRows::governing) {
        // Collects the first-ply and last-ply kept results; sorting by index and dropping equal
        // indices writes a result kept in both lists once.
        std::vector<const model::KeptResult*> kept;
        for (const auto* list : {&result.first_ply, &result.last_ply})
            for (const std::optional<model::KeptResult>& k : *list)
                if (k) kept.push_back(&*k);
        std::sort(kept.begin(), kept.end(), [](auto* a, auto* b) { return a->index < b->index; });
        kept.erase(std::unique(kept.begin(), kept.end(), [](auto* a, auto* b) { return a->index == b->index; }),
                   kept.end());
        for (const model::KeptResult* k : kept) rows(laminate, k->outcome, 0, k->index);
    }
    if (!spool_) return;
    if (spool_->entries) {
        spool_->entries->spill();
        spool_->entries.reset();
    } else {
        // A laminate with no entries still records its flag and an end equal to the previous one,
        // keeping `any` and `ends` indexed by laminate.
        spool_->any.push_back(false);
    }
    // Flushing first makes the put position cover every byte written for this laminate.
    spool_->file.flush();
    spool_->ends.push_back(spool_->file.tellp());
    if (!spool_->file) throw ResultFileError("cannot write the spool file of the results");
}

void StudyStream::finish() {
    // Only the two CSV outputs are spilled; the spool was already flushed at each end_laminate.
    table_.spill();
    if (events_) events_->spill();
}

void StudyStream::copy_entries(std::size_t laminate, std::ostream& out) const {
    if (!spool_) return;
    std::fstream& file = spool_->file;
    // Laminate l's bytes run from the previous laminate's end, or 0 for the first; ends {120, 120,
    // 300} copy 0 bytes for laminate 1 and 180 for laminate 2.
    const std::streamoff begin = laminate == 0 ? 0 : spool_->ends[laminate - 1];
    std::streamoff left = spool_->ends[laminate] - begin;
    // Clears any end-of-file or failure state left by an earlier copy, which would otherwise block
    // the seek and the reads.
    file.clear();
    file.seekg(begin);
    char buffer[1 << 16];
    while (left > 0 && file) {
        // Copies in chunks of at most 64 KiB.
        const auto size = static_cast<std::streamsize>(std::min<std::streamoff>(left, sizeof buffer));
        file.read(buffer, size);
        out.write(buffer, file.gcount());
        left -= file.gcount();
    }
    // A read that stops before the recorded end throws.
    if (left != 0) throw ResultFileError("cannot read the spool file of the results");
}

// False whenever there is no spool.
bool StudyStream::any_entries(std::size_t laminate) const { return spool_ && spool_->any[laminate]; }

void write_last_ply_envelopes(std::ostream& out, const StudyReport& report) {
    // The study must ask for a last-ply envelope; it is dereferenced unchecked.
    const model::LastPlyEnvelopeRequest& request = *report.study.last_ply_envelope;
    const std::string first(model::RESULTANT_NAMES[request.resultants.first]);
    const std::string second(model::RESULTANT_NAMES[request.resultants.second]);
    CsvRows csv(out);
    for (const std::string& header : {std::string("laminate"), std::string("point"), std::string("angle"),
                                      "first_ply_" + first, "first_ply_" + second, "last_ply_" + first,
                                      "last_ply_" + second, std::string("events")})
        csv.text(header);
    csv.end_row();
    // One row per envelope point, numbered from 1 within its laminate; a laminate without points
    // adds no rows.
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const std::vector<model::LastPlyEnvelopePoint>& points = report.laminates[l].envelope;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const model::LastPlyEnvelopePoint& p = points[k];
            csv.text(report.study.laminates[l].name);
            csv.integer(static_cast<int>(k + 1));
            csv.real(p.angle_degrees);
            csv.real(p.first_ply[0]);
            csv.real(p.first_ply[1]);
            csv.real(p.last_ply[0]);
            csv.real(p.last_ply[1]);
            csv.integer(p.events);
            csv.end_row();
        }
    }
    // Writes out the rows still buffered.
    csv.spill();
}

void write_first_ply_envelopes(std::ostream& out, const StudyReport& report) {
    const model::ResultantPair& resultants = report.study.first_ply_envelope->resultants;
    CsvRows csv(out);
    // The columns are the same for every laminate: those of the study's criteria.
    csv.text("laminate");
    // The columns come from the study's criteria, not from any laminate's envelopes.
    for (const std::string& column : envelope_table_columns(resultants, report.study.criteria)) csv.text(column);
    csv.end_row();
    for (std::size_t l = 0; l < report.laminates.size(); ++l)
        write_envelope_rows(csv, envelope_table(resultants, report.laminates[l].first_ply_envelopes),
                            std::string_view(report.study.laminates[l].name), ModeWords::keys);
    csv.spill();
}

}  // namespace velmora::report

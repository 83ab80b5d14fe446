/*
 * Analyses the laminates of a study one after another. For each laminate it first builds the case,
 * stiffness, criterion check and engineering constants, then runs the load cases in pieces of
 * LOAD_CASE_PIECE. Each piece is tallied into the laminate's kept result and handed to a
 * ResultSink before the next is computed, then the envelopes are computed, and end_laminate comes
 * last. PieceProgress turns a piece's count into a count over all of the laminate's load cases.
 * Collector is the sink for the overload that keeps every outcome; it joins pieces with
 * append_outcomes, which shifts each piece's indices past the events and failures already held.
 */
#include "study/study_analysis.hpp"

#include "failure/criteria_envelopes.hpp"
#include "failure/load_case_set.hpp"
#include "mechanics/laminate_moduli.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "study/validation.hpp"

#include <algorithm>
#include <optional>
#include <span>

namespace velmora::study {

namespace {

// The progress of one piece told as the progress through all load cases.
class PieceProgress final : public parallel::Progress {
public:
    PieceProgress(parallel::Progress& all, std::size_t first, std::size_t count)
        : all_(all), first_(first), count_(count) {}
    // The second argument is ignored: with first_ 16384 and 100 done, it reports 16484 of count_,
    // which holds every load case of the laminate.
    void items_done(std::size_t done, std::size_t) noexcept override { all_.items_done(first_ + done, count_); }

private:
    parallel::Progress& all_;
    std::size_t first_;
    std::size_t count_;
};

// Keeps every piece of one laminate.
class Collector final : public ResultSink {
public:
    explicit Collector(model::LoadCaseOutcomes& all) : all_(all) {}
    // Pieces are appended in arrival order, so the results stay in case order because
    // analyse_laminate adds them in ascending first_case.
    void add(std::size_t, const model::LoadCaseOutcomes& piece, std::size_t) override { append_outcomes(all_, piece); }
    void end_laminate(std::size_t, const model::LaminateStudyResult&) override {}

private:
    model::LoadCaseOutcomes& all_;
};

}  // namespace

void append_outcomes(model::LoadCaseOutcomes& all, const model::LoadCaseOutcomes& piece) {
    // Offsets are taken before anything is appended, because a piece's first_event and
    // first_failure index its own vectors: with 10 events already held, a summary's first_event of
    // 3 becomes 13.
    const std::size_t events = all.events.size();
    const auto failures = static_cast<int>(all.failures.size());
    all.results.insert(all.results.end(), piece.results.begin(), piece.results.end());
    for (model::ProgressiveSummary summary : piece.progressive) {
        summary.first_event += events;
        all.progressive.push_back(summary);
    }
    for (model::ProgressiveEvent event : piece.events) {
        event.first_failure += failures;
        all.events.push_back(event);
    }
    all.failures.insert(all.failures.end(), piece.failures.begin(), piece.failures.end());
}

model::LaminateStudyResult analyse_laminate(const model::Study& study, std::size_t laminate,
                                            parallel::WorkPool& pool, ResultSink& sink, StudyProgress* progress) {
    model::LaminateStudyResult result;
    const std::size_t criteria = study.criteria.size();
    result.analysis = model::analysis_case_of(study, study.laminates.at(laminate));
    result.stiffness = mechanics::laminate_stiffness(result.analysis);
    // The check runs after the stiffness is built and before the constants are computed; its
    // message becomes the exception text.
    if (std::optional<std::string> fault = criterion_problem(study, result.analysis))
        throw model::UnanalysableCase(*fault);
    result.constants = mechanics::engineering_constants(result.analysis, result.stiffness);
    result.first_ply.resize(criteria);
    result.last_ply.resize(criteria);
    // Either pointer may be null, and then no piece reports progress.
    parallel::Progress* load_cases = progress ? progress->load_cases(laminate) : nullptr;
    // The load cases are analysed a piece at a time, each piece handed on
    // before the next is analysed.
    const std::span<const model::LoadCase> all(study.load_cases);
    for (std::size_t first = 0; first < all.size(); first += LOAD_CASE_PIECE) {
        // The last piece holds the rest: 40000 cases give pieces of 16384, 16384 and 7232.
        const std::size_t count = std::min(LOAD_CASE_PIECE, all.size() - first);
        std::optional<PieceProgress> piece_progress;
        if (load_cases) piece_progress.emplace(*load_cases, first, all.size());
        const model::LoadCaseOutcomes piece =
            failure::load_case_outcomes(result.analysis, result.stiffness, all.subspan(first, count), study.criteria,
                                        study.progressive, pool, piece_progress ? &*piece_progress : nullptr);
        // The piece's offset and the full load-case list let the tally place the piece's results
        // among all the study's load cases.
        model::tally_results(result, piece, first, study.load_cases, criteria);
        // Each piece goes out of scope at the end of its iteration, so only one piece of outcomes
        // is held at a time.
        sink.add(laminate, piece, first);
    }
    if (study.first_ply_envelope)
        result.first_ply_envelopes = failure::envelopes_in_plane(
            result.analysis, result.stiffness, study.first_ply_envelope->resultants, study.criteria, pool);
    if (study.last_ply_envelope)
        result.envelope = failure::last_ply_envelope(result.analysis, *study.last_ply_envelope, study.progressive, pool,
                                                     progress ? progress->envelope_directions(laminate) : nullptr);
    // Reached only when nothing above threw, so a sink sees end_laminate only for a laminate that
    // was fully analysed.
    sink.end_laminate(laminate, result);
    return result;
}

LaminateOutcomes analyse_laminate(const model::Study& study, std::size_t laminate, parallel::WorkPool& pool) {
    LaminateOutcomes all;
    Collector collector(all.outcomes);
    all.result = analyse_laminate(study, laminate, pool, collector);
    return all;
}

std::vector<model::LaminateStudyResult> analyse_study(const model::Study& study, parallel::WorkPool& pool,
                                                      ResultSink& sink, StudyProgress* progress) {
    std::vector<model::LaminateStudyResult> laminates;
    laminates.reserve(study.laminates.size());
    for (std::size_t l = 0; l < study.laminates.size(); ++l) {
        try {
            laminates.push_back(analyse_laminate(study, l, pool, sink, progress));
        } catch (const model::Error& error) {
            // Result-file errors from the sink pass unchanged; any other model::Error is rethrown
            // naming the laminate, and exceptions of other types escape untouched.
            if (error.kind() == model::ErrorKind::result_file) throw;
            throw LaminateError(study.laminates[l].name, error);
        }
    }
    return laminates;
}

}  // namespace velmora::study

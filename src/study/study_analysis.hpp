#pragma once

#include "model/error.hpp"
#include "model/study.hpp"
#include "model/study_results.hpp"
#include "parallel/work_pool.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::study {

// Load cases analysed and handed on at a time: a few megabytes of results.
inline constexpr std::size_t LOAD_CASE_PIECE = 16384;

// Where the results of a study go as they are computed, so that the results
// of millions of load cases never need to be held at once: a file written row
// by row, or a collection in memory (collect_outcomes).
class ResultSink {
public:
    virtual ~ResultSink() = default;
    // The outcomes of load cases first_case, first_case + 1, ... of laminate
    // `laminate` (from 0), under every criterion of the study.
    virtual void add(std::size_t laminate, const model::LoadCaseOutcomes& piece, std::size_t first_case) = 0;
    // The laminate's results are all added; `result` is what it keeps of them.
    virtual void end_laminate(std::size_t laminate, const model::LaminateStudyResult& result) = 0;
};

// The progress of a laminate's loops; each may be left without a count.
class StudyProgress {
public:
    virtual ~StudyProgress() = default;
    // The count of the laminate's load cases, over all its pieces.
    virtual parallel::Progress* load_cases(std::size_t laminate) = 0;
    // The count of the directions of its last-ply envelope.
    virtual parallel::Progress* envelope_directions(std::size_t laminate) = 0;
};

// One laminate of the study (`laminate`, from 0) under every load case and
// every criterion: its case, stiffness and engineering constants, the
// first-ply result of every load case and criterion (handed to `sink` a piece
// of LOAD_CASE_PIECE load cases at a time; the returned result keeps each
// criterion's governing case, the governing result and the sequences to the
// last ply that are pictured), and its first-ply and last-ply envelopes where
// the study asks for them. Throws model::UnanalysableCase when a criterion
// cannot judge the laminate's materials (criterion_problem), model::Error for
// a stiffness that cannot be inverted or stresses that are not finite, and
// passes on what `sink` throws.
model::LaminateStudyResult analyse_laminate(const model::Study& study, std::size_t laminate,
                                            parallel::WorkPool& pool, ResultSink& sink,
                                            StudyProgress* progress = nullptr);

// Every outcome of one laminate, held at once, and what it keeps of them.
struct LaminateOutcomes {
    model::LaminateStudyResult result;
    model::LoadCaseOutcomes outcomes;  // results[case * criteria + c], as a sink receives them
};
LaminateOutcomes analyse_laminate(const model::Study& study, std::size_t laminate, parallel::WorkPool& pool);

// An analysis error of one laminate of a study, naming it.
class LaminateError : public model::Error {
public:
    LaminateError(std::string name, const model::Error& error)
        : model::Error(error.kind(), error.what()), laminate(std::move(name)) {}
    std::string laminate;
};

// Every laminate of the study in order (analyse_laminate), their results
// handed to `sink` as they are computed. An error of a laminate's analysis is
// thrown as LaminateError; model::ErrorKind::result_file errors of the sink
// pass unchanged.
std::vector<model::LaminateStudyResult> analyse_study(const model::Study& study, parallel::WorkPool& pool,
                                                      ResultSink& sink, StudyProgress* progress = nullptr);

// Appends `piece` to `all`, its events and ply failures renumbered.
void append_outcomes(model::LoadCaseOutcomes& all, const model::LoadCaseOutcomes& piece);

}  // namespace velmora::study

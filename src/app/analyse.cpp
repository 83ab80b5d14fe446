#include "app/analyse.hpp"

#include "app/errors.hpp"
#include "app/progress_line.hpp"
#include "failure/criteria_envelopes.hpp"
#include "failure/load_case_set.hpp"
#include "input/case_file.hpp"
#include "input/case_file_error.hpp"
#include "criteria/criteria_table.hpp"
#include "mechanics/laminate_moduli.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/criteria_results.hpp"
#include "model/error.hpp"
#include "model/study_results.hpp"
#include "files/folder_lock.hpp"
#include "report/study_files.hpp"
#include "report/study_report.hpp"
#include "unicode/printable.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PREFIX = "velmora: ";

// Every criterion the study analyses the laminate by must be able to judge
// its plies' materials (Tsai-Wu needs strengths its single-precision
// coefficients can hold), as in the dialogue.
void require_judgeable(const model::Study& study, const model::AnalysisCase& analysis) {
    std::vector<model::FailureCriterion> used = study.criteria;
    if (study.last_ply_envelope) used.push_back(study.last_ply_envelope->criterion);
    std::vector<std::string> names;
    for (const model::NamedMaterial& material : study.materials) names.push_back(material.name);
    for (const criteria::CriterionRow& row : criteria::CRITERIA) {
        if (std::find(used.begin(), used.end(), row.criterion) == used.end()) continue;
        if (std::optional<std::string> fault =
                criteria::criterion_fault(row.criterion, analysis.layup, analysis.material_tables(), names))
            throw model::UnanalysableCase(*fault);
    }
}

// An output folder the run made, taken away again if the run leaves it empty.
class MadeFolder {
public:
    explicit MadeFolder(fs::path folder) : folder_(std::move(folder)) {}
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;
    ~MadeFolder() {
        std::error_code ignored;
        fs::remove(folder_, ignored);  // only an empty folder is removed
    }

private:
    fs::path folder_;
};

// Load cases analysed and written at a time: a few megabytes of results.
constexpr std::size_t LOAD_CASE_PIECE = 16384;

// The progress of one piece told as the progress through all load cases.
class PieceProgress final : public parallel::Progress {
public:
    PieceProgress(parallel::Progress& all, std::size_t first, std::size_t count)
        : all_(all), first_(first), count_(count) {}
    void items_done(std::size_t done, std::size_t) noexcept override { all_.items_done(first_ + done, count_); }

private:
    parallel::Progress& all_;
    std::size_t first_;
    std::size_t count_;
};

// An analysis error of one laminate, on its way out of the result set.
class LaminateFailure : public model::Error {
public:
    LaminateFailure(std::string name, const model::Error& error)
        : model::Error(error.kind(), error.what()), laminate(std::move(name)) {}
    std::string laminate;
};

}  // namespace

int run_analyse(const AnalyseRequest& request, std::ostream& out, std::ostream& err, parallel::WorkPool& pool,
                const ProgressDisplay& display) {
    model::Study study;
    try {
        study = input::read_case_file(request.case_file);
    } catch (const input::CaseFileError& error) {
        return report_error(err, "velmora", error);
    }
    if (!request.criteria.empty()) {
        study.criteria.clear();
        for (const criteria::CriterionRow& row : criteria::CRITERIA)
            if (std::find(request.criteria.begin(), request.criteria.end(), row.criterion) != request.criteria.end())
                study.criteria.push_back(row.criterion);
    }
    try {
        input::require_study_size(study, request.case_file.string());
    } catch (const input::CaseFileError& error) {
        return report_error(err, "velmora", error);
    }

    const fs::path& folder = request.output_folder;
    std::optional<MadeFolder> made_folder;
    std::error_code status_error;
    if (fs::status(folder, status_error).type() == fs::file_type::not_found) {
        // An output folder that does not exist yet is made, in a parent that does.
        if (!fs::create_directory(folder, status_error)) {
            const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
            err << PREFIX << "cannot make the output folder " << unicode::printable(folder.string()) << ": "
                << (fs::exists(parent) ? status_error.message()
                                       : "no such folder: " + unicode::printable(parent.string()))
                << '\n';
            return 2;
        }
        made_folder.emplace(folder);
    } else if (!fs::is_directory(folder, status_error)) {
        err << PREFIX << "not a folder: " << unicode::printable(folder.string()) << '\n';
        return 2;
    }
    // One run at a time in an output folder, until its last result is in
    // place: two runs side by side would mix their result sets.
    files::FolderLock lock(folder);
    if (lock.state() == files::FolderLock::State::taken) return report_folder_in_use(err, "velmora", folder);

    // Every file this run writes or removes, checked before anything is
    // computed: none may be an input, and the picture folder must be usable.
    const std::string stem = request.case_file.stem().string();
    report::StudyFiles outputs;
    try {
        outputs = report::plan_study_files(folder, stem, study);
    } catch (const model::Error& error) {
        return report_error(err, "velmora", error);
    }
    if (const auto clash = report::first_input_clash(outputs, {request.case_file, study.load_case_file})) {
        if (clash->removed)
            err << PREFIX << "the input " << unicode::printable(clash->input.string()) << " is the earlier result "
                << unicode::printable(clash->output.string()) << ", which this run removes";
        else
            err << PREFIX << "the result file " << unicode::printable(clash->output.string())
                << " would replace the input " << unicode::printable(clash->input.string());
        err << "; choose another output folder with -o\n";
        return 2;
    }

    std::vector<model::LaminateStudyResult> laminates;
    laminates.reserve(study.laminates.size());
    ProgressLine progress(err, display, study.laminates.size());
    const std::string case_file_name = request.case_file.string();
    const std::size_t criteria = study.criteria.size();
    // The load cases are analysed a piece at a time, each piece's rows
    // written before the next is analysed: the results of millions of load
    // cases never need to be held at once.
    const auto analyse = [&](report::StudyStream& stream) {
        for (std::size_t l = 0; l < study.laminates.size(); ++l) {
            const model::StudyLaminate& laminate = study.laminates[l];
            try {
                model::LaminateStudyResult& result = laminates.emplace_back();
                result.analysis = model::analysis_case_of(study, laminate);
                result.stiffness = mechanics::laminate_stiffness(result.analysis);
                require_judgeable(study, result.analysis);
                result.constants = mechanics::engineering_constants(result.analysis, result.stiffness);
                result.first_ply.resize(criteria);
                result.last_ply.resize(criteria);
                ProgressLine::Stage load_cases = progress.stage(laminates.size(), "load cases");
                const std::span<const model::LoadCase> all(study.load_cases);
                for (std::size_t first = 0; first < all.size(); first += LOAD_CASE_PIECE) {
                    const std::size_t count = std::min(LOAD_CASE_PIECE, all.size() - first);
                    PieceProgress piece_progress(load_cases, first, all.size());
                    const model::LoadCaseOutcomes piece =
                        failure::load_case_outcomes(result.analysis, result.stiffness, all.subspan(first, count),
                                                    study.criteria, study.progressive, pool, &piece_progress);
                    model::tally_results(result, piece, first, study.load_cases, criteria);
                    stream.add(l, piece, first);
                }
                if (study.first_ply_envelope)
                    result.first_ply_envelopes =
                        failure::envelopes_in_plane(result.analysis, result.stiffness,
                                                    study.first_ply_envelope->resultants, study.criteria, pool);
                ProgressLine::Stage directions = progress.stage(laminates.size(), "last-ply envelope directions");
                if (study.last_ply_envelope)
                    result.envelope = failure::last_ply_envelope(result.analysis, *study.last_ply_envelope,
                                                                 study.progressive, pool, &directions);
                stream.end_laminate(l, result);
            } catch (const model::Error& error) {
                if (error.kind() == model::ErrorKind::result_file) throw;
                throw LaminateFailure(laminate.name, error);
            }
        }
    };

    const report::StudyReport contents{study, case_file_name, laminates};
    try {
        report::write_study_files(outputs, contents, analyse);
    } catch (const LaminateFailure& failure) {
        progress.clear();
        err << PREFIX << unicode::printable("laminate " + failure.laminate + ": " + failure.what()) << '\n';
        return exit_status(failure.kind());
    } catch (const model::Error& error) {
        progress.clear();
        return report_error(err, "velmora", error);
    }
    progress.clear();
    lock.release();
    report::write_study_summary(out, contents);
    out << "\nresults:";
    for (std::size_t i = 0; i < outputs.tables.size(); ++i)
        out << (i == 0 ? " " : ", ") << unicode::printable(outputs.tables[i].path.string());
    out << '\n';
    const std::size_t pictures = outputs.pictures.size();
    if (pictures != 0)
        out << "pictures: " << pictures << (pictures == 1 ? " picture in " : " pictures in ")
            << unicode::printable(outputs.picture_folder.string()) << '\n';
    out.flush();
    if (!out) {
        err << PREFIX << "standard output could not be written; what the console shows is incomplete\n";
        return 1;
    }
    return 0;
}

}  // namespace velmora::app

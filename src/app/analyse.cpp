#include "app/analyse.hpp"

#include "app/errors.hpp"
#include "app/progress_line.hpp"
#include "cases/case_file.hpp"
#include "cases/case_file_error.hpp"
#include "criteria/criteria_table.hpp"
#include "files/folder_lock.hpp"
#include "model/error.hpp"
#include "model/study_results.hpp"
#include "study/study_analysis.hpp"
#include "study/validation.hpp"
#include "study_report/study_files.hpp"
#include "study_report/study_report.hpp"
#include "unicode/printable.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PREFIX = "velmora: ";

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

// The progress of a laminate's loops on the progress line.
class LaminateStages final : public study::StudyProgress {
public:
    explicit LaminateStages(ProgressLine& line) : line_(line) {}
    parallel::Progress* load_cases(std::size_t laminate) override {
        return &load_cases_.emplace(line_.stage(laminate + 1, "load cases"));
    }
    parallel::Progress* envelope_directions(std::size_t laminate) override {
        return &directions_.emplace(line_.stage(laminate + 1, "last-ply envelope directions"));
    }

private:
    ProgressLine& line_;
    std::optional<ProgressLine::Stage> load_cases_;
    std::optional<ProgressLine::Stage> directions_;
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
    // The criteria of the command line may make the study too big for a run.
    if (const std::vector<study::Problem> size = study::size_problems(study); !size.empty())
        return report_error(err, "velmora",
                            input::CaseFileError(request.case_file.string() + ": " + study::describe(size.front())));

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
    ProgressLine progress(err, display, study.laminates.size());
    LaminateStages stages(progress);
    const std::string case_file_name = request.case_file.string();
    // The results are written as they are computed, a piece of load cases
    // at a time.
    const auto analyse = [&](report::StudyStream& stream) {
        laminates = study::analyse_study(study, pool, stream, &stages);
    };

    const report::StudyReport contents{study, case_file_name, laminates};
    try {
        report::write_study_files(outputs, contents, analyse);
    } catch (const study::LaminateError& failure) {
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

#include "app/analyse.hpp"

#include "app/errors.hpp"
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
#include "report/result_file.hpp"
#include "report/study_pictures.hpp"
#include "report/study_report.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>

namespace velmora::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PREFIX = "velmora: ";

// Whether writing `output` would replace the file at `input`.
bool same_file(const fs::path& output, const fs::path& input) {
    std::error_code error;
    return fs::equivalent(output, input, error) && !error;
}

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

// Writes the pictures into `folder`, made when missing, and removes the
// pictures an earlier run left there that this run no longer draws (a load
// case since removed, or no longer followed to the last ply); other files in
// the folder are left alone.
void write_pictures(const fs::path& folder, const report::StudyReport& contents,
                    const std::vector<report::StudyPicture>& pictures) {
    std::error_code error;
    fs::create_directory(folder, error);
    if (error || !fs::is_directory(folder, error))
        throw report::ResultFileError("cannot create the folder " + folder.string() +
                                      (error ? " (" + error.message() + ")" : " (a file has its name)"));
    std::set<std::string> drawn;
    for (const report::StudyPicture& picture : pictures) {
        drawn.insert(picture.file_name);
        report::write_result_file(folder / picture.file_name, [&](std::ostream& file) {
            report::write_study_picture(file, contents, picture);
        });
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const bool ours = std::any_of(std::begin(report::STUDY_PICTURE_PREFIXES),
                                      std::end(report::STUDY_PICTURE_PREFIXES),
                                      [&](std::string_view prefix) { return name.starts_with(prefix); }) &&
                          name.ends_with(".svg");
        if (ours && !drawn.contains(name) && entry.is_regular_file(error)) report::remove_result_file(entry.path());
    }
}

}  // namespace

int run_analyse(const AnalyseRequest& request, std::ostream& out, std::ostream& err, failure::WorkPool& pool) {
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

    const fs::path& folder = request.output_folder;
    std::error_code status_error;
    if (!fs::is_directory(folder, status_error)) {
        err << PREFIX << (fs::exists(folder, status_error) ? "not a folder: " : "no such folder: ") << folder.string()
            << '\n';
        return 2;
    }
    // The result files this study writes.
    const report::StudyFileNames names = report::study_file_names(request.case_file.stem().string());
    struct Output {
        fs::path path;
        void (*write)(std::ostream&, const report::StudyReport&);
    };
    std::vector<Output> outputs = {{folder / names.table, report::write_study_table},
                                   {folder / names.document, report::write_study_document}};
    if (report::any_progressive(study)) outputs.push_back({folder / names.events, report::write_study_events});
    if (study.first_ply_envelope)
        outputs.push_back({folder / names.first_ply_envelopes, report::write_first_ply_envelopes});
    if (study.last_ply_envelope) outputs.push_back({folder / names.envelope, report::write_last_ply_envelopes});
    for (const Output& output : outputs) {
        for (const fs::path& input : {request.case_file, fs::path(study.load_case_file)}) {
            if (input.empty() || !same_file(output.path, input)) continue;
            err << PREFIX << "the result file " << output.path.string() << " would replace the input "
                << input.string() << "; choose another output folder with -o\n";
            return 2;
        }
    }

    std::vector<model::LaminateStudyResult> laminates;
    laminates.reserve(study.laminates.size());
    for (const model::StudyLaminate& laminate : study.laminates) {
        try {
            model::LaminateStudyResult& result = laminates.emplace_back();
            result.analysis = model::analysis_case_of(study, laminate);
            result.stiffness = mechanics::laminate_stiffness(result.analysis);
            require_judgeable(study, result.analysis);
            result.constants = mechanics::engineering_constants(result.analysis, result.stiffness);
            result.cases = failure::load_case_outcomes(result.analysis, result.stiffness, study.load_cases,
                                                       study.criteria, study.progressive, pool);
            result.governing = model::governing_result(result.cases.results);
            if (study.first_ply_envelope)
                result.first_ply_envelopes = failure::envelopes_in_plane(
                    result.analysis, result.stiffness, study.first_ply_envelope->resultants, study.criteria, pool);
            if (study.last_ply_envelope)
                result.envelope =
                    failure::last_ply_envelope(result.analysis, *study.last_ply_envelope, study.progressive, pool);
        } catch (const model::Error& error) {
            err << PREFIX << "laminate " << laminate.name << ": " << error.what() << '\n';
            return exit_status(error.kind());
        }
    }

    const std::string case_file_name = request.case_file.string();
    const report::StudyReport contents{study, case_file_name, laminates};
    const std::vector<report::StudyPicture> pictures = report::study_pictures(contents);
    const fs::path picture_folder = folder / report::study_picture_folder(request.case_file.stem().string());
    try {
        for (const Output& output : outputs)
            report::write_result_file(output.path, [&](std::ostream& file) { output.write(file, contents); });
        if (!pictures.empty()) write_pictures(picture_folder, contents, pictures);
    } catch (const model::Error& error) {
        return report_error(err, "velmora", error);
    }
    report::write_study_summary(out, contents);
    out << "\nresults:";
    for (std::size_t i = 0; i < outputs.size(); ++i) out << (i == 0 ? " " : ", ") << outputs[i].path.string();
    out << '\n';
    if (!pictures.empty())
        out << "pictures: " << pictures.size() << (pictures.size() == 1 ? " picture in " : " pictures in ")
            << picture_folder.string() << '\n';
    out.flush();
    if (!out) {
        err << PREFIX << "standard output could not be written; what the console shows is incomplete\n";
        return 1;
    }
    return 0;
}

}  // namespace velmora::app

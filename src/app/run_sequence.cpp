#include "app/run_sequence.hpp"

#include "app/errors.hpp"
#include "failure/criteria_at_unit_loads.hpp"
#include "failure/criteria_envelopes.hpp"
#include "failure/failure_envelope.hpp"
#include "failure/first_ply_failure.hpp"
#include "files/folder_lock.hpp"
#include "dialogue/dialogue.hpp"
#include "mechanics/laminate_moduli.hpp"
#include "mechanics/ply_strains.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/error.hpp"
#include "answer/answer_json.hpp"
#include "answer/console_summary.hpp"
#include "answer/detailed_report.hpp"
#include "answer/envelope_file.hpp"
#include "report/envelope_pictures.hpp"
#include "report/envelope_table.hpp"
#include "report/result_file.hpp"

#include <string>
#include <system_error>

namespace velmora::app {

namespace {

constexpr std::string_view PROGRAM = "velmora";

// "Answer.json": every result of a mode 1 run at full precision.
void write_answer_json(const std::filesystem::path& folder, const model::AnalysisCase& analysis,
                       const model::LaminateStiffness& stiffness, const model::FirstPlyResult& result) {
    const failure::CriteriaAtUnitLoads criteria = failure::criteria_at_unit_loads(analysis, result);
    const model::EngineeringConstants constants = mechanics::engineering_constants(analysis, stiffness);
    const model::PlyStrains strains = mechanics::ply_strains(analysis.layup, result.at_failure);
    report::write_result_file(folder / report::ANSWER_JSON_FILE_NAME, [&](std::ostream& out) {
        report::write_answer_json(out, {analysis, stiffness, constants, result, criteria, strains});
    });
}

// Mode 1: the factor on the unit loads, "Answer.txt" and "Answer.json", then
// the summary. A residual failure is reported on the console and in
// "Answer.json" only; an "Answer.txt" of an earlier run is then removed, so
// that the result files in the folder all describe this run.
void run_unit_loads(text::Console& console, const std::filesystem::path& folder,
                    const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness) {
    const model::FirstPlyResult result = failure::first_ply_failure(analysis, stiffness);
    if (result.residual_failure()) {
        report::write_residual_failure(console.out, analysis.criterion);
        console.out.flush();
        write_answer_json(folder, analysis, stiffness, result);
        report::remove_result_file(folder / report::REPORT_FILE_NAME);
        return;
    }
    console.out.flush();
    report::write_result_file(folder / report::REPORT_FILE_NAME, [&](std::ostream& out) {
        report::write_detailed_report(out, analysis, stiffness, result);
    });
    write_answer_json(folder, analysis, stiffness, result);
    report::write_first_ply_summary(console.out, result);
}

// Mode 2: the envelope, "Envelop.txt", the table and picture of every
// criterion of the dialogue's menu ("Envelop.csv", "Envelop.svg"), then the
// closing lines. When the
// residual stresses alone fail the laminate none of the files is written.
void run_envelope(text::Console& console, const std::filesystem::path& folder,
                  const model::AnalysisCase& analysis, const model::LaminateStiffness& stiffness,
                  parallel::WorkPool& pool) {
    const model::EnvelopeResult envelope = failure::failure_envelope(analysis, stiffness, pool);
    switch (envelope.status) {
    case model::EnvelopeResult::Status::residual_failure:
        report::write_residual_failure(console.out, analysis.criterion);
        return;
    case model::EnvelopeResult::Status::unanalysable: throw model::UnanalysableCase(envelope.unanalysable_cause);
    case model::EnvelopeResult::Status::found: break;
    }
    console.out.flush();
    report::write_result_file(folder / report::ENVELOPE_FILE_NAME, [&](std::ostream& out) {
        report::write_envelope_file(out, analysis, envelope);
    });
    const report::EnvelopeTable table = report::envelope_table(
        analysis.envelope,
        failure::envelopes_of_criteria(analysis, stiffness, envelope, model::DIALOGUE_CRITERIA, pool));
    report::write_result_file(folder / report::ENVELOPE_TABLE_FILE_NAME,
                              [&](std::ostream& out) { report::write_envelope_table(out, table); });
    report::write_result_file(folder / report::ENVELOPE_PICTURE_FILE_NAME, [&](std::ostream& out) {
        report::write_envelope_picture(out, analysis, table, envelope.axis);
    });
    report::write_envelope_done(console.out);
}

// Whether everything written to the console reached it; when it did not
// (standard output on a full device, a closed pipe), the one line on
// standard error says so.
bool console_written(text::Console& console) {
    console.out.flush();
    if (console.out) return true;
    console.err << PROGRAM << ": standard output could not be written; what the console shows is incomplete\n";
    return false;
}

}  // namespace

int run_program(text::Console& streams, const std::filesystem::path& folder, parallel::WorkPool& pool) {
    // Warnings on the way name the program too.
    text::Console console{streams.in, streams.out, streams.err, PROGRAM};
    // One run at a time in a folder, from before the first data file is read
    // until the last result file is written: two runs side by side would
    // leave the files of one beside those of the other.
    files::FolderLock lock(folder);
    if (lock.state() == files::FolderLock::State::taken) return report_folder_in_use(console.err, PROGRAM, folder);
    input::write_banner(console.out);
    try {
        const model::AnalysisCase analysis = input::ask_analysis_case(console, folder);
        const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
        switch (analysis.mode) {
        case model::AnalysisMode::unit_loads: run_unit_loads(console, folder, analysis, stiffness); break;
        case model::AnalysisMode::failure_envelope: run_envelope(console, folder, analysis, stiffness, pool); break;
        }
    } catch (const model::Error& error) {
        console.out.flush();
        return report_error(console.err, PROGRAM, error);
    }
    // Every file is written: the pause keeps no other run waiting.
    lock.release();
    if (!console_written(console)) return 1;
    text::pause_for_enter(console);
    return console_written(console) ? 0 : 1;
}

int run_program(text::Console& console, const std::filesystem::path& folder) {
    parallel::WorkPool pool;
    return run_program(console, folder, pool);
}

}  // namespace velmora::app

/*
 * Drives the whole input dialogue with scripted keyboard text and checks three things: the
 * transcript, the filled AnalysisCase, and the data files left in a scratch folder. whole_dialogue
 * turns ask_analysis_case into a step for run_scripted, which catches any InputFailure. FIRST_RUN
 * types every block at the keyboard, which saves PROPERTY, FSTRS.DAT and LAMINATE. SECOND_RUN then
 * answers Y to each file question and must rebuild the same inputs. The remaining tests cover
 * envelope mode, the retries of the mode question, and a script cut after any line, which must end
 * the run with end_of_input.
 */
#include "dialogue/dialogue.hpp"

#include "dialogue/data_files.hpp"
#include "dialogue/dialogue_harness.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "dialogue/dialogue_texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velmora::model::AnalysisCase;
using velmora::model::AnalysisMode;
using velmora::model::FailureCriterion;
using velmora::testing::make_scratch_folder;
using velmora::testing::read_file;
using velmora::testing::run_scripted;
using velmora::testing::same_materials;
using velmora::testing::same_plies;
using velmora::testing::same_strengths;
using velmora::text::Console;
using velmora::text::ReadOutcome;
namespace texts = velmora::testing::texts;
namespace fs = std::filesystem;

// The folder is captured by value, so the step keeps its own copy of the path. The assignment
// replaces the whole case, so nothing held before the run survives it.
auto whole_dialogue(const fs::path& folder) {
    return [folder](AnalysisCase& analysis, Console& console) {
        analysis = velmora::input::ask_analysis_case(console, folder);
    };
}

// A first run at the keyboard, mode 1: two materials, a [0/45/-45/90]s
// laminate of material 1, unit load Nxx, cure at 177, service at 21.
const std::string FIRST_RUN =
    "1\n"
    "N\n" "2\n"
    "181e9 10.3e9 0.28 7.17e9\n" "0.02e-6 22.5e-6\n" "0 0.6\n" "0.000125\n"
    "38.6e9 8.27e9 0.26 4.14e9\n" "8.6e-6 22.1e-6\n" "0 0.6\n" "0.000125\n"
    "Y\n"
    "N\n" "1500e6 1500e6 40e6 246e6 68e6\n" "1062e6 610e6 31e6 118e6 72e6\n" "Y\n"
    "N\n" "Y\n" "4\n" "1 0\n" "1 45\n" "1 -45\n" "1 90\n" "Y\n"
    "1 0 0 0 0 0\n" "Y\n"
    "177\n" "21\n" "0.5\n" "Y\n"
    "3\n";

// The next run takes every block from the files the first one saved.
const std::string SECOND_RUN = "1\nY\nY\nY\nY\nY\nY\n1 0 0 0 0 0\nY\n177\n21\n0.5\nY\n3\n";

// Compares every entered input of two cases, taking the material and ply counts from a because the
// same_* helpers look only at the first count entries. Only the temperature and moisture deltas
// are compared, not the stress-free and service temperatures, and the envelope choice is left out.
void expect_same_inputs(const AnalysisCase& a, const AnalysisCase& b) {
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.material_count, b.material_count);
    EXPECT_TRUE(same_materials(a, b, a.material_count));
    EXPECT_TRUE(same_strengths(a, b, a.material_count));
    EXPECT_EQ(a.layup.symmetric_answer, b.layup.symmetric_answer);
    EXPECT_EQ(a.layup.ply_count, b.layup.ply_count);
    EXPECT_TRUE(same_plies(a, b, a.layup.ply_count));
    EXPECT_EQ(a.layup.total_thickness, b.layup.total_thickness);
    EXPECT_EQ(a.unit_loads, b.unit_loads);
    EXPECT_EQ(a.environment.delta_temperature, b.environment.delta_temperature);
    EXPECT_EQ(a.environment.delta_moisture, b.environment.delta_moisture);
    EXPECT_EQ(a.criterion, b.criterion);
}

TEST(Dialogue, KeyboardRunFillsTheCaseAndTheNextRunReadsTheSameFromTheFiles) {
    const fs::path folder = make_scratch_folder("dialogue-two-runs");
    AnalysisCase first{};
    const auto run = run_scripted(first, FIRST_RUN, whole_dialogue(folder));
    // The streamed message is evaluated only when the assertion fails, that is, only when failure
    // holds a value.
    ASSERT_FALSE(run.failure) << run.failure->message();
    EXPECT_EQ(run.err, "");
    // Empty unread input shows the dialogue consumed the script exactly: one extra answer would be
    // left here, and one answer fewer would end in an end_of_input failure.
    EXPECT_EQ(run.unread, "");

    // The blocks come in their order.
    const char* in_order[] = {"1 = UNIT STRESS/MOMENT RESULTANTS", "READ MATERIAL PROPERTIES FROM FILE?",
                              "MATERIALS PROPERTIES INPUT:", "READ FAILURE STRENGTHS FROM FILE?",
                              "PLY FAILURE STRENGTHS FOR THE  2 MATERIALS:", "READ LAMINATE DESCRIPTION FROM FILE?",
                              "A TOTAL OF  8 PLIES HAVE BEEN INPUT:", "ENTER UNIT LOADS FOR",
                              "THE FOLLOWING UNIT LOADS HAVE BEEN INPUT:", "ENTER STRESS-FREE TEMPERATURE",
                              "THE FOLLOWING HAS BEEN ENTERED:", "SELECT FAILURE CRITERION TO BE USED:"};
    // Each search starts where the previous text was found, so a block printed ahead of an earlier
    // one is not found and the assertion fails.
    std::size_t at = 0;
    for (const char* text : in_order) {
        const std::size_t found = run.out.find(text, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found;
    }
    // The transcript must end with the criterion menu, so nothing may be printed after the answer
    // 3.
    EXPECT_EQ(run.out.substr(run.out.size() - std::string(texts::CRITERION).size()), texts::CRITERION);
    EXPECT_EQ(run.out.find("SELECT THE FIRST RESULTANT"), std::string::npos);

    EXPECT_EQ(first.mode, AnalysisMode::unit_loads);
    EXPECT_EQ(first.material_count, 2);
    // 118e6 is the fourth value of the second strength line, so it lands in sig22_minus of
    // material 2.
    EXPECT_EQ(first.strengths[2].sig22_minus, 118e6f);
    // Answering Y to the symmetry question after four plies mirrors them to eight: 0, 45, -45, 90,
    // 90, -45, 45, 0. Ply 6 is therefore -45.
    EXPECT_EQ(first.layup.ply_count, 8);
    EXPECT_TRUE(first.layup.symmetric());
    EXPECT_EQ(first.layup.plies[6].angle_degrees, -45.0f);
    // Eight plies of 0.000125 give 0.001, which is echoed in the total-thickness line.
    EXPECT_NE(run.out.find("   TOTAL LAMINATE THICKNESS =  0.001000\n"), std::string::npos);
    EXPECT_EQ(first.unit_loads[1], 1.0f);
    EXPECT_EQ(first.environment.stress_free_temperature, 177.0f);
    EXPECT_EQ(first.environment.service_temperature, 21.0f);
    // The delta is service minus stress-free temperature: 21 - 177 = -156.
    EXPECT_EQ(first.environment.delta_temperature, -156.0f);
    EXPECT_EQ(first.environment.delta_moisture, 0.5f);
    EXPECT_EQ(first.criterion, FailureCriterion::tsai_wu);
    // In unit-load mode the envelope resultants keep the zero the case started with.
    EXPECT_EQ(first.envelope.first, 0);
    EXPECT_EQ(first.envelope.second, 0);

    // Snapshots of the saved files, taken before the second run rewrites them.
    const std::string property = read_file(folder / "PROPERTY");
    const std::string strengths = read_file(folder / "FSTRS.DAT");
    const std::string laminate = read_file(folder / "LAMINATE");

    AnalysisCase second{};
    const auto again = run_scripted(second, SECOND_RUN, whole_dialogue(folder));
    ASSERT_FALSE(again.failure) << again.failure->message();
    // No SORRY text means each file was found and matched the case being entered.
    EXPECT_EQ(again.out.find("SORRY"), std::string::npos);
    expect_same_inputs(first, second);

    // Each file was rewritten with the same content.
    EXPECT_EQ(read_file(folder / "PROPERTY"), property);
    EXPECT_EQ(read_file(folder / "FSTRS.DAT"), strengths);
    EXPECT_EQ(read_file(folder / "LAMINATE"), laminate);
}

// FIRST_RUN only serves to save the files here. The second script picks mode 2, accepts the three
// files with six Y answers, chooses Nxx and Nyy as resultants, and ends with criterion 1.
TEST(Dialogue, EnvelopeModeAsksTheResultantsAndLeavesTheUnitLoadsZero) {
    const fs::path folder = make_scratch_folder("dialogue-envelope");
    AnalysisCase first{};
    ASSERT_FALSE(run_scripted(first, FIRST_RUN, whole_dialogue(folder)).failure);

    AnalysisCase analysis{};
    const auto run = run_scripted(analysis, "2\nY\nY\nY\nY\nY\nY\n1\n2\n177\n21\n0.5\nY\n1\n", whole_dialogue(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    EXPECT_EQ(analysis.mode, AnalysisMode::failure_envelope);
    EXPECT_EQ(analysis.envelope.first, 1);
    EXPECT_EQ(analysis.envelope.second, 2);
    // The case started zeroed and envelope mode never asks for unit loads, so all six stay zero.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(analysis.unit_loads[i], 0.0f);
    EXPECT_EQ(run.out.find("ENTER UNIT LOADS"), std::string::npos);
    // The two resultant questions must be followed directly by the temperature question, with no
    // confirmation or echo between them.
    EXPECT_NE(run.out.find(std::string(texts::FIRST_RESULTANT) + texts::SECOND_RESULTANT + texts::STRESS_FREE_TEMPERATURE),
              std::string::npos);
    EXPECT_EQ(analysis.criterion, FailureCriterion::maximum_stress);
}

// The question starts from no choice at all, whatever the case held: a slash
// or a null answer keeps nothing and the question comes again.
TEST(Dialogue, AnalysisModeIsAskedUntilItIsOneOrTwo) {
    struct Case {
        const char* input;
        AnalysisMode held;  // in the case before the question
        int wrong_answers;
        AnalysisMode chosen;
    };
    // In the first case 3, 0, 1.0 and x each draw an error, while the empty line before 2 draws
    // none. That gives four wrong answers, not five.
    const Case cases[] = {
        {"3\n0\n1.0\nx\n\n2\n", AnalysisMode::unit_loads, 4, AnalysisMode::failure_envelope},
        {"/\n,\n1\n", AnalysisMode::unit_loads, 2, AnalysisMode::unit_loads},
        {"/\n1\n", AnalysisMode::failure_envelope, 1, AnalysisMode::unit_loads},
        {",\n2\n", AnalysisMode::failure_envelope, 1, AnalysisMode::failure_envelope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        AnalysisCase analysis{};
        // Setting a held mode shows that a slash or comma answer draws the error rather than
        // keeping that mode.
        analysis.mode = c.held;
        const auto run = run_scripted(analysis, c.input, velmora::input::ask_analysis_mode);
        ASSERT_FALSE(run.failure) << run.failure->message();
        std::string expected = texts::MODE_QUESTION;
        // Each wrong answer adds the error text followed by the question again.
        for (int i = 0; i < c.wrong_answers; ++i) expected += std::string(texts::MODE_ERROR) + texts::MODE_QUESTION;
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(analysis.mode, c.chosen);
        EXPECT_EQ(run.unread, "");  // an empty line is skipped while reading the next answer
    }
}

TEST(Dialogue, TheEndOfTheKeyboardInputAnywhereEndsTheRun) {
    // Cut the complete script after every line: every question, with or
    // without recovery, must end the run rather than wait or loop.
    std::vector<std::size_t> cuts;
    // Records the offset just after every newline, so each cut ends on a whole answer line.
    for (std::size_t i = 0; i < FIRST_RUN.size(); ++i)
        if (FIRST_RUN[i] == '\n') cuts.push_back(i + 1);
    // The last offset is the full script, which completes without failure and so is left out.
    cuts.pop_back();  // the whole script completes the dialogue
    for (const std::size_t cut : cuts) {
        const fs::path folder = make_scratch_folder("dialogue-cut");
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, FIRST_RUN.substr(0, cut), whole_dialogue(folder));
        ASSERT_TRUE(run.failure) << "input cut after: " << FIRST_RUN.substr(0, cut);
        // The failure must come from the end of input and must name the question that was waiting.
        EXPECT_EQ(run.failure->outcome, ReadOutcome::end_of_input);
        EXPECT_FALSE(run.failure->question.empty());
    }
}

}  // namespace

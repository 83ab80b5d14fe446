/*
 * Exercises the material-property dialogue: enter_material_properties, driven by run_scripted with
 * canned keyboard answers, first asks whether to read the PROPERTY file in a folder, otherwise
 * takes counts and values from the keyboard, then echoes two tables and asks for confirmation. A
 * confirmed block is written back to PROPERTY, and load_property_file reads that file on its own,
 * reporting absent or readable. Each test makes its own scratch folder, so a file saved by one
 * case cannot feed another. Transcripts are built from the shared prompt texts and compared
 * exactly or by prefix.
 */
#include "dialogue/data_files.hpp"
#include "dialogue/dialogue_harness.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "dialogue/dialogue_texts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmora::model::AnalysisCase;
using velmora::input::FileContent;
using velmora::model::Material;
using velmora::testing::count_of;
using velmora::testing::make_scratch_folder;
using velmora::testing::same_materials;
using velmora::testing::same_value;
using velmora::testing::read_file;
using velmora::testing::run_scripted;
using velmora::testing::write_file;
using velmora::text::Console;
using velmora::text::ReadOutcome;
namespace texts = velmora::testing::texts;
namespace fs = std::filesystem;

// Keyboard answers for one material, after the number of materials.
const std::string ONE_MATERIAL = "181e9 10.3e9 .3 7.17e9\n0.02e-6, 22.5e-6\n0 0.6\n0.005\n";

// Adapts enter_material_properties to the callable run_scripted expects; the folder is captured by
// value so the lambda holds its own path for the whole run.
auto material_block(const fs::path& folder) {
    return [folder](AnalysisCase& analysis, Console& console) {
        velmora::input::enter_material_properties(analysis, console, folder);
    };
}

// Answers are: N to skip the file, 1 material, the four lines of ONE_MATERIAL, then Y. The echo
// shows 181e9 as 0.181E+12, .3 as 0.30 and a thickness of 0.005 as 0.005000.
TEST(MaterialProperties, KeyboardEntryEchoAndConfirmationTranscript) {
    const fs::path folder = make_scratch_folder("materials-keyboard");
    AnalysisCase analysis{};
    const auto run = run_scripted(analysis, "N\n1\n" + ONE_MATERIAL + "Y\n", material_block(folder));

    const std::string expected = std::string(texts::READ_PROPERTIES) + texts::NUMBER_OF_MATERIALS +
                                 texts::SERVICE_TEMPERATURE_NOTE + texts::MATERIAL_1_MODULI +
                                 texts::THERMAL_COEFFICIENTS + texts::MOISTURE_COEFFICIENTS +
                                 texts::MATERIAL_THICKNESS +
                                 "\n   THE   1 MATERIALS PROPERTIES INPUT:\n\n" + texts::MATERIAL_TABLE_HEADING +
                                 "  1  0.181E+12  0.103E+11  0.30  0.717E+10\n" + texts::EXPANSION_TABLE_HEADING +
                                 "  1  0.200E-07 0.225E-04 0.000E+00 0.600E+00  0.005000\n" +
                                 texts::IS_THIS_CORRECT;
    // The streamed message is only evaluated when the assertion fails, so failure is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(run.failure) << run.failure->message();
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(analysis.material_count, 1);
    // Materials are indexed from 1, and the nine Material fields follow the order the answers were
    // typed in.
    EXPECT_TRUE(same_value(analysis.materials[1],
                           Material{181e9f, 10.3e9f, 0.3f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.6f, 0.005f}));

    // The confirmed block is in PROPERTY for the next run.
    AnalysisCase reread{};
    // A fresh case proves the values come from the saved file, not from memory left in analysis.
    ASSERT_EQ(velmora::input::load_property_file(reread, folder), FileContent::readable);
    EXPECT_EQ(reread.material_count, 1);
    EXPECT_TRUE(same_materials(reread, analysis, 1));
}

// Counts of 6, 0 and -2 are each refused with their own message and the question asked again
// before 5 is taken.
TEST(MaterialProperties, NumberOfMaterialsMustBeOneToFive) {
    const fs::path folder = make_scratch_folder("materials-count");
    AnalysisCase analysis{};
    // Five materials, every value given by repeat counts: all accepted.
    const std::string five = "5\n"
                             "4*1\n2*2\n2*3\n0.25\n" "4*1\n2*2\n2*3\n0.25\n" "4*1\n2*2\n2*3\n0.25\n"
                             "4*1\n2*2\n2*3\n0.25\n" "4*1\n2*2\n2*3\n0.25\n";
    // Each material's block uses repeat counts: 4*1 fills the four moduli with 1, 2*2 and 2*3 fill
    // the two pairs of coefficients, giving Material{1,1,1,1,2,2,3,3,0.25}.
    const auto run = run_scripted(analysis, "N\n6\n0\n-2\n" + five + "Y\n", material_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    const std::string expected_start = std::string(texts::READ_PROPERTIES) + texts::NUMBER_OF_MATERIALS +
                                       texts::TOO_MANY_MATERIALS + texts::NUMBER_OF_MATERIALS +
                                       texts::TOO_FEW_MATERIALS + texts::NUMBER_OF_MATERIALS +
                                       texts::TOO_FEW_MATERIALS + texts::NUMBER_OF_MATERIALS +
                                       texts::SERVICE_TEMPERATURE_NOTE + texts::MATERIAL_1_MODULI;
    // Only the prefix is compared, because the rest of the transcript repeats the prompts for all
    // five materials.
    EXPECT_EQ(run.out.substr(0, expected_start.size()), expected_start);
    EXPECT_EQ(analysis.material_count, 5);
    for (int m = 1; m <= 5; ++m)
        EXPECT_TRUE(same_value(analysis.materials[m], Material{1, 1, 1, 1, 2, 2, 3, 3, 0.25f})) << m;
    // The thickness question is asked once per material, so five materials give five occurrences.
    EXPECT_EQ(count_of(run.out, "INPUT MATERIAL THICKNESS:"), 5);
    // Echo rows for material 5 show 1 as 0.100E+01 in E format and as 1.00 in the Poisson column.
    EXPECT_NE(run.out.find("  5  0.100E+01  0.100E+01  1.00  0.100E+01\n"), std::string::npos);
    EXPECT_NE(run.out.find("  5  0.200E+01 0.200E+01 0.300E+01 0.300E+01  0.250000\n"), std::string::npos);
}

// Each answer that cannot be read, or a script that ends early, stops the run with a failure
// naming the question asked and the read outcome.
TEST(MaterialProperties, UnreadableKeyboardAnswersEndTheRun) {
    struct Case {
        std::string input;
        const char* question;
        ReadOutcome outcome;
    };
    // An integer count given as 1.0 is an error like text. A single thermal value followed by the
    // end of the script is end_of_input at the ALPHA question, not an error.
    const Case cases[] = {
        {"N\nfive\n", "ENTER NUMBER OF MATERIALS", ReadOutcome::error},
        {"N\n1.0\n", "ENTER NUMBER OF MATERIALS", ReadOutcome::error},
        {"N\n", "ENTER NUMBER OF MATERIALS", ReadOutcome::end_of_input},
        {"N\n2\n" + ONE_MATERIAL + "1 2 x 4\n", "E11, E22, NU12, AND G12 OF MATERIAL 2", ReadOutcome::error},
        {"N\n1\n1 2 3 4\n5\n", "ALPHA11 AND ALPHA22 OF MATERIAL 1", ReadOutcome::end_of_input},
        {"N\n1\n1 2 3 4\n5 6\n7 8\nthin\n", "MATERIAL THICKNESS OF MATERIAL 1", ReadOutcome::error},
        {"N\n1\n" + ONE_MATERIAL, "IS THIS CORRECT? (Y/N)", ReadOutcome::end_of_input},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("materials-unreadable");
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, c.input, material_block(folder));
        ASSERT_TRUE(run.failure) << c.input;
        EXPECT_EQ(run.failure->question, c.question) << c.input;
        EXPECT_EQ(run.failure->outcome, c.outcome) << c.input;
        // No case reaches confirmation, so PROPERTY must stay without content.
        EXPECT_EQ(read_file(folder / "PROPERTY"), "") << "nothing confirmed, nothing saved";
    }
}

// Every malformed or missing file is reported with the same absent message and leads to keyboard
// entry, so one script (Y, then a full keyboard block) serves all cases.
TEST(MaterialProperties, UnreadablePropertyFileFallsBackToTheKeyboard) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
    };
    // The 32-bit case is one past the largest int. Empty fields, a repeat count with no value and
    // a slash all leave a value missing, which fails the read.
    const Case cases[] = {
        {"absent", nullptr},
        {"empty", ""},
        {"blank lines only", "\r\n\r\n"},
        {"count only", "2\r\n"},
        {"too short for its count", "2\r\n1 2 3 4 5 6 7 8 9\r\n"},
        {"count is text", "two\r\n"},
        {"count is a real", "1.0\r\n1 2 3 4 5 6 7 8 9\r\n"},
        {"a value is text", "1\r\n1 2 3 4 5 six 7 8 9\r\n"},
        {"count zero", "0\r\n"},
        {"count negative", "-1\r\n1 2 3 4 5 6 7 8 9\r\n"},
        {"count above five", "6\r\n" "9*1\r\n" "9*1\r\n" "9*1\r\n" "9*1\r\n" "9*1\r\n" "9*1\r\n"},
        {"count beyond 32 bits", "2147483648\r\n9*1\r\n"},
        // An empty field is a missing value, never the value held before.
        {"an empty field", "1\r\n1.81e11,,0.28,7.17e9,2e-8,2.25e-5,0,6e-3,1.25e-4\r\n"},
        {"an empty field at the start of a line", "1\r\n1.81e11 1.03e10 0.28 7.17e9\r\n,2.25e-5,0,6e-3,1.25e-4\r\n"},
        {"repeated empty fields", "1\r\n1.81e11 1.03e10 0.28 7.17e9 4* 1.25e-4\r\n"},
        {"a slash before the last value", "1\r\n1.81e11 1.03e10 0.28 7.17e9 2e-8 2.25e-5 0 6e-3 /\r\n"},
        {"an empty count", ",\r\n9*1\r\n"},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("materials-file");
        // A null content leaves the folder without any PROPERTY file.
        if (c.content != nullptr) write_file(folder / "PROPERTY", c.content);
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, "Y\n1\n" + ONE_MATERIAL + "Y\n", material_block(folder));
        ASSERT_FALSE(run.failure) << c.name << ": " << run.failure->message();
        const std::string expected_start = std::string(texts::READ_PROPERTIES) + texts::PROPERTY_FILE_ABSENT +
                                           texts::NUMBER_OF_MATERIALS + texts::SERVICE_TEMPERATURE_NOTE;
        EXPECT_EQ(run.out.substr(0, expected_start.size()), expected_start) << c.name;
        EXPECT_EQ(analysis.material_count, 1) << c.name;
        // 181e9 comes only from ONE_MATERIAL, so it shows the keyboard values won over anything
        // the file held.
        EXPECT_EQ(analysis.materials[1].e11, 181e9f) << c.name;
    }
}

// The count a file held stays in the case when the rest of the file fails,
// so a slash at the keyboard's count question keeps it.
TEST(MaterialProperties, ASlashAtTheCountKeepsTheCountTheFileHeld) {
    struct Case {
        const char* name;
        const char* content;
        std::string answers;
        std::string expected_start;
        int count;
    };
    const std::string absent = std::string(texts::READ_PROPERTIES) + texts::PROPERTY_FILE_ABSENT;
    // In the first case the file's count 2 survives its failed read. A slash keeps it, so two
    // keyboard blocks follow. In the second case the kept 6 is refused and 1 is asked for.
    const Case cases[] = {
        {"too short for its count", "2\r\n9*1\r\n", "Y\n/\n" + ONE_MATERIAL + ONE_MATERIAL + "Y\n",
         absent + texts::NUMBER_OF_MATERIALS + texts::SERVICE_TEMPERATURE_NOTE + texts::MATERIAL_1_MODULI, 2},
        {"count above five", "6\r\n", "Y\n/\n1\n" + ONE_MATERIAL + "Y\n",
         absent + texts::NUMBER_OF_MATERIALS + texts::TOO_MANY_MATERIALS + texts::NUMBER_OF_MATERIALS +
             texts::SERVICE_TEMPERATURE_NOTE,
         1},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("materials-slash");
        write_file(folder / "PROPERTY", c.content);
        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, c.answers, material_block(folder));
        ASSERT_FALSE(run.failure) << c.name << ": " << run.failure->message();
        EXPECT_EQ(run.out.substr(0, c.expected_start.size()), c.expected_start) << c.name;
        EXPECT_EQ(analysis.material_count, c.count) << c.name;
        // An empty remainder proves every scripted answer was consumed, including the second block
        // in the first case.
        EXPECT_EQ(run.unread, "") << c.name;
    }
}

// Neither a missing file nor a missing folder is created by reading. Both report absent.
TEST(MaterialProperties, AMissingFileReadsAsAbsentAndIsNotCreated) {
    const fs::path folder = make_scratch_folder("materials-missing");
    AnalysisCase analysis{};
    EXPECT_EQ(velmora::input::load_property_file(analysis, folder), FileContent::absent);
    EXPECT_FALSE(fs::exists(folder / "PROPERTY"));
    EXPECT_EQ(velmora::input::load_property_file(analysis, folder / "no such folder"), FileContent::absent);
    EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

// Text after the values on a line is ignored. A D exponent reads as E. Values may continue across
// lines, and 3*1.5 with 5*2 fills material 2's nine fields.
TEST(MaterialProperties, FileValuesMayBeSpreadOverLinesWithCommasAndRepeats) {
    const fs::path folder = make_scratch_folder("materials-free-form");
    write_file(folder / "PROPERTY",
               "2 materials follow\r\n"
               "181E9, 10.3e9\r\n0.28 7.17D9 0.02e-6 22.5e-6 0 .6\r\n1.25E-4 and a remark\r\n"
               "3*1.5\r\n"
               "5*2 0.25\r\n");
    AnalysisCase analysis{};
    ASSERT_EQ(velmora::input::load_property_file(analysis, folder), FileContent::readable);
    EXPECT_EQ(analysis.material_count, 2);
    EXPECT_TRUE(same_value(analysis.materials[1],
                           Material{181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.6f, 1.25e-4f}));
    EXPECT_TRUE(same_value(analysis.materials[2], Material{1.5f, 1.5f, 1.5f, 2, 2, 2, 2, 2, 0.25f}));
}

// Y reads the file, so no keyboard prompts appear. The echo matches the keyboard test's tables.
TEST(MaterialProperties, FileDataIsEchoedConfirmedAndRewritten) {
    const fs::path folder = make_scratch_folder("materials-from-file");
    write_file(folder / "PROPERTY", "1\r\n181e9 10.3e9 .3 7.17e9 0.02e-6 22.5e-6 0 0.6 0.005\r\n");
    AnalysisCase analysis{};
    // A wrong confirmation answer shows both tables again.
    const auto run = run_scripted(analysis, "Y\nok\nY\n", material_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    const std::string tables = std::string("\n   THE   1 MATERIALS PROPERTIES INPUT:\n\n") +
                               texts::MATERIAL_TABLE_HEADING + "  1  0.181E+12  0.103E+11  0.30  0.717E+10\n" +
                               texts::EXPANSION_TABLE_HEADING +
                               "  1  0.200E-07 0.225E-04 0.000E+00 0.600E+00  0.005000\n";
    EXPECT_EQ(run.out, texts::READ_PROPERTIES + tables + texts::IS_THIS_CORRECT + texts::YES_NO_ERROR + tables +
                           texts::IS_THIS_CORRECT);

    // Rewritten in the program's own form, read back to the same values.
    const std::string saved = read_file(folder / "PROPERTY");
    // The saved file uses CRLF line ends, as the test files do.
    EXPECT_NE(saved.find("\r\n"), std::string::npos);
    AnalysisCase reread{};
    ASSERT_EQ(velmora::input::load_property_file(reread, folder), FileContent::readable);
    EXPECT_TRUE(same_materials(reread, analysis, 1));
}

// The file holds 9*7 for every value. N at confirmation must go to keyboard entry rather than ask
// about the file again.
TEST(MaterialProperties, NoAtConfirmationLeadsToKeyboardEntryNotToTheFile) {
    const fs::path folder = make_scratch_folder("materials-no");
    write_file(folder / "PROPERTY", "1\r\n9*7\r\n");
    AnalysisCase analysis{};
    const auto run = run_scripted(analysis, "Y\nN\n1\n" + ONE_MATERIAL + "Y\n", material_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    const std::size_t question = run.out.find(texts::IS_THIS_CORRECT);
    ASSERT_NE(question, std::string::npos);
    const std::string after = run.out.substr(question + std::string(texts::IS_THIS_CORRECT).size());
    // rfind at position 0 works as a starts-with test on the text after the confirmation question.
    EXPECT_EQ(after.rfind(std::string(texts::NUMBER_OF_MATERIALS) + texts::SERVICE_TEMPERATURE_NOTE, 0), 0u);
    EXPECT_EQ(count_of(run.out, "READ MATERIAL PROPERTIES FROM FILE?"), 1);
    // 181e9 rather than 7 shows the keyboard values replaced the declined file values.
    EXPECT_EQ(analysis.materials[1].e11, 181e9f);
}

// The old folder's four-material file is read and declined, then two materials are typed. The new
// folder gets the same answers with no file to offer.
TEST(MaterialProperties, SavingReplacesTheWholeFile) {
    // A file of 4 materials replaced by 2 keeps no trace of the other two:
    // it is exactly what a save into an empty folder writes.
    const fs::path old_folder = make_scratch_folder("materials-replace-old");
    const fs::path new_folder = make_scratch_folder("materials-replace-new");
    write_file(old_folder / "PROPERTY", "4\r\n9*1\r\n9*2\r\n9*3\r\n9*4\r\n");
    const std::string two = "2\n" + ONE_MATERIAL + ONE_MATERIAL + "Y\n";
    AnalysisCase analysis{};
    ASSERT_FALSE(run_scripted(analysis, "Y\nN\n" + two, material_block(old_folder)).failure);
    AnalysisCase other{};
    ASSERT_FALSE(run_scripted(other, "N\n" + two, material_block(new_folder)).failure);
    // Identical bytes show nothing of the longer old file remains after the save.
    EXPECT_EQ(read_file(old_folder / "PROPERTY"), read_file(new_folder / "PROPERTY"));
    // PROPERTY.new must not be left behind in the folder after a save.
    EXPECT_FALSE(fs::exists(old_folder / "PROPERTY.new"));
}

}  // namespace

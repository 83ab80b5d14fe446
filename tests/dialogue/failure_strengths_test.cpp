/*
 * Tests the failure-strength block, enter_failure_strengths, on a two-material case. It covers
 * keyboard entry, refusal of zero, negative or unreadable sets, the confirmation answers, and the
 * path through FSTRS.DAT with its fallbacks to the keyboard. strength_block wraps the call as a
 * step for run_scripted, and each test builds its case with two_material_case, so two strength
 * sets are expected. Transcripts are compared whole against texts constants and an echoed table.
 * After a confirmed keyboard entry, the saved file is reloaded with load_strength_file to show the
 * same sets reached the disk.
 */
#include "dialogue/data_files.hpp"
#include "dialogue/dialogue_harness.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "dialogue/dialogue_texts.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

using velmora::model::AnalysisCase;
using velmora::input::FileContent;
using velmora::model::Strengths;
using velmora::testing::count_of;
using velmora::testing::make_scratch_folder;
using velmora::testing::same_strengths;
using velmora::testing::two_material_case;
using velmora::testing::read_file;
using velmora::testing::run_scripted;
using velmora::testing::write_file;
using velmora::text::Console;
using velmora::text::ReadOutcome;
namespace texts = velmora::testing::texts;
namespace fs = std::filesystem;

// Two valid sets, material 1 then material 2, typed after the file question in most tests.
const std::string TWO_SETS = "1500e6 1200e6 50e6 250e6 70e6\n1 2 3 4 5\n";
// The echo of TWO_SETS: each material number in two columns and each strength in E format, so
// 1500e6 shows as 0.150000E+10 and 1 as 0.100000E+01.
const std::string TABLE_OF_TWO_SETS =
    "\n\n  PLY FAILURE STRENGTHS FOR THE  2 MATERIALS:\n\n" + std::string(texts::STRENGTH_TABLE_HEADING) +
    "  1 0.150000E+10  0.120000E+10  0.500000E+08  0.250000E+09  0.700000E+08\n"
    "  2 0.100000E+01  0.200000E+01  0.300000E+01  0.400000E+01  0.500000E+01\n";

// The folder is captured by value, so the returned step holds its own copy of the path.
auto strength_block(const fs::path& folder) {
    return [folder](AnalysisCase& analysis, Console& console) {
        velmora::input::enter_failure_strengths(analysis, console, folder);
    };
}

TEST(FailureStrengths, RefusedSetsAskTheSameMaterialAgain) {
    const fs::path folder = make_scratch_folder("strengths-keyboard");
    AnalysisCase analysis = two_material_case();
    // Three sets are refused, each printing STRENGTH_ERROR and asking material 1 again. The fourth
    // set is read across a line break and with commas as separators, so the prompt for material 2
    // appears only once five values are in.
    const std::string input = "N\n"
                              "1500e6 1200e6 50e6 250e6 0\n"     // zero shear strength
                              "1500e6 -1200e6 50e6 250e6 70e6\n"  // compressive typed negative
                              "1500e6 1200e6 fifty 250e6 70e6\n"  // not a number
                              "1500e6,1200e6,50e6\n250e6 70e6\n"  // good, over two lines
                              "1 2\n3 4 5\n"
                              "Y\n";
    const auto run = run_scripted(analysis, input, strength_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    const std::string expected = std::string(texts::READ_STRENGTHS) + texts::STRENGTHS_1 + texts::STRENGTH_ERROR +
                                 texts::STRENGTHS_1 + texts::STRENGTH_ERROR + texts::STRENGTHS_1 +
                                 texts::STRENGTH_ERROR + texts::STRENGTHS_1 + texts::STRENGTHS_2 +
                                 TABLE_OF_TWO_SETS + texts::IS_THIS_CORRECT;
    EXPECT_EQ(run.out, expected);
    const Strengths& first = analysis.strengths[1];
    EXPECT_EQ(first.sig11_minus, 1200e6f);
    EXPECT_EQ(first.sig12, 70e6f);
    // After "1 2", the line "3 4 5" supplies the fourth value, 4, which lands in sig22_minus of
    // material 2.
    EXPECT_EQ(analysis.strengths[2].sig22_minus, 4.0f);

    // A fresh case reloaded from disk must hold the same two sets, showing the confirmed entry was
    // saved.
    AnalysisCase reread = two_material_case();
    ASSERT_EQ(velmora::input::load_strength_file(reread, folder), FileContent::readable);
    EXPECT_TRUE(same_strengths(reread, analysis, 2));
}

TEST(FailureStrengths, AZeroOrNegativeValueInAnyPositionIsRefused) {
    for (int position = 0; position < 5; ++position) {
        // -0 is expected to be refused just like 0 and -1e3.
        for (const char* bad : {"0", "-0", "-1e3"}) {
            std::string values[5] = {"10", "20", "30", "40", "50"};
            values[position] = bad;
            const std::string refused = values[0] + " " + values[1] + " " + values[2] + " " + values[3] + " " + values[4];
            const fs::path folder = make_scratch_folder("strengths-positions");
            AnalysisCase analysis = two_material_case();
            const auto run = run_scripted(analysis, "N\n" + refused + "\n" + TWO_SETS + "Y\n", strength_block(folder));
            ASSERT_FALSE(run.failure) << refused;
            // Exactly one refusal per run: the refused set costs one error, and TWO_SETS then
            // completes the entry.
            EXPECT_EQ(count_of(run.out, "MUST BE ENTERED AS A POSITIVE NUMBER"), 1) << refused;
            // Matches only the strength prompt, whose number follows a single space. It counts two
            // prompts: one for the refused set and one for the accepted set.
            EXPECT_EQ(count_of(run.out, "FOR MATERIAL NUMBER 1\n"), 2) << refused;
            // 1500e6 comes from TWO_SETS, so none of the refused values were kept.
            EXPECT_EQ(analysis.strengths[1].sig11_plus, 1500e6f) << refused;
        }
    }
}

TEST(FailureStrengths, ConfirmationAnswers) {
    struct Case {
        const char* name;
        std::string answers;  // after the first table has been echoed
        std::string expected_after_table;
        float sig12[2];
    };
    const std::string table_of_new_sets =
        "\n\n  PLY FAILURE STRENGTHS FOR THE  2 MATERIALS:\n\n" + std::string(texts::STRENGTH_TABLE_HEADING) +
        "  1 0.900000E+01  0.900000E+01  0.900000E+01  0.900000E+01  0.900000E+01\n"
        "  2 0.800000E+01  0.800000E+01  0.800000E+01  0.800000E+01  0.800000E+01\n";
    // A leading space makes " y" a wrong answer, which echoes the table again before asking once
    // more. In the N case the sets are asked again from material 1 without the file question, and
    // the new sets of 9s and 8s replace the first ones.
    const Case cases[] = {
        {"a wrong answer shows the table again", " y\nY\n",
         std::string(texts::IS_THIS_CORRECT) + texts::YES_NO_ERROR + TABLE_OF_TWO_SETS + texts::IS_THIS_CORRECT,
         {70e6f, 5.0f}},
        {"N asks every material again from the first, not the file question", "n\n9 9 9 9 9\n8 8 8 8 8\ny\n",
         std::string(texts::IS_THIS_CORRECT) + texts::STRENGTHS_1 + texts::STRENGTHS_2 + table_of_new_sets +
             texts::IS_THIS_CORRECT,
         {9.0f, 8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = make_scratch_folder("strengths-confirmation");
        AnalysisCase analysis = two_material_case();
        const auto run = run_scripted(analysis, "N\n" + TWO_SETS + c.answers, strength_block(folder));
        ASSERT_FALSE(run.failure) << run.failure->message();
        EXPECT_EQ(run.out, std::string(texts::READ_STRENGTHS) + texts::STRENGTHS_1 + texts::STRENGTHS_2 +
                               TABLE_OF_TWO_SETS + c.expected_after_table);
        EXPECT_EQ(analysis.strengths[1].sig12, c.sig12[0]);
        EXPECT_EQ(analysis.strengths[2].sig12, c.sig12[1]);
        // The reloaded file must match the case after both answers. In the N case it therefore
        // holds the sets of 9s and 8s, not the sets first typed.
        AnalysisCase reread = two_material_case();
        ASSERT_EQ(velmora::input::load_strength_file(reread, folder), FileContent::readable);
        EXPECT_TRUE(same_strengths(reread, analysis, 2)) << "the confirmed sets are saved";
    }
}

TEST(FailureStrengths, StrengthFileWithoutAMatchingCountLeadsToTheKeyboard) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        const char* message;
    };
    // A count that is absent or not an integer (text, a real such as 2., or an empty field) gives
    // the absent message. An integer count other than 2, including 0 and values beyond 32 bits,
    // gives the incompatible one. Each 5*1 row fills a whole set, as the short-file test shows.
    const Case cases[] = {
        {"absent", nullptr, texts::STRENGTH_FILE_ABSENT},
        {"empty", "", texts::STRENGTH_FILE_ABSENT},
        {"count is text", "x\r\n", texts::STRENGTH_FILE_ABSENT},
        {"count is a real", "2.\r\n5*1\r\n5*1\r\n", texts::STRENGTH_FILE_ABSENT},
        {"one set more", "3\r\n5*1\r\n5*2\r\n5*3\r\n", texts::STRENGTH_FILE_INCOMPATIBLE},
        {"one set fewer", "1\r\n5*1\r\n", texts::STRENGTH_FILE_INCOMPATIBLE},
        {"count zero", "0\r\n", texts::STRENGTH_FILE_INCOMPATIBLE},
        // An integer of any length is a number, here one out of range.
        {"count beyond 32 bits", "2147483648\r\n5*1\r\n5*1\r\n", texts::STRENGTH_FILE_INCOMPATIBLE},
        {"count far beyond 32 bits", "-99999999999999999999\r\n", texts::STRENGTH_FILE_INCOMPATIBLE},
        {"count empty", ",\r\n5*1\r\n5*1\r\n", texts::STRENGTH_FILE_ABSENT},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("strengths-file");
        if (c.content != nullptr) write_file(folder / "FSTRS.DAT", c.content);
        AnalysisCase analysis = two_material_case();
        // Y asks for the file; after the file message the keyboard prompts follow directly, so
        // TWO_SETS and the final Y complete the entry.
        const auto run = run_scripted(analysis, "Y\n" + TWO_SETS + "Y\n", strength_block(folder));
        ASSERT_FALSE(run.failure) << c.name << ": " << run.failure->message();
        EXPECT_EQ(run.out, std::string(texts::READ_STRENGTHS) + c.message + texts::STRENGTHS_1 + texts::STRENGTHS_2 +
                               TABLE_OF_TWO_SETS + texts::IS_THIS_CORRECT)
            << c.name;

        // The confirmed keyboard sets replace the file whole.
        AnalysisCase reread = two_material_case();
        ASSERT_EQ(velmora::input::load_strength_file(reread, folder), FileContent::readable) << c.name;
        EXPECT_TRUE(same_strengths(reread, analysis, 2)) << c.name;
        // Saving the same case into a new, empty folder gives the reference bytes. The rewritten
        // file must therefore keep nothing of its earlier content.
        const fs::path fresh = make_scratch_folder("strengths-file-fresh");
        EXPECT_EQ(velmora::input::save_strength_file(analysis, fresh), std::nullopt);
        EXPECT_EQ(read_file(folder / "FSTRS.DAT"), read_file(fresh / "FSTRS.DAT")) << c.name;
    }
}

// A file whose count matches and whose strengths are all positive is taken as
// stored; one with a zero or negative strength reads as absent (data file tests).
TEST(FailureStrengths, FileSetsAreTakenAsStoredWhenTheCountMatches) {
    const fs::path folder = make_scratch_folder("strengths-as-stored");
    write_file(folder / "FSTRS.DAT", "2\r\n1500E6 1200E6 50E6 250E6 70E6\r\n0.5,2,3\r\n4 5\r\n");
    AnalysisCase analysis = two_material_case();
    // The first Y takes the file and the second confirms the echoed table, with no keyboard prompt
    // in between. The second set spans two lines with mixed separators.
    const auto run = run_scripted(analysis, "Y\nY\n", strength_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    EXPECT_EQ(run.out, std::string(texts::READ_STRENGTHS) + "\n\n  PLY FAILURE STRENGTHS FOR THE  2 MATERIALS:\n\n" +
                           texts::STRENGTH_TABLE_HEADING +
                           "  1 0.150000E+10  0.120000E+10  0.500000E+08  0.250000E+09  0.700000E+08\n"
                           "  2 0.500000E+00  0.200000E+01  0.300000E+01  0.400000E+01  0.500000E+01\n" +
                           texts::IS_THIS_CORRECT);
    EXPECT_EQ(analysis.strengths[1].sig12, 70e6f);
    EXPECT_EQ(analysis.strengths[2].sig11_plus, 0.5f);
}

TEST(FailureStrengths, AMissingOrUnreadableRowAfterAMatchingCountEndsTheRun) {
    struct Case {
        const char* content;
        ReadOutcome outcome;
        const char* names;
    };
    // The file ends inside a set for end_of_input, holds a word for error, or has an empty field
    // or a slash for missing_value. Each row names the material whose set was being read.
    const Case cases[] = {
        {"2\r\n5*1\r\n", ReadOutcome::end_of_input, "STRENGTHS OF MATERIAL 2"},
        {"2\r\n1 2 3\r\n", ReadOutcome::end_of_input, "STRENGTHS OF MATERIAL 1"},
        {"2\r\n1 2 3 4 five\r\n5*2\r\n", ReadOutcome::error, "STRENGTHS OF MATERIAL 1"},
        // An empty field is a missing value, not the strength held before.
        {"2\r\n5*1\r\n2,2,,2,2\r\n", ReadOutcome::missing_value, "STRENGTHS OF MATERIAL 2"},
        {"2\r\n1 2 3 4 /\r\n5*2\r\n", ReadOutcome::missing_value, "STRENGTHS OF MATERIAL 1"},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("strengths-short");
        write_file(folder / "FSTRS.DAT", c.content);
        AnalysisCase analysis = two_material_case();
        const auto run = run_scripted(analysis, "Y\n" + TWO_SETS + "Y\n", strength_block(folder));
        ASSERT_TRUE(run.failure) << c.content;
        EXPECT_EQ(run.failure->outcome, c.outcome) << c.content;
        // The failure must name the file and the material, come from the data file, and say so in
        // its message.
        EXPECT_NE(run.failure->question.find("FSTRS.DAT"), std::string::npos) << run.failure->question;
        EXPECT_NE(run.failure->question.find(c.names), std::string::npos) << run.failure->question;
        EXPECT_EQ(run.failure->source, velmora::text::InputFailure::Source::data_file);
        EXPECT_NE(run.failure->message().find("the data file"), std::string::npos) << run.failure->message();
        // The transcript stops at the file question: no table, confirmation or keyboard prompt
        // follows a broken row.
        EXPECT_EQ(run.out, texts::READ_STRENGTHS) << "no keyboard entry after a broken row";
        // The failed run must not overwrite the broken file.
        EXPECT_EQ(read_file(folder / "FSTRS.DAT"), c.content) << "the file is left as it was";
    }
}

}  // namespace

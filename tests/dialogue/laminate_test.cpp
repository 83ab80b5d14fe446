/*
 * Drives the laminate input dialogue through scripted keyboard answers and a scratch folder, then
 * checks the exact console text, the layup stored in the case and the LAMINATE file in that
 * folder. Each test builds a two-material case and runs enter_laminate through run_scripted with a
 * newline-separated answer script, then inspects run.out, run.failure and the case. The first
 * answer in each script replies to the question whether to read the laminate file: N for the
 * keyboard tests, Y for the file tests. Confirming with Y rewrites the file, and
 * load_laminate_file can read it back; a run that ends in failure leaves the file as it was.
 */
#include "dialogue/data_files.hpp"
#include "dialogue/dialogue_harness.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "dialogue/dialogue_texts.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using velmora::model::AnalysisCase;
using velmora::input::FileContent;
using velmora::testing::count_of;
using velmora::testing::make_scratch_folder;
using velmora::testing::same_plies;
using velmora::testing::two_material_case;
using velmora::testing::read_file;
using velmora::testing::run_scripted;
using velmora::testing::write_file;
using velmora::text::Console;
using velmora::text::ReadOutcome;
namespace texts = velmora::testing::texts;
namespace fs = std::filesystem;

// Builds the prompt for one ply, with the ply number right-aligned in three columns: ply 1 becomes
// "  1", so the line ends "FOR PLY   1". The eight-byte buffer holds any count up to the 60-ply
// limit.
std::string ply_prompt(int ply) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", ply);
    return std::string("\n   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY ") + number + "\n";
}

// Concatenates the line the given number of times, and returns an empty string for zero or a
// negative count. The tests use it to type one "1 0" answer per ply and to build a 61-ply file.
std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// Captures the folder by value, so run_scripted can call the step with only the case and the
// console. The folder is where enter_laminate looks for the LAMINATE file and where it writes that
// file.
auto laminate_block(const fs::path& folder) {
    return [folder](AnalysisCase& analysis, Console& console) {
        velmora::input::enter_laminate(analysis, console, folder);
    };
}

// Expected echo after the half 1 0, 1 45, 2 90 is typed. Plies 4 to 6 repeat plies 3 to 1.
// Material 1 is 0.125 thick and material 2 is 0.25, so the total is 2 × (0.125 + 0.125 + 0.25) =
// 1.0. The count is printed two columns wide, as "  6".
const std::string MIRRORED_ECHO =
    "\n   A TOTAL OF  6 PLIES HAVE BEEN INPUT:\n\n" + std::string(texts::PLY_TABLE_HEADING) +
    "    1          1          0.125000             0.00\n"
    "    2          1          0.125000            45.00\n"
    "    3          2          0.250000            90.00\n"
    "    4          2          0.250000            90.00\n"
    "    5          1          0.125000            45.00\n"
    "    6          1          0.125000             0.00\n"
    "\n   TOTAL LAMINATE THICKNESS =  1.000000\n";

TEST(Laminate, SymmetricHalfIsMirroredEchoedAndStoredWhole) {
    const fs::path folder = make_scratch_folder("laminate-mirror");
    AnalysisCase analysis = two_material_case();
    // The answers are: N (do not read the file), Y (symmetric), 3 (half-count), three ply lines,
    // and Y to confirm. Only three ply prompts appear, because the second half is never asked for.
    const auto run = run_scripted(analysis, "N\nY\n3\n1 0\n1 45\n2 90\nY\n", laminate_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    EXPECT_EQ(run.out, std::string(texts::READ_LAMINATE) + texts::IS_SYMMETRIC + texts::SYMMETRIC_PLIES +
                           ply_prompt(1) + ply_prompt(2) + ply_prompt(3) + MIRRORED_ECHO + texts::IS_THIS_CORRECT);
    // The stored count is the whole laminate, twice the half-count that was typed.
    EXPECT_EQ(analysis.layup.ply_count, 6);
    EXPECT_EQ(analysis.layup.symmetric_answer, 'Y');
    EXPECT_EQ(analysis.layup.total_thickness, 1.0f);
    const int materials[] = {1, 1, 2, 2, 1, 1};
    const float angles[] = {0.0f, 45.0f, 90.0f, 90.0f, 45.0f, 0.0f};
    // Plies are indexed from 1, and ply p mirrors ply 7 - p. The radians must therefore match
    // across the mirror as well as the degrees.
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(analysis.layup.plies[p].material, materials[p - 1]) << p;
        EXPECT_EQ(analysis.layup.plies[p].angle_degrees, angles[p - 1]) << p;
        EXPECT_EQ(analysis.layup.plies[p].angle_radians, analysis.layup.plies[7 - p].angle_radians) << p;
    }

    // The file holds the whole laminate, not the half that was typed.
    const std::string saved = read_file(folder / "LAMINATE");
    // The symmetry answer sits alone on the first line, ended by CR LF.
    EXPECT_EQ(saved.substr(0, 3), "Y\r\n");
    AnalysisCase reread = two_material_case();
    // Reading the saved file back gives six plies, not twelve, so a file marked symmetric is not
    // mirrored a second time.
    ASSERT_EQ(velmora::input::load_laminate_file(reread, folder), FileContent::readable);
    EXPECT_EQ(reread.layup.ply_count, 6);
    EXPECT_EQ(reread.layup.symmetric_answer, 'Y');
    EXPECT_TRUE(same_plies(reread, analysis, 6));
}

TEST(Laminate, PlyCountsAreAskedAgainUntilTheyFit) {
    // For each case, messages is all the text between the symmetry question and the first ply
    // prompt. plies_typed is the number of ply answers the dialogue asks for, and ply_count is the
    // count it stores. A symmetric count is doubled, so 30 halves give 60 plies and 31 is refused.
    struct Case {
        const char* name;
        std::string counts;  // answers after the symmetry question
        std::string messages;
        int plies_typed;
        int ply_count;
    };
    const std::string total = texts::TOTAL_PLIES;
    const std::string half = texts::SYMMETRIC_PLIES;
    const Case cases[] = {
        {"60 plies", "N\n61\n60\n", total + texts::TOO_MANY_PLIES + total, 60, 60},
        {"letters, zero, negative", "n\nx\n0\n-3\n1.5\n2\n",
         total + texts::TOTAL_PLIES_ERROR + total + texts::TOTAL_PLIES_ERROR + total + texts::TOTAL_PLIES_ERROR +
             total + texts::TOTAL_PLIES_ERROR + total,
         2, 2},
        {"30 symmetric plies", "Y\n31\n30\n", half + texts::TOO_MANY_SYMMETRIC_PLIES + half, 30, 60},
        {"symmetric letters and zero", "y\nabc\n0\n1\n",
         half + texts::SYMMETRIC_PLIES_ERROR + half + texts::SYMMETRIC_PLIES_ERROR + half, 1, 2},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("laminate-counts");
        AnalysisCase analysis = two_material_case();
        // The answer script is: N to the file question, the count answers, one "1 0" per ply asked
        // for, and Y to confirm.
        const std::string input = "N\n" + c.counts + repeated("1 0\n", c.plies_typed) + "Y\n";
        const auto run = run_scripted(analysis, input, laminate_block(folder));
        ASSERT_FALSE(run.failure) << c.name << ": " << run.failure->message();
        const std::string expected_start =
            std::string(texts::READ_LAMINATE) + texts::IS_SYMMETRIC + c.messages + ply_prompt(1);
        EXPECT_EQ(run.out.substr(0, expected_start.size()), expected_start) << c.name;
        EXPECT_EQ(count_of(run.out, "FIBER ANGLE (IN DEGREES) FOR PLY"), c.plies_typed) << c.name;
        EXPECT_EQ(analysis.layup.ply_count, c.ply_count) << c.name;
        // The count in the echo is two columns wide. A one-digit count therefore reads "OF  2" and
        // a two-digit count reads "OF 60".
        EXPECT_NE(run.out.find("   A TOTAL OF" + std::string(c.ply_count < 10 ? "  " : " ") +
                               std::to_string(c.ply_count) + " PLIES HAVE BEEN INPUT:"),
                  std::string::npos)
            << c.name;
    }
}

TEST(Laminate, AMaterialNumberOutsideTheDefinedOnesAsksTheSamePlyAgain) {
    const fs::path folder = make_scratch_folder("laminate-material-number");
    AnalysisCase analysis = two_material_case();
    // Materials 3, 0 and -1 lie outside the two defined materials. Each one is refused and ply 2
    // is asked again, while ply 1 is kept. "-1,45" shows that a comma separates the material from
    // the angle as well as a blank does.
    const auto run = run_scripted(analysis, "N\nN\n2\n1 0\n3 45\n0 45\n-1,45\n2 45\nY\n", laminate_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    // The refused material number is shown two columns wide: " 3", " 0", "-1".
    auto message = [](const char* number) {
        return std::string("\n\n     ****ERROR!*****\n\n YOU HAVE ENTERED A MATERIAL NUMBER:") + number +
               ",\n BUT ONLY 2 MATERIALS HAVE BEEN DEFINED\n\n\n";
    };
    const std::string expected_start = std::string(texts::READ_LAMINATE) + texts::IS_SYMMETRIC + texts::TOTAL_PLIES +
                                       ply_prompt(1) + ply_prompt(2) + message(" 3") + ply_prompt(2) + message(" 0") +
                                       ply_prompt(2) + message("-1") + ply_prompt(2) + "\n   A TOTAL OF  2 PLIES";
    EXPECT_EQ(run.out.substr(0, expected_start.size()), expected_start);
    EXPECT_EQ(analysis.layup.plies[2].material, 2);
}

TEST(Laminate, AnglesAndThicknessAsEchoed) {
    const fs::path folder = make_scratch_folder("laminate-angles");
    AnalysisCase analysis = two_material_case();
    // Eight plies of 0.125: -45 and the two right angles among them.
    const auto run = run_scripted(analysis, "N\nN\n8\n1 -45\n1 90\n1 -90\n1 0\n1 30\n1 .5\n1 -0.004\n1 180\nY\n",
                                  laminate_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    EXPECT_NE(run.out.find("    1          1          0.125000           -45.00\n"), std::string::npos);
    EXPECT_NE(run.out.find("    3          1          0.125000           -90.00\n"), std::string::npos);
    EXPECT_NE(run.out.find("    6          1          0.125000             0.50\n"), std::string::npos);
    EXPECT_NE(run.out.find("    8          1          0.125000           180.00\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n   TOTAL LAMINATE THICKNESS =  1.000000\n"), std::string::npos);
    EXPECT_EQ(analysis.layup.total_thickness, 1.0f);

    const auto& plies = analysis.layup.plies;
    EXPECT_EQ(plies[1].angle_radians, -0.7853982f);
    EXPECT_EQ(plies[2].angle_radians, 3.1415927f / 2.0f);  // exactly: [QBAR] tests for it
    EXPECT_EQ(plies[3].angle_radians, -(3.1415927f / 2.0f));
    EXPECT_EQ(plies[4].angle_radians, 0.0f);
    EXPECT_EQ(plies[8].angle_radians, 3.1415927f);
    // (pi * degrees) / 180, the product exact, the quotient rounded once.
    EXPECT_EQ(plies[5].angle_radians, static_cast<float>(3.1415927410125732 * 30.0 / 180.0));
    EXPECT_EQ(plies[6].angle_radians, static_cast<float>(3.1415927410125732 * 0.5 / 180.0));
    // The test widens -0.004f rather than the literal, so the degrees are held in single precision
    // before the double-precision product and quotient.
    EXPECT_EQ(plies[7].angle_radians, static_cast<float>(3.1415927410125732 * static_cast<double>(-0.004f) / 180.0));
}

TEST(Laminate, TotalThicknessIsASinglePrecisionRunningSum) {
    AnalysisCase analysis = two_material_case();
    // The material thickness is set directly and each ply points at material 1. laminate_thickness
    // then works from ply_count and the materials alone, with no dialogue.
    analysis.materials[1].thickness = 0.1f;
    analysis.layup.ply_count = 10;
    for (int p = 1; p <= 10; ++p) analysis.layup.plies[p].material = 1;
    float expected = 0.0f;
    for (int p = 1; p <= 10; ++p) expected += 0.1f;
    EXPECT_EQ(velmora::model::laminate_thickness(analysis), expected);
    // Ten single-precision additions of 0.1f drift away from 1.0f, which shows the sum is
    // accumulated in float.
    EXPECT_NE(expected, 1.0f);  // the single-precision sum, not the double one rounded
}

TEST(Laminate, ConfirmationAnswers) {
    // answers holds everything typed after the mirrored laminate is echoed. expected_after_echo
    // must match the rest of the output exactly, up to the final confirmation.
    struct Case {
        const char* name;
        std::string answers;  // after the first laminate has been echoed
        std::string expected_after_echo;
    };
    const Case cases[] = {
        {"a wrong answer repeats only the question", "x\nY\n",
         std::string(texts::IS_THIS_CORRECT) + texts::YES_NO_ERROR + texts::IS_THIS_CORRECT},
        {"N asks the symmetry question, not the file question", "N\nn\n1\n1 0\nY\n",
         std::string(texts::IS_THIS_CORRECT) + texts::IS_SYMMETRIC + texts::TOTAL_PLIES + ply_prompt(1) +
             "\n   A TOTAL OF  1 PLIES HAVE BEEN INPUT:\n\n" + texts::PLY_TABLE_HEADING +
             "    1          1          0.125000             0.00\n"
             "\n   TOTAL LAMINATE THICKNESS =  0.125000\n" +
             texts::IS_THIS_CORRECT},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("laminate-confirmation");
        AnalysisCase analysis = two_material_case();
        // The same mirrored half is typed as in the first test, so MIRRORED_ECHO marks where the
        // confirmation answers begin.
        const auto run =
            run_scripted(analysis, "N\nY\n3\n1 0\n1 45\n2 90\n" + c.answers, laminate_block(folder));
        ASSERT_FALSE(run.failure) << c.name << ": " << run.failure->message();
        // The search finds the first echo. Any output after the case's answers would break the
        // exact comparison of the tail.
        const std::size_t echo = run.out.find(MIRRORED_ECHO);
        ASSERT_NE(echo, std::string::npos) << c.name;
        EXPECT_EQ(run.out.substr(echo + MIRRORED_ECHO.size()), c.expected_after_echo) << c.name;
    }
}

TEST(Laminate, SymmetryAnswerIsKeptAsTyped) {
    // The stored answer is the first character as typed, with its case kept. Only 'y' or 'Y' makes
    // the laminate symmetric, so "yes" gives a half-count of 1 and two plies, while "N" and "no"
    // give one ply.
    for (const char* answer : {"y", "yes", "N", "no"}) {
        const fs::path folder = make_scratch_folder("laminate-symmetry-answer");
        AnalysisCase analysis = two_material_case();
        const auto run = run_scripted(analysis, std::string("N\n") + answer + "\n1\n1 0\nY\n", laminate_block(folder));
        ASSERT_FALSE(run.failure) << answer;
        EXPECT_EQ(analysis.layup.symmetric_answer, answer[0]);
        EXPECT_EQ(analysis.layup.symmetric(), answer[0] == 'y');
        EXPECT_EQ(read_file(folder / "LAMINATE")[0], answer[0]);
    }
}

// The symmetry answer is the first character of the file, after a UTF-8
// byte-order mark; one that is no printable character can mean nothing but
// "not symmetric", and is saved as N, so the file stays plain text.
TEST(Laminate, TheSymmetryAnswerFollowsAByteOrderMarkAndIsSavedPrintable) {
    // first_line is the file's first line. answer is the character the case keeps, symmetric is
    // what symmetric() reports, and saved is the character written back. A blank or a printable
    // letter such as S is saved as it was, while a tab or a byte outside printable text is saved
    // as N.
    struct Case {
        const char* name;
        std::string first_line;
        char answer;
        bool symmetric;
        char saved;
    };
    const Case cases[] = {
        {"Y after a byte-order mark", "\xEF\xBB\xBFY", 'Y', true, 'Y'},
        {"n after a byte-order mark", "\xEF\xBB\xBFn", 'n', false, 'n'},
        {"a Latin-1 letter", "\xDD" "es", '\xDD', false, 'N'},
        {"a lone lead byte", "\xEF\xBBY", '\xEF', false, 'N'},
        {"a tab", "\tY", '\t', false, 'N'},
        {"a blank", " Y", ' ', false, ' '},
        {"a printable character", "S", 'S', false, 'S'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = make_scratch_folder("laminate-symmetry-character");
        // The file holds two plies, one of each material, after the first line under test.
        write_file(folder / "LAMINATE", c.first_line + "\r\n2\r\n1 0\r\n2 90\r\n");
        AnalysisCase analysis = two_material_case();
        // Y reads the file and Y confirms it, which rewrites the file.
        const auto run = run_scripted(analysis, "Y\nY\n", laminate_block(folder));
        ASSERT_FALSE(run.failure) << run.failure->message();
        EXPECT_EQ(analysis.layup.symmetric_answer, c.answer);
        EXPECT_EQ(analysis.layup.symmetric(), c.symmetric);
        EXPECT_EQ(analysis.layup.ply_count, 2);
        // The rewrite puts the count and each ply in fixed-width columns. The count is
        // right-aligned in 13 characters; a zero angle is written in exponent form, and 90 is
        // written in fixed form padded with trailing blanks.
        EXPECT_EQ(read_file(folder / "LAMINATE"), std::string(1, c.saved) + "\r\n" +
                                                     "            2\r\n"
                                                     "            1  0.0000000E+00\r\n"
                                                     "            2   90.00000    \r\n");
    }
}

TEST(Laminate, UnreadablePlyAnswersEndTheRun) {
    // question is the question the failure records, and outcome is how the last read ended.
    struct Case {
        const char* input;
        const char* question;
        ReadOutcome outcome;
    };
    // A word where the material or angle belongs ends the run at once with error. A ply line that
    // holds only the material reaches the end of input while looking for the angle. A refused
    // count or symmetry answer is asked again, so those cases end at end_of_input on the same
    // question.
    const Case cases[] = {
        {"N\nN\n2\none 0\n", "INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY 1", ReadOutcome::error},
        {"N\nN\n2\n1 0\n1 forty\n", "INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY 2", ReadOutcome::error},
        {"N\nN\n2\n1 0\n1\n", "INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY 2",
         ReadOutcome::end_of_input},
        {"N\nN\n", "ENTER TOTAL NUMBER OF PLIES", ReadOutcome::end_of_input},
        {"N\nY\nx\n", "ENTER NUMBER OF SYMMETRIC PLIES", ReadOutcome::end_of_input},
        {"N\nmaybe\n", "IS LAMINATE SYMMETRIC? (Y/N)", ReadOutcome::end_of_input},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("laminate-unreadable");
        AnalysisCase analysis = two_material_case();
        const auto run = run_scripted(analysis, c.input, laminate_block(folder));
        ASSERT_TRUE(run.failure) << c.input;
        // The recorded question names the ply without the three-column padding that the prompt
        // uses.
        EXPECT_EQ(run.failure->question, c.question) << c.input;
        EXPECT_EQ(run.failure->outcome, c.outcome) << c.input;
    }
}

TEST(Laminate, LaminateFileThatCannotServeLeadsToTheSymmetryQuestion) {
    struct Case {
        const char* name;
        // A null content means no file is written, so the folder stays empty.
        const char* content;  // nullptr: no file
        const char* message;
    };
    // 61 plies is one more than the dialogue accepts.
    const std::string sixty_one = "N\r\n61\r\n" + repeated("1 0\r\n", 61);
    const Case cases[] = {
        {"absent", nullptr, texts::LAMINATE_FILE_ABSENT},
        {"empty", "", texts::LAMINATE_FILE_ABSENT},
        {"61 plies", sixty_one.c_str(), texts::LAMINATE_FILE_INCOMPATIBLE},
        {"no plies", "N\r\n0\r\n", texts::LAMINATE_FILE_INCOMPATIBLE},
        {"negative count", "N\r\n-2\r\n1 0\r\n1 0\r\n", texts::LAMINATE_FILE_INCOMPATIBLE},
        {"material 3 of 2", "N\r\n3\r\n1 0\r\n2 0\r\n3 0\r\n", texts::LAMINATE_FILE_INCOMPATIBLE},
        {"material 0", "N\r\n2\r\n0 0\r\n1 0\r\n", texts::LAMINATE_FILE_INCOMPATIBLE},
        // An integer of any length is a number, here one out of range.
        {"count beyond 32 bits", "N\r\n2147483648\r\n1 0\r\n", texts::LAMINATE_FILE_INCOMPATIBLE},
        {"material beyond 32 bits", "N\r\n2\r\n1 0\r\n99999999999 0\r\n", texts::LAMINATE_FILE_INCOMPATIBLE},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("laminate-file");
        if (c.content != nullptr) write_file(folder / "LAMINATE", c.content);
        AnalysisCase analysis = two_material_case();
        // The script is: Y to read the file, then, once the file is refused, N (not symmetric),
        // one ply of material 2 at 30 degrees, and Y. The 0.25 thickness below therefore comes
        // from the keyboard, not the file.
        const auto run = run_scripted(analysis, "Y\nN\n1\n2 30\nY\n", laminate_block(folder));
        ASSERT_FALSE(run.failure) << c.name << ": " << run.failure->message();
        const std::string expected_start = std::string(texts::READ_LAMINATE) + c.message + texts::IS_SYMMETRIC +
                                           texts::TOTAL_PLIES + ply_prompt(1);
        EXPECT_EQ(run.out.substr(0, expected_start.size()), expected_start) << c.name;
        EXPECT_EQ(analysis.layup.ply_count, 1) << c.name;
        EXPECT_EQ(analysis.layup.symmetric_answer, 'N') << c.name;
        EXPECT_EQ(analysis.layup.total_thickness, 0.25f) << c.name;
    }
}

// The ply count of an incompatible file stays in the case, so a slash at the
// keyboard's count question keeps it.
TEST(Laminate, ASlashAtThePlyCountKeepsTheCountTheFileHeld) {
    struct Case {
        // expected_start is the output up to the first ply prompt, and ply_count is the count
        // stored at the end.
        const char* name;
        const char* content;
        std::string answers;
        std::string expected_start;
        int ply_count;
    };
    const std::string incompatible = std::string(texts::READ_LAMINATE) + texts::LAMINATE_FILE_INCOMPATIBLE;
    const Case cases[] = {
        {"material 3 of 2", "N\r\n2\r\n1 0\r\n3 0\r\n", "Y\nN\n/\n1 0\n2 90\nY\n",
         incompatible + texts::IS_SYMMETRIC + texts::TOTAL_PLIES + texts::PLY_1 + texts::PLY_2, 2},
        {"61 plies", "N\r\n61\r\n", "Y\ny\n/\n1\n1 0\nY\n",
         incompatible + texts::IS_SYMMETRIC + texts::SYMMETRIC_PLIES + texts::TOO_MANY_SYMMETRIC_PLIES +
             texts::SYMMETRIC_PLIES + texts::PLY_1,
         2},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("laminate-slash");
        write_file(folder / "LAMINATE", c.content);
        AnalysisCase analysis = two_material_case();
        const auto run = run_scripted(analysis, c.answers, laminate_block(folder));
        ASSERT_FALSE(run.failure) << c.name << ": " << run.failure->message();
        EXPECT_EQ(run.out.substr(0, c.expected_start.size()), c.expected_start) << c.name;
        EXPECT_EQ(analysis.layup.ply_count, c.ply_count) << c.name;
        // Every scripted answer must be consumed, so no ply or confirmation is asked more or fewer
        // times than the script expects.
        EXPECT_EQ(run.unread, "") << c.name;
    }
}

TEST(Laminate, LaminateFileIsTakenAsStoredWithoutMirroring) {
    const fs::path folder = make_scratch_folder("laminate-as-stored");
    // The first line starts with y, so the laminate counts as symmetric, yet its three plies are
    // used as listed. "2,-45" uses a comma, and the third ply's material and angle sit on separate
    // lines.
    write_file(folder / "LAMINATE", "yes, symmetric\r\n3\r\n1 0\r\n2,-45\r\n1\r\n90\r\n");
    AnalysisCase analysis = two_material_case();
    const auto run = run_scripted(analysis, "Y\nY\n", laminate_block(folder));
    ASSERT_FALSE(run.failure) << run.failure->message();
    // No question appears between the file question and the echo. The thickness is 0.125 + 0.25 +
    // 0.125 = 0.5.
    EXPECT_EQ(run.out, std::string(texts::READ_LAMINATE) + "\n   A TOTAL OF  3 PLIES HAVE BEEN INPUT:\n\n" +
                           texts::PLY_TABLE_HEADING +
                           "    1          1          0.125000             0.00\n"
                           "    2          2          0.250000           -45.00\n"
                           "    3          1          0.125000            90.00\n"
                           "\n   TOTAL LAMINATE THICKNESS =  0.500000\n" +
                           texts::IS_THIS_CORRECT);
    EXPECT_EQ(analysis.layup.symmetric_answer, 'y');
    EXPECT_EQ(analysis.layup.ply_count, 3);
    EXPECT_EQ(analysis.layup.plies[2].angle_radians, -0.7853982f);
    EXPECT_EQ(analysis.layup.plies[3].angle_radians, 3.1415927f / 2.0f);
    // Rewritten at the confirmation: one character alone on the first line.
    EXPECT_EQ(read_file(folder / "LAMINATE").substr(0, 3), "y\r\n");
}

TEST(Laminate, AMissingOrUnreadableCountOrPlyLineInTheFileEndsTheRun) {
    struct Case {
        // names is the text the failure's question must contain, besides LAMINATE, to identify the
        // count or the ply.
        const char* content;
        ReadOutcome outcome;
        const char* names;
    };
    const Case cases[] = {
        {"Y\r\n", ReadOutcome::end_of_input, "NUMBER OF PLIES"},
        {"Y\r\nsix\r\n", ReadOutcome::error, "NUMBER OF PLIES"},
        {"N\r\n2\r\n1 0\r\n", ReadOutcome::end_of_input, "PLY 2"},
        {"N\r\n2\r\n1 zero\r\n1 0\r\n", ReadOutcome::error, "PLY 1"},
        // An empty field is a missing value, not the value held before.
        {"Y\r\n,\r\n1 0\r\n", ReadOutcome::missing_value, "NUMBER OF PLIES"},
        {"N\r\n2\r\n1 0\r\n,90\r\n", ReadOutcome::missing_value, "PLY 2"},
        {"N\r\n2\r\n1 /\r\n1 0\r\n", ReadOutcome::missing_value, "PLY 1"},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("laminate-broken");
        write_file(folder / "LAMINATE", c.content);
        AnalysisCase analysis = two_material_case();
        const auto run = run_scripted(analysis, "Y\nN\n1\n1 0\nY\n", laminate_block(folder));
        ASSERT_TRUE(run.failure) << c.content;
        EXPECT_EQ(run.failure->outcome, c.outcome) << c.content;
        EXPECT_NE(run.failure->question.find("LAMINATE"), std::string::npos) << run.failure->question;
        EXPECT_NE(run.failure->question.find(c.names), std::string::npos) << run.failure->question;
        // The run fails before the confirmation, so the file is never rewritten.
        EXPECT_EQ(read_file(folder / "LAMINATE"), c.content);
    }
}

}  // namespace

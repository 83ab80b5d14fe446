#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmora::testing::make_scratch_folder;
using velmora::testing::run_velmora;
using velmora::testing::write_file;

// The dialogue takes whatever numbers are typed; a material that no stiffness
// can be formed from ends the run after the last question, naming the
// material and the property, before either analysis could print a confident
// factor. A laminate so stiff or so thick that its stiffness overflows
// single precision ends it the same way, as a singular stiffness.
TEST(ImpossibleMaterial, EndsTheRunNamingTheMaterialAndThePropertyWithNoResultFile) {
    const std::string rest_of_block = "0 2.25e-5\n0 6e-3\n";
    const std::string strengths = "1500e6 1500e6 40e6 246e6 68e6\n";
    const std::string laminate = "n\nn\n2\n1 0\n1 90\ny\n";  // unsymmetric two-ply laminate, confirmed
    const struct {
        const char* name;
        std::string materials;  // the answers of the material block
        int material_count;
        const char* message;
    } cases[] = {
        {"NU12 of 5", "n\n1\n1.81e11 1.03e10 5 7.17e9\n" + rest_of_block + "1.25e-4\ny\n", 1,
         "velmora: NU12 of material 1 is too large for its moduli (NU12^2 must be less than E11/E22); "
         "the case cannot be analysed"},
        // A null value keeps what E22 held: nothing, zero.
        {"E22 left out", "n\n1\n1.81e11,,0.28,7.17e9\n" + rest_of_block + "1.25e-4\ny\n", 1,
         "velmora: E22 of material 1 is not positive; the case cannot be analysed"},
        {"negative ply thickness of material 2",
         "n\n2\n1.81e11 1.03e10 0.28 7.17e9\n" + rest_of_block + "1.25e-4\n" + "3.86e10 8.27e9 0.26 4.14e9\n" +
             rest_of_block + "-2.5e-4\ny\n", 2,
         "velmora: the ply thickness of material 2 is not positive; the case cannot be analysed"},
        {"stiffness beyond single precision", "n\n1\n3e38 1.03e10 0.28 7.17e9\n" + rest_of_block + "1e30\ny\n", 1,
         "velmora: the laminate stiffness matrix [ABD] cannot be inverted; "
         "check the moduli, Poisson ratios and ply thicknesses"},
    };
    const struct {
        const char* name;
        const char* mode;
        std::string loads;
        const char* result_file;
    } modes[] = {
        {"mode 1", "1\n", "1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n", "Answer.txt"},
        {"mode 2", "2\n", "1\n6\n177\n21\n0.5\ny\n3\n\n", "Envelop.txt"},
    };
    const std::string last_question =
        " SELECT FAILURE CRITERION TO BE USED:\n\n   1 = MAXIMUM STRESS\n   2 = TSAI-HILL\n"
        "   3 = TSAI-WU (TERM X12 WILL BE CALCULATED USING EQ 5.61)\n\n\n";
    for (const auto& c : cases) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(c.name) + ", " + mode.name);
            const auto folder = make_scratch_folder("impossible-material");
            std::string answers = mode.mode + c.materials + "n\n";
            for (int m = 1; m <= c.material_count; ++m) answers += strengths;
            answers += "y\n" + laminate + mode.loads;
            const auto run = run_velmora(folder, answers);
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_EQ(run.err, std::string(c.message) + "\n");
            EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(folder / mode.result_file));
            EXPECT_FALSE(std::filesystem::exists(folder / "Answer.json"));
            // The criterion question is the last thing on the console.
            ASSERT_GE(run.out.size(), last_question.size());
            EXPECT_EQ(run.out.substr(run.out.size() - last_question.size()), last_question);
        }
    }
}

// A property file with an empty field is a file with a property missing: it
// is as good as absent, and the properties are typed instead of a zero E22
// being analysed.
TEST(ImpossibleMaterial, APropertyFileWithAnEmptyFieldIsNotUsed) {
    const auto folder = make_scratch_folder("impossible-material-file");
    write_file(folder / "PROPERTY", " 1\r\n 1.81e11,,0.28,7.17e9,2e-8,2.25e-5,0,6e-3,1.25e-4\r\n");
    const auto run = run_velmora(folder,
                                 "1\ny\n1\n1.81e11 1.03e10 0.28 7.17e9\n2e-8 2.25e-5\n0 6e-3\n1.25e-4\ny\n"
                                 "n\n1500e6 1500e6 40e6 246e6 68e6\ny\n"
                                 "n\nn\n2\n1 0\n1 90\ny\n1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("A FILE CONTAINING MATERIAL PROPERTIES DOES NOT YET EXIST"), std::string::npos);
    EXPECT_NE(run.out.find("IS PREDICTED TO FAIL IF UNIT"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "Answer.txt"));
}

// Strengths whose Tsai-Wu coefficients single precision cannot hold end a
// Tsai-Wu run in either mode with a message naming the material, where they
// gave a wrong factor (3e22) or claimed that no ply fails (1e23, 1e-20).
TEST(ExtremeStrengths, EndATsaiWuRunNamingTheMaterialAndTheCause) {
    const struct {
        const char* strengths;
        const char* cause;
    } cases[] = {
        {"3e22 3e22 3e22 3e22 3e22", "F11 underflows"},
        {"1e23 1e23 1e23 1e23 1e23", "F11 underflows"},
        {"1e-20 1e-20 1e-20 1e-20 1e-20", "F11 overflows"},
        {"1500e6 1500e6 40e6 246e6 1e23", "F66 underflows"},
    };
    const struct {
        const char* name;
        const char* mode;
        const char* loads;
        const char* result_file;
    } modes[] = {
        {"mode 1", "1\n", "1 0 0 0 0 0\ny\n", "Answer.txt"},
        {"mode 2", "2\n", "1\n2\n", "Envelop.txt"},
    };
    for (const auto& c : cases) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(c.strengths) + ", " + mode.name);
            const auto folder = make_scratch_folder("extreme-strengths");
            const auto run = run_velmora(folder, std::string(mode.mode) +
                                                     "n\n1\n1.81e11 1.03e10 0.28 7.17e9\n0 2.25e-5\n0 6e-3\n1.25e-4\ny\n"
                                                     "n\n" + c.strengths + "\ny\n"
                                                     "n\nn\n2\n1 0\n1 90\ny\n" +
                                                     mode.loads + "20\n20\n0\ny\n3\n\n");
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_EQ(run.err, std::string("velmora: the strengths of material 1 are outside the range the Tsai-Wu "
                                           "coefficients can hold (") +
                                   c.cause + " single precision); the case cannot be analysed\n");
            EXPECT_FALSE(std::filesystem::exists(folder / mode.result_file));
            EXPECT_FALSE(std::filesystem::exists(folder / "Answer.json"));
        }
    }
}

}  // namespace

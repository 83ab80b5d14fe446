#include "support/program_runner.hpp"

#include <gtest/gtest.h>

namespace {

using velmora::testing::make_scratch_folder;
using velmora::testing::run_velmora;

// A material whose Poisson ratios make 1 - nu12 nu21 zero (NU12^2 E22 = E11)
// has no finite stiffness: neither analysis may go on to print NaN results.
TEST(SingularLaminate, EndsTheRunWithAMessageAndNoResultFile) {
    const std::string materials =
        "n\n1\n4 1 2 1\n0 0\n0 0\n0.1\ny\n"  // keyboard materials, confirmed
        "n\n100 100 100 100 100\ny\n"         // keyboard strengths, confirmed
        "n\nn\n2\n1 0\n1 90\ny\n";            // unsymmetric two-ply laminate, confirmed
    const struct {
        const char* name;
        std::string answers;
        const char* result_file;
    } cases[] = {
        {"mode-1", "1\n" + materials + "1 0 0 0 0 0\ny\n20\n20\n0\ny\n1\n\n", "Answer.txt"},
        {"mode-2", "2\n" + materials + "1\n4\n20\n20\n0\ny\n3\n\n", "Envelop.txt"},
    };
    for (const auto& c : cases) {
        const auto folder = make_scratch_folder(std::string("singular-") + c.name);
        const auto run = run_velmora(folder, c.answers);
        EXPECT_EQ(run.exit_status, 1) << c.name;
        EXPECT_NE(run.err.find("cannot be inverted"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Poisson"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos) << c.name;
        EXPECT_EQ(run.out.find("NaN"), std::string::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder / c.result_file)) << c.name;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line on standard error";
        // The criterion question is the last thing on the console.
        const std::string last_question =
            " SELECT FAILURE CRITERION TO BE USED:\n\n   1 = MAXIMUM STRESS\n   2 = TSAI-HILL\n"
            "   3 = TSAI-WU (TERM X12 WILL BE CALCULATED USING EQ 5.61)\n\n\n";
        ASSERT_GE(run.out.size(), last_question.size()) << c.name;
        EXPECT_EQ(run.out.substr(run.out.size() - last_question.size()), last_question) << c.name;
    }
}

}  // namespace

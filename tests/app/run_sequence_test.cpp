#include "app/run_sequence.hpp"

#include "support/program_runner.hpp"

#include <gtest/gtest.h>

namespace {

const char* const BANNER =
    "                 ***PROGRAM VELMORA*****\n"
    "\n"
    "  THIS PROGRAM PERFORMS A FIRST-PLY FAILURE ANALYSIS FOR\n"
    "  A MULTI-PLY, MULTI-ANGLE LAMINATE, BASED ON CLASSICAL\n"
    "   LAMINATION THEORY AND SPECIFIED FAILURE CRITERION\n"
    "\n"
    "\n";

TEST(RunSequence, BannerIsTheFirstOutput) {
    std::ostringstream out;
    velmora::print_banner(out);
    EXPECT_EQ(out.str(), BANNER);
}

TEST(RunSequence, EmptyStandardInputEndsAsAnInputErrorWithoutPause) {
    const auto folder = velmora::testing::make_scratch_folder("empty-input");
    const auto run = velmora::testing::run_velmora(folder, "");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out.rfind(BANNER, 0), 0u);
    EXPECT_EQ(run.out.find("PRESS ENTER"), std::string::npos);
    EXPECT_NE(run.err.find("input ended"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line on standard error";
}

}  // namespace

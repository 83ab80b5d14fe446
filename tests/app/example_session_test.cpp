#include "support/program_runner.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using velmora::testing::make_scratch_folder;
using velmora::testing::read_file;
using velmora::testing::run_velmora;

const fs::path EXAMPLES = VELMORA_EXAMPLES_DIR;

fs::path folder_with_examples(const std::string& name) {
    const fs::path folder = make_scratch_folder(name);
    for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) fs::copy_file(EXAMPLES / file, folder / file);
    return folder;
}

// The session the README shows: the shipped data read and confirmed, unit
// Nxx after cooling from 177 to 21 degrees with 0.5 % moisture, Tsai-Wu.
TEST(ExampleSession, UnitLoadRunOnTheShippedDataEndsWithTheDocumentedSummary) {
    const fs::path folder = folder_with_examples("example-session");
    const auto run = run_velmora(folder, "1\ny\ny\ny\ny\ny\ny\n1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const std::string summary =
        "\n\n  PLY NUMBER  4 IS PREDICTED TO FAIL IF UNIT\n"
        "  LOADS ARE INCREASED BY A FACTOR OF   0.243E+06\n"
        "\n"
        "  THAT IS, PLY  4 WILL FAIL IF LOADS ARE INCREASED\n"
        "  TO THE FOLLOWING VALUES:\n"
        "\n"
        "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy\n"
        " 0.243E+06  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00\n"
        "\n"
        "\n"
        "  A DETAILED DESCRIPTION OF RESULTS HAVE BEEN\n"
        "  WRITTEN TO THE FILE \"Answer.txt\"\n"
        "\n"
        "  PRESS ENTER TO CONTINUE\n";
    ASSERT_GE(run.out.size(), summary.size());
    EXPECT_EQ(run.out.substr(run.out.size() - summary.size()), summary);
    EXPECT_TRUE(fs::exists(folder / "Answer.txt"));
    // Every confirmed block is saved again, with the same content.
    for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
        EXPECT_EQ(read_file(folder / file), read_file(EXAMPLES / file)) << file;
}

}  // namespace

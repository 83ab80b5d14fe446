/*
 * Tests the saving and loading of the material property, strength and laminate data files. The
 * first test blocks a save with directories and drives the material-properties dialogue through
 * run_scripted. It checks that the typed values still serve the run, that the old file survives
 * and that a single warning line reaches only the error stream. The second saves a case full of
 * awkward single-precision values and sixty plies, loads it back, and checks each value and each
 * record's layout. The third loads the shipped example files from a scratch copy and checks that
 * saving them again reproduces them byte for byte.
 */
#include "input/data_files.hpp"

#include "input/dialogue_harness.hpp"
#include "input/dialogue_steps.hpp"

#include "model/limits.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using velmora::model::AnalysisCase;
using velmora::input::FileContent;
using velmora::model::Material;
using velmora::model::Strengths;
using velmora::testing::make_scratch_folder;
using velmora::testing::same_materials;
using velmora::testing::same_plies;
using velmora::testing::same_strengths;
using velmora::testing::same_value;
using velmora::testing::read_file;
using velmora::testing::run_scripted;
using velmora::testing::write_file;
using velmora::text::Console;
namespace fs = std::filesystem;

TEST(DataFiles, AFailedSaveKeepsTheOldFileWarnsAndTheDialogueGoesOn) {
    struct Case {
        const char* name;
        // Called after the old file is written, so each case can damage the folder in its own way
        // before the dialogue runs.
        void (*obstruct)(const fs::path& folder);
        const char* obstacle;  // left as it was
    };
    const Case cases[] = {
        // The new content cannot even be written beside the old file.
        {"new file cannot be created", [](const fs::path& folder) { fs::create_directory(folder / "PROPERTY.new"); },
         "PROPERTY.new"},
        // It can be written, but not put in the old file's place.
        {"old file cannot be replaced",
         [](const fs::path& folder) {
             // With the old file gone and a non-empty directory under its name, the new content
             // can be written but cannot take the old file's place.
             fs::remove(folder / "PROPERTY");
             fs::create_directories(folder / "PROPERTY" / "in the way");
         },
         "PROPERTY/in the way"},
    };
    for (const Case& c : cases) {
        const fs::path folder = make_scratch_folder("save-failure");
        // Records end in CR LF like the files the program writes; this content must read back
        // unchanged wherever the file still exists.
        const std::string old_content = "1\r\n9*3\r\n";
        write_file(folder / "PROPERTY", old_content);
        c.obstruct(folder);

        AnalysisCase analysis{};
        // The repeat counts give 4 + 2 + 2 + 1 = 9 material values, with 0.5 last as the
        // thickness. The trailing "next answer" must stay unread, showing the step took only its
        // own input even though the save failed.
        const auto run = run_scripted(analysis, "N\n1\n4*1\n2*2\n2*3\n0.5\nY\nnext answer\n",
                                      [&](AnalysisCase& a, Console& console) {
                                          velmora::input::enter_material_properties(a, console, folder);
                                      });
        ASSERT_FALSE(run.failure) << c.name;
        EXPECT_EQ(run.unread, "next answer\n") << c.name;
        EXPECT_EQ(analysis.materials[1].thickness, 0.5f) << "the typed values serve this run";
        EXPECT_NE(run.err.find((folder / "PROPERTY").string()), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("could not be saved"), std::string::npos) << run.err;
        // The first newline being the last character means the warning is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_EQ(run.out.find(run.err), std::string::npos) << "the warning is not on the console output";
        // In the second case the old file was removed beforehand, so its content can only be
        // checked when a regular file is still there.
        if (fs::is_regular_file(folder / "PROPERTY")) {
            EXPECT_EQ(read_file(folder / "PROPERTY"), old_content) << c.name;
        }
        // A leftover temporary file would make either failure visible on disk.
        EXPECT_FALSE(fs::is_regular_file(folder / "PROPERTY.new")) << c.name;
        EXPECT_TRUE(fs::is_directory(folder / c.obstacle)) << c.name;
    }
}

TEST(DataFiles, SavedValuesReadBackToTheSameSinglePrecisionValues) {
    const fs::path folder = make_scratch_folder("save-round-trip");
    AnalysisCase saved{};
    saved.material_count = 3;
    // Magnitudes on both sides of the fixed-point range, negatives, zeros
    // and values with many digits.
    const float values[] = {181e9f,  10.3e9f,  0.28f,   7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f,    0.6f,     0.000125f,
                            0.1f,    9999999.0f, 1e7f, -0.1f,   0.09999999f, -3.4e38f, 1.17549435e-38f, 123.4567f, 1.0f,
                            -0.0f,   1e-45f,   2.5f,    1e20f,   -7.654321e-10f, 0.33333334f, 5.0f, 6.0f, 7.0f};
    for (int k = 1; k <= 3; ++k) {
        // Material k takes values 9(k-1) to 9k-1, so the three materials use all 27 values.
        const float* v = values + 9 * (k - 1);
        saved.materials[k] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    }
    for (int k = 1; k <= 3; ++k) {
        // The strengths overlap the same table: strengths[2] starts at values[5], so every entry
        // sees a mix of magnitudes.
        const float* v = values + 5 * (k - 1);
        saved.strengths[k] = {v[0], v[1], v[2], v[3], v[4]};
    }
    saved.layup.symmetric_answer = 'n';
    saved.layup.ply_count = velmora::model::MAX_PLIES;
    for (int p = 1; p <= saved.layup.ply_count; ++p) {
        // p * 7 % 181 spreads the angles over -89.877 to 90.123 degrees; for example p = 60 gives
        // 58 - 90 + 0.123 = -31.877. The material cycles 2, 3, 1.
        const float degrees = static_cast<float>(p * 7 % 181) - 90.0f + 0.123f;
        saved.layup.plies[p] = {1 + p % 3, degrees, velmora::model::degrees_to_radians(degrees)};
    }

    std::ostringstream warnings;
    velmora::input::save_property_file(saved, folder, warnings);
    velmora::input::save_strength_file(saved, folder, warnings);
    velmora::input::save_laminate_file(saved, folder, warnings);
    // No warnings means all three saves succeeded, so the loads below read fresh files.
    EXPECT_EQ(warnings.str(), "");

    AnalysisCase loaded{};
    ASSERT_EQ(velmora::input::load_property_file(loaded, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_strength_file(loaded, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_laminate_file(loaded, folder), FileContent::readable);
    EXPECT_EQ(loaded.material_count, 3);
    EXPECT_TRUE(same_materials(loaded, saved, 3));
    EXPECT_TRUE(same_strengths(loaded, saved, 3));
    EXPECT_EQ(loaded.layup.symmetric_answer, 'n');
    // The layup was filled to MAX_PLIES, so this pins that limit at 60.
    EXPECT_EQ(loaded.layup.ply_count, 60);
    EXPECT_TRUE(same_plies(loaded, saved, 60));

    // Every record of the three files ends in CR LF and stays within 80 columns.
    for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
        std::istringstream file(read_file(folder / name));
        std::string line;
        while (std::getline(file, line)) {
            ASSERT_FALSE(line.empty()) << name;
            EXPECT_EQ(line.back(), '\r') << name;
            // getline strips only the LF, so the CR is still there: 80 columns plus the CR gives
            // 81.
            EXPECT_LE(line.size(), 81u) << name << ": " << line;
        }
    }
}

}  // namespace

namespace {

// The shipped example files: one carbon/epoxy in SI units (Pa, m, per degC,
// strain per percent moisture), its strengths, and a [0/45/-45/90]s laminate.
TEST(DataFiles, ExampleFilesReadBackAsTheyWereEntered) {
    const fs::path examples = VELMORA_EXAMPLES_DIR;
    // Read in a copy: reading a missing file would create it.
    const fs::path folder = make_scratch_folder("examples");
    for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
        ASSERT_TRUE(fs::is_regular_file(examples / name)) << name;
        fs::copy_file(examples / name, folder / name);
    }
    AnalysisCase analysis{};
    ASSERT_EQ(velmora::input::load_property_file(analysis, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_strength_file(analysis, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_laminate_file(analysis, folder), FileContent::readable);

    EXPECT_EQ(analysis.material_count, 1);
    EXPECT_TRUE(same_value(analysis.materials[1],
                           Material{181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.006f, 0.000125f}));
    EXPECT_TRUE(same_value(analysis.strengths[1], Strengths{1500e6f, 1500e6f, 40e6f, 246e6f, 68e6f}));

    // The file keeps the answer in the case it was entered, and the symmetric layup is stored as
    // all 8 plies, mirrored about the middle.
    EXPECT_EQ(analysis.layup.symmetric_answer, 'Y');
    ASSERT_EQ(analysis.layup.ply_count, 8);
    const float angles[] = {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f};
    for (int p = 1; p <= 8; ++p) {
        EXPECT_EQ(analysis.layup.plies[p].material, 1) << p;
        EXPECT_EQ(analysis.layup.plies[p].angle_degrees, angles[p - 1]) << p;
        // The radians are compared exactly, so loading must derive them with this same conversion.
        EXPECT_EQ(analysis.layup.plies[p].angle_radians, velmora::model::degrees_to_radians(angles[p - 1])) << p;
    }

    // They are exactly what the program itself saves.
    const fs::path saved = make_scratch_folder("examples-saved");
    std::ostringstream warnings;
    velmora::input::save_property_file(analysis, saved, warnings);
    velmora::input::save_strength_file(analysis, saved, warnings);
    velmora::input::save_laminate_file(analysis, saved, warnings);
    // A byte-for-byte match also covers number formatting, spacing and line endings.
    for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
        EXPECT_EQ(read_file(saved / name), read_file(examples / name)) << name;
}

}  // namespace

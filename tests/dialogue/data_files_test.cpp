#include "dialogue/data_files.hpp"

#include "files/file_fixtures.hpp"
#include "dialogue/dialogue_harness.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "dialogue/dialogue_texts.hpp"

#include "model/limits.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using velmora::model::AnalysisCase;
using velmora::input::FileContent;
using velmora::model::Material;
using velmora::model::Strengths;
using velmora::testing::folder_picture;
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
namespace texts = velmora::testing::texts;

// A save that cannot be made is one warning line naming the file and the
// reason; the typed values serve the run, the dialogue goes on, and the
// folder, whatever is in the file's place included, stays as it was.
TEST(DataFiles, AFailedSaveKeepsTheOldFileWarnsAndTheDialogueGoesOn) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& file);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder in the way", [](const fs::path& file) { fs::create_directories(file / "in the way"); },
         "Is a directory"},
        {"a dangling link", [](const fs::path& file) { fs::create_symlink("elsewhere/PROPERTY", file); },
         "it is a link to a file that does not exist"},
        {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/null", file); },
         "not a regular file"},
        {"a FIFO", [](const fs::path& file) { velmora::testing::make_fifo(file); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = make_scratch_folder("save-failure");
        c.plant(folder / "PROPERTY");
        const auto before = folder_picture(folder);

        AnalysisCase analysis{};
        const auto run = run_scripted(analysis, "N\n1\n4*1\n2*2\n2*3\n0.5\nY\nnext answer\n",
                                      [&](AnalysisCase& a, Console& console) {
                                          velmora::input::enter_material_properties(a, console, folder);
                                      });
        ASSERT_FALSE(run.failure);
        EXPECT_EQ(run.unread, "next answer\n");
        EXPECT_EQ(analysis.materials[1].thickness, 0.5f) << "the typed values serve this run";
        // A part of the dialogue run alone: the program's entry point, which
        // names the program, is not in it.
        EXPECT_EQ(run.err, "warning: " + (folder / "PROPERTY").string() + " could not be saved (" + c.reason +
                               "); it keeps its previous content\n");
        EXPECT_EQ(run.out.find("could not be saved"), std::string::npos) << "the warning is not on the console output";
        EXPECT_EQ(folder_picture(folder), before);
        EXPECT_FALSE(fs::exists(folder / "elsewhere"));
    }
}

// A save into a run folder that was removed during the run leaves nothing
// behind, so the warning cannot promise that the file keeps anything.
TEST(DataFiles, ASaveIntoARemovedFolderWarnsThatNoEarlierVersionExists) {
    const fs::path folder = make_scratch_folder("save-folder-removed");
    write_file(folder / "PROPERTY", "1\r\n9*3\r\n");
    AnalysisCase analysis{};
    const auto run = run_scripted(analysis, "N\n1\n4*1\n2*2\n2*3\n0.5\nY\n", [&](AnalysisCase& a, Console& console) {
        fs::remove_all(folder);
        velmora::input::enter_material_properties(a, console, folder);
    });
    ASSERT_FALSE(run.failure);
    EXPECT_EQ(run.err, "warning: " + (folder / "PROPERTY").string() +
                           " could not be saved (No such file or directory); no earlier version of it exists\n");
    EXPECT_FALSE(fs::exists(folder));
}

// Whatever is found at the name earlier versions saved to first, a link to
// another file above all, is left alone; the save goes through.
TEST(DataFiles, WhatIsAtTheOldTemporaryNameIsLeftAlone) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& file, const fs::path& victim);
    };
    const Case cases[] = {
        {"a link to another file",
         [](const fs::path& file, const fs::path& victim) { fs::create_symlink(victim, file); }},
        {"a dangling link",
         [](const fs::path& file, const fs::path& victim) { fs::create_symlink(victim.parent_path() / "none", file); }},
        {"the user's own file", [](const fs::path& file, const fs::path&) { write_file(file, "mine\r\n"); }},
        {"a folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = make_scratch_folder("save-planted");
        const fs::path victims = make_scratch_folder("save-planted-victims");
        write_file(victims / "victim", "precious\r\n");
        write_file(folder / "PROPERTY", "1\r\n9*3\r\n");
        c.plant(folder / "PROPERTY.new", victims / "victim");
        const auto planted = folder_picture(folder).at("PROPERTY.new");

        AnalysisCase saved{};
        saved.material_count = 1;
        saved.materials[1] = velmora::testing::carbon_epoxy();
        EXPECT_EQ(velmora::input::save_property_file(saved, folder), std::nullopt);
        EXPECT_EQ(folder_picture(folder).at("PROPERTY.new"), planted);
        EXPECT_EQ(folder_picture(folder).size(), 2u) << "no temporary file left";
        EXPECT_EQ(read_file(victims / "victim"), "precious\r\n");
        EXPECT_EQ(folder_picture(victims).size(), 1u);
        AnalysisCase loaded{};
        ASSERT_EQ(velmora::input::load_property_file(loaded, folder), FileContent::readable);
        EXPECT_TRUE(same_materials(loaded, saved, 1));
    }
}

// Reading never creates a file and never waits: a data file that is missing,
// a FIFO, a folder or a dangling link reads as absent, and the folder is left
// as it was. (A link to /dev/zero is tried on the whole program, below, where
// a run that reads without end can be stopped.)
TEST(DataFiles, WhatIsNotARegularFileReadsAsAbsentAndNothingIsCreated) {
    using Load = FileContent (*)(AnalysisCase&, const fs::path&);
    const struct {
        const char* file;
        Load load;
        const char* content;  // a whole, readable file
    } files[] = {
        {"PROPERTY", velmora::input::load_property_file, "1\r\n1 1 0.3 1 0 0 0 0 1\r\n"},
        {"FSTRS.DAT", velmora::input::load_strength_file, "1\r\n1 1 1 1 1\r\n"},
        {"LAMINATE", velmora::input::load_laminate_file, "n\r\n1\r\n1 0\r\n"},
    };
    for (const auto& f : files) {
        for (const char* kind : {"missing", "fifo", "folder", "dangling link"}) {
            SCOPED_TRACE(std::string(f.file) + " " + kind);
            const fs::path folder = make_scratch_folder("read-not-regular");
            const fs::path file = folder / f.file;
            int writer = -1;
            if (std::string(kind) == "fifo") {
                velmora::testing::make_fifo(file);
                // Held open with a whole file in it: a reader that waited for
                // a writer, or read the FIFO, would find a readable file
                // instead of hanging here.
                writer = ::open(file.c_str(), O_RDWR | O_NONBLOCK);
                ASSERT_GE(writer, 0);
                const std::string content = f.content;
                ASSERT_EQ(::write(writer, content.data(), content.size()), static_cast<ssize_t>(content.size()));
            } else if (std::string(kind) == "folder") {
                fs::create_directory(file);
            } else if (std::string(kind) == "dangling link") {
                fs::create_symlink("nowhere", file);
            }
            const auto before = folder_picture(folder);
            AnalysisCase analysis = velmora::testing::make_case({0.0f});
            EXPECT_EQ(f.load(analysis, folder), FileContent::absent);
            EXPECT_EQ(folder_picture(folder), before);
            if (writer >= 0) ::close(writer);
        }
    }
}

// The whole program, all three data files FIFOs or links to /dev/zero: each
// block says its file does not exist and is typed, each save is refused with
// a warning, and the run ends normally instead of hanging.
TEST(DataFiles, TheProgramTreatsFifosAndDevicesAsAbsentFilesAndDoesNotHang) {
    const std::string input = "1\n"
                              "y\n1\n181e9 10.3e9 0.28 7.17e9\n0.02e-6 22.5e-6\n0 0.006\n0.125e-3\ny\n"
                              "y\n1500e6 1500e6 40e6 246e6 68e6\ny\n"
                              "y\nn\n2\n1 0\n1 90\ny\n"
                              "1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n";
    for (const char* kind : {"fifo", "link to /dev/zero"}) {
        SCOPED_TRACE(kind);
        const fs::path folder = make_scratch_folder(std::string("program-not-regular"));
        for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
            if (std::string(kind) == "fifo")
                velmora::testing::make_fifo(folder / name);
            else
                fs::create_symlink("/dev/zero", folder / name);
        }
        const auto run = velmora::testing::run_velmora_with("timeout 10", folder, input);
        if (run.exit_status == 124) {
            ADD_FAILURE() << "the run hung";
            continue;
        }
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(run.out.find(texts::PROPERTY_FILE_ABSENT), std::string::npos);
        EXPECT_NE(run.out.find(texts::STRENGTH_FILE_ABSENT), std::string::npos);
        EXPECT_NE(run.out.find(texts::LAMINATE_FILE_ABSENT), std::string::npos);
        std::string warnings;
        for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
            warnings += std::string("velmora: warning: ./") + name +
                        " could not be saved (not a regular file); it keeps its previous content\n";
        EXPECT_EQ(run.err, warnings);
        EXPECT_TRUE(fs::is_regular_file(folder / "Answer.txt"));
    }
}

// A data file its owner made read-only is not replaced by a user who may not
// write it: the save is refused with the warning, the file keeps its content
// and modes, and the run goes on. The tests usually run as the superuser, who
// may write anything, so the program runs as the unprivileged user nobody.
TEST(DataFiles, ADataFileTheUserMayNotWriteIsKept) {
    std::string prefix;
    if (::geteuid() == 0) {
        for (const char* candidate : {"setpriv --reuid=65534 --regid=65534 --clear-groups", "runuser -u nobody --"}) {
            const std::string trial = std::string(candidate) + " '" VELMORA_EXECUTABLE "' </dev/null >/dev/null 2>&1";
            const int status = std::system(trial.c_str());
            if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {  // the program ran and ended on the empty input
                prefix = candidate;
                break;
            }
        }
        if (prefix.empty())
            GTEST_SKIP() << "cannot run the program as an unprivileged user here (neither setpriv nor runuser "
                            "works, or the user may not reach the executable): the check needs a user who may not "
                            "write the file";
    }
    const fs::path folder = make_scratch_folder("read-only-data-file");
    fs::permissions(folder, fs::perms::all);  // the folder itself lets anyone create files
    const std::string content = " 1\r\n 181e9 10.3e9 0.28 7.17e9 0.02e-6 22.5e-6 0 0.006 0.125e-3\r\n";
    write_file(folder / "PROPERTY", content);
    velmora::testing::set_mode(folder / "PROPERTY", 0444);
    const auto before = folder_picture(folder);

    const auto run = velmora::testing::run_velmora_with(prefix, folder, "1\ny\ny\n");
    EXPECT_EQ(run.err, "velmora: warning: ./PROPERTY could not be saved (Permission denied); it keeps its previous "
                       "content\n"
                       "velmora: input ended while answering \"READ FAILURE STRENGTHS FROM FILE? (Y/N)\"\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(folder_picture(folder), before);
}

// A strength is a positive magnitude. A strength file holding zero or a
// negative value in any row is treated like one that cannot be read: the
// file-does-not-exist message, then the keyboard; the strengths the file
// held are not kept.
TEST(DataFiles, AStrengthFileWithAValueThatIsNotPositiveIsTreatedAsUnreadable) {
    const std::string table_of_typed_sets =
        "\n\n  PLY FAILURE STRENGTHS FOR THE  2 MATERIALS:\n\n" + std::string(texts::STRENGTH_TABLE_HEADING) +
        "  1 0.150000E+10  0.120000E+10  0.500000E+08  0.250000E+09  0.700000E+08\n"
        "  2 0.100000E+01  0.200000E+01  0.300000E+01  0.400000E+01  0.500000E+01\n";
    for (const char* content : {
             "2\r\n0 1200E6 50E6 250E6 70E6\r\n1 2 3 4 5\r\n",        // zero
             "2\r\n1500E6 1200E6 50E6 250E6 -70E6\r\n1 2 3 4 5\r\n",  // negative shear strength
             "2\r\n1500E6 1200E6 50E6 250E6 70E6\r\n1 2 3 -0 5\r\n",  // negative zero, second material
             "2\r\n1500E6 1200E6 50E6 250E6 70E6\r\n1 2 3 4 -1E-30\r\n",
         }) {
        SCOPED_TRACE(content);
        const fs::path folder = make_scratch_folder("strengths-not-positive");
        write_file(folder / "FSTRS.DAT", content);

        AnalysisCase unchanged = velmora::testing::two_material_case();
        unchanged.strengths[1] = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
        AnalysisCase loaded = unchanged;
        EXPECT_EQ(velmora::input::load_strength_file(loaded, folder), FileContent::absent);
        EXPECT_TRUE(same_strengths(loaded, unchanged, 2)) << "the file's values are not kept";

        AnalysisCase analysis = velmora::testing::two_material_case();
        const auto run = run_scripted(analysis, "Y\n1500e6 1200e6 50e6 250e6 70e6\n1 2 3 4 5\nY\n",
                                      [&](AnalysisCase& a, Console& console) {
                                          velmora::input::enter_failure_strengths(a, console, folder);
                                      });
        ASSERT_FALSE(run.failure) << run.failure->message();
        EXPECT_EQ(run.out, std::string(texts::READ_STRENGTHS) + texts::STRENGTH_FILE_ABSENT + texts::STRENGTHS_1 +
                               texts::STRENGTHS_2 + table_of_typed_sets + texts::IS_THIS_CORRECT);
        EXPECT_EQ(analysis.strengths[1].sig12, 70e6f);
        EXPECT_EQ(analysis.strengths[2].sig12, 5.0f);
        AnalysisCase reread = velmora::testing::two_material_case();
        ASSERT_EQ(velmora::input::load_strength_file(reread, folder), FileContent::readable) << "saved as typed";
        EXPECT_TRUE(same_strengths(reread, analysis, 2));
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
        const float* v = values + 9 * (k - 1);
        saved.materials[k] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    }
    // Strengths are positive magnitudes: the smallest and largest there are among them.
    const float strengths[] = {181e9f, 10.3e9f, 0.28f,  7.17e9f,     0.02e-6f, 22.5e-6f, 1e-45f,          0.6f,
                               0.000125f, 0.1f, 9999999.0f, 1e7f, 0.09999999f, 3.4e38f, 1.17549435e-38f};
    for (int k = 1; k <= 3; ++k) {
        const float* v = strengths + 5 * (k - 1);
        saved.strengths[k] = {v[0], v[1], v[2], v[3], v[4]};
    }
    saved.layup.symmetric_answer = 'n';
    saved.layup.ply_count = velmora::model::MAX_PLIES;
    for (int p = 1; p <= saved.layup.ply_count; ++p) {
        const float degrees = static_cast<float>(p * 7 % 181) - 90.0f + 0.123f;
        saved.layup.plies[p] = {1 + p % 3, degrees, velmora::model::degrees_to_radians(degrees)};
    }

    EXPECT_EQ(velmora::input::save_property_file(saved, folder), std::nullopt);
    EXPECT_EQ(velmora::input::save_strength_file(saved, folder), std::nullopt);
    EXPECT_EQ(velmora::input::save_laminate_file(saved, folder), std::nullopt);

    AnalysisCase loaded{};
    ASSERT_EQ(velmora::input::load_property_file(loaded, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_strength_file(loaded, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_laminate_file(loaded, folder), FileContent::readable);
    EXPECT_EQ(loaded.material_count, 3);
    EXPECT_TRUE(same_materials(loaded, saved, 3));
    EXPECT_TRUE(same_strengths(loaded, saved, 3));
    EXPECT_EQ(loaded.layup.symmetric_answer, 'n');
    EXPECT_EQ(loaded.layup.ply_count, 60);
    EXPECT_TRUE(same_plies(loaded, saved, 60));

    // Every record of the three files ends in CR LF and stays within 80 columns.
    for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
        std::istringstream file(read_file(folder / name));
        std::string line;
        while (std::getline(file, line)) {
            ASSERT_FALSE(line.empty()) << name;
            EXPECT_EQ(line.back(), '\r') << name;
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
    // Read in a copy: nothing the test does may touch the shipped files.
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

    EXPECT_EQ(analysis.layup.symmetric_answer, 'Y');
    ASSERT_EQ(analysis.layup.ply_count, 8);
    const float angles[] = {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f};
    for (int p = 1; p <= 8; ++p) {
        EXPECT_EQ(analysis.layup.plies[p].material, 1) << p;
        EXPECT_EQ(analysis.layup.plies[p].angle_degrees, angles[p - 1]) << p;
        EXPECT_EQ(analysis.layup.plies[p].angle_radians, velmora::model::degrees_to_radians(angles[p - 1])) << p;
    }

    // They are exactly what the program itself saves.
    const fs::path saved = make_scratch_folder("examples-saved");
    EXPECT_EQ(velmora::input::save_property_file(analysis, saved), std::nullopt);
    EXPECT_EQ(velmora::input::save_strength_file(analysis, saved), std::nullopt);
    EXPECT_EQ(velmora::input::save_laminate_file(analysis, saved), std::nullopt);
    for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
        EXPECT_EQ(read_file(saved / name), read_file(examples / name)) << name;
}

// An editor may start a UTF-8 file with a byte-order mark: each data file
// reads the same with it as without it.
TEST(DataFiles, ExampleFilesReadTheSameAfterAByteOrderMark) {
    const fs::path examples = VELMORA_EXAMPLES_DIR;
    const fs::path folder = make_scratch_folder("examples-byte-order-mark");
    for (const char* name : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
        write_file(folder / name, "\xEF\xBB\xBF" + read_file(examples / name));
    AnalysisCase marked{};
    ASSERT_EQ(velmora::input::load_property_file(marked, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_strength_file(marked, folder), FileContent::readable);
    ASSERT_EQ(velmora::input::load_laminate_file(marked, folder), FileContent::readable);
    AnalysisCase plain{};
    ASSERT_EQ(velmora::input::load_property_file(plain, examples), FileContent::readable);
    ASSERT_EQ(velmora::input::load_strength_file(plain, examples), FileContent::readable);
    ASSERT_EQ(velmora::input::load_laminate_file(plain, examples), FileContent::readable);
    EXPECT_TRUE(same_materials(marked, plain, 1));
    EXPECT_TRUE(same_strengths(marked, plain, 1));
    EXPECT_EQ(marked.layup.symmetric_answer, 'Y');
    EXPECT_TRUE(same_plies(marked, plain, 8));
}

}  // namespace

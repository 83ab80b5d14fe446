// The result set of `velmora analyse`, through the real program: after a run
// the files of the case's name describe that run alone; a run that fails
// leaves the earlier set whole and no new file; no result, picture or
// clean-up ever touches an input; the picture folder is never reached
// through a link; and one run at a time writes into an output folder.

#include "files/file_fixtures.hpp"
#include "support/child_process.hpp"
#include "support/held_save.hpp"
#include "support/program_runner.hpp"
#include "support/study_case.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::folder_tree_picture;
using testing::make_scratch_folder;
using testing::read_file;
using testing::run_velmora_command;
using testing::StudyCase;
using testing::study_case_text;
using testing::write_file;

using Tree = std::map<std::string, std::string>;

testing::ProgramRun analyse(const fs::path& folder, const std::string& arguments) {
    return run_velmora_command(folder, "", "analyse " + arguments);
}

// The names in a tree, folders included.
std::vector<std::string> names_of(const Tree& tree) {
    std::vector<std::string> names;
    for (const auto& [name, what] : tree) names.push_back(name);
    return names;
}

bool any_new_file(const Tree& tree) {
    for (const auto& [name, what] : tree)
        if (name.find(".new-") != std::string::npos) return true;
    return false;
}

const StudyCase EVERYTHING{{"tension", "shear"}, true, true, "", 100e3};

// A first run with progressive failure and the envelope, then a second with
// less: the results and pictures the second no longer writes are gone, a
// picture folder it emptied goes too, and every other file stays: files of
// other names, and the user's own file in the picture folder (which then
// stays with it).
TEST(AnalyseResults, ARunRemovesTheEarlierResultsItNoLongerWrites) {
    const struct {
        const char* what;
        StudyCase second;
        bool note_in_pictures;
        std::vector<std::string> left;
    } cases[] = {
        {"no longer followed to the last ply", {{"tension", "shear"}, false, true, "", 100e3}, false,
         {"other.events.csv", "plate.last-ply-envelope.csv", "plate.pictures", "plate.pictures/last-ply-envelope.plate.svg",
          "plate.results.csv", "plate.results.json", "plate.toml"}},
        {"no envelope", {{"tension", "shear"}, true, false, "", 100e3}, false,
         {"other.events.csv", "plate.events.csv", "plate.pictures", "plate.pictures/load-strain.plate.shear.svg",
          "plate.pictures/load-strain.plate.tension.svg", "plate.results.csv", "plate.results.json", "plate.toml"}},
        {"neither: the emptied picture folder goes", {{"tension"}, false, false, "", 100e3}, false,
         {"other.events.csv", "plate.results.csv", "plate.results.json", "plate.toml"}},
        {"neither: a folder holding the user's file stays", {{"tension"}, false, false, "", 100e3}, true,
         {"other.events.csv", "plate.pictures", "plate.pictures/notes.txt", "plate.results.csv", "plate.results.json",
          "plate.toml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = make_scratch_folder("analyse-results-stale");
        write_file(folder / "plate.toml", study_case_text(EVERYTHING));
        ASSERT_EQ(analyse(folder, "plate.toml").exit_status, 0);
        write_file(folder / "other.events.csv", "mine\r\n");
        if (c.note_in_pictures) write_file(folder / "plate.pictures" / "notes.txt", "mine");

        write_file(folder / "plate.toml", study_case_text(c.second));
        const testing::ProgramRun run = analyse(folder, "plate.toml");
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(names_of(folder_tree_picture(folder)), c.left);
        EXPECT_EQ(read_file(folder / "other.events.csv"), "mine\r\n");
    }
}

// A run that fails after some of its files are written (a picture folder
// that cannot be made, a folder in the way of a picture, a file name too
// long for the file system) ends with status 1 and its message, and leaves
// the earlier run's files exactly as they were and no new file.
TEST(AnalyseResults, AFailedRunLeavesTheEarlierResultSetWhole) {
    const std::string stem(225, 'n');  // NAME.last-ply-envelope.csv's new file: 258 bytes
    const struct {
        const char* what;
        std::string stem;
        void (*fault)(const fs::path& folder);
        std::string message;
    } cases[] = {
        {"a regular file named NAME.pictures", "plate",
         [](const fs::path& folder) {
             fs::remove_all(folder / "plate.pictures");
             write_file(folder / "plate.pictures", "mine");
         },
         "velmora: cannot create the folder ./plate.pictures (a file has its name)\n"},
        {"a folder in the way of the last picture", "plate",
         [](const fs::path& folder) {
             fs::remove(folder / "plate.pictures" / "last-ply-envelope.plate.svg");
             fs::create_directory(folder / "plate.pictures" / "last-ply-envelope.plate.svg");
         },
         "velmora: cannot create the file \"last-ply-envelope.plate.svg\" (./plate.pictures/last-ply-envelope.plate.svg): "
         "Is a directory\n"},
        {"a result's name too long for its new file", stem, [](const fs::path&) {},
         "velmora: cannot create the file \"" + stem + ".last-ply-envelope.csv\" (./" + stem +
             ".last-ply-envelope.csv): File name too long\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = make_scratch_folder("analyse-results-failed");
        const std::string case_file = c.stem + ".toml";
        StudyCase first = EVERYTHING;
        first.envelope = c.stem == "plate";  // a long name never gets its envelope
        write_file(folder / case_file, study_case_text(first));
        ASSERT_EQ(analyse(folder, case_file).exit_status, 0);
        c.fault(folder);
        StudyCase second = EVERYTHING;
        second.load = 120e3;
        write_file(folder / case_file, study_case_text(second));
        const Tree before = folder_tree_picture(folder);

        const testing::ProgramRun run = analyse(folder, case_file);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(folder_tree_picture(folder), before);
    }
}

// A full file system: a tmpfs where the earlier results fit, the new ones
// beside them do not. Where the test may mount one.
TEST(AnalyseResults, AFullDiskLeavesTheEarlierResultSetWhole) {
    const fs::path folder = make_scratch_folder("analyse-results-full");
    const fs::path out = folder / "out";
    fs::create_directory(out);
    const testing::SmallFileSystem disk(out, "64k");
    if (!disk.mounted()) GTEST_SKIP() << disk.skip_reason();
    write_file(folder / "plate.toml", study_case_text({}));
    ASSERT_EQ(analyse(folder, "plate.toml -o out").exit_status, 0);
    write_file(folder / "plate.toml", study_case_text(EVERYTHING));
    const Tree before = folder_tree_picture(out);

    const testing::ProgramRun run = analyse(folder, "plate.toml -o out");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(folder_tree_picture(out), before);
    EXPECT_FALSE(any_new_file(folder_tree_picture(out)));
}

// A load case whose name makes a picture's name longer than a file system
// takes gets a picture whose name is cut and numbered, the same on every run.
TEST(AnalyseResults, ALongLoadCaseNameGetsAPictureNameThatFits) {
    const fs::path folder = make_scratch_folder("analyse-results-long-name");
    write_file(folder / "plate.toml",
               study_case_text({{std::string(300, 'a') + "1", std::string(300, 'a') + "2"}, true, false, "", 100e3}));
    const std::string cut = "load-strain.plate." + std::string(244 - 18 - 6, 'a');
    const std::vector<std::string> expected = {"plate.pictures", "plate.pictures/" + cut + "-1.svg",
                                               "plate.pictures/" + cut + "-2.svg", "plate.results.csv",
                                               "plate.results.json", "plate.events.csv", "plate.toml"};
    for (int run_number = 1; run_number <= 2; ++run_number) {
        SCOPED_TRACE(run_number);
        const testing::ProgramRun run = analyse(folder, "plate.toml");
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(run.out.find("pictures: 2 pictures in ./plate.pictures"), std::string::npos) << run.out;
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(names_of(folder_tree_picture(folder)), sorted);
    }
}

// No file the run would write, and none its clean-up would remove, may be
// an input: the load-case table where a picture goes, where an earlier
// picture is removed (or a link to it there), or the case file in its own
// picture folder. Each is refused with status 2 before anything is written.
TEST(AnalyseResults, NoPictureOrCleanUpTouchesAnInput) {
    const std::string table = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\na,100e3,0,20e3,0,0,0\n";
    const struct {
        const char* what;
        std::string input;  // the file holding the table, or the case file
        bool link = false;  // the input named through a link to "loads.csv"
        bool case_file = false;
        std::string message;
    } cases[] = {
        {"the table where a picture goes", "x.pictures/load-strain.plate.a.svg", false, false,
         "velmora: the result file ./x.pictures/load-strain.plate.a.svg would replace the input "
         "x.pictures/load-strain.plate.a.svg; choose another output folder with -o\n"},
        {"the table where an earlier picture is removed", "x.pictures/load-strain.old.svg", false, false,
         "velmora: the input x.pictures/load-strain.old.svg is the earlier result ./x.pictures/load-strain.old.svg, "
         "which this run removes; choose another output folder with -o\n"},
        {"a link to the table where an earlier picture is removed", "x.pictures/last-ply-envelope.old.svg", true, false,
         "velmora: the input x.pictures/last-ply-envelope.old.svg is the earlier result "
         "./x.pictures/last-ply-envelope.old.svg, which this run removes; choose another output folder with -o\n"},
        {"the case file in its own picture folder", "load-strain.q.pictures/load-strain.q.svg", false, true,
         "velmora: the input load-strain.q.pictures/load-strain.q.svg is the earlier result "
         "./load-strain.q.pictures/load-strain.q.svg, which this run removes; choose another output folder with "
         "-o\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = make_scratch_folder("analyse-results-inputs");
        fs::create_directory(folder / fs::path(c.input).parent_path());
        std::string arguments;
        if (c.case_file) {
            write_file(folder / c.input, study_case_text({{"a"}, true, false, "", 100e3}));
            arguments = c.input + " -o .";
        } else {
            write_file(folder / "loads.csv", table);
            if (c.link)
                fs::create_symlink("../loads.csv", folder / c.input);
            else
                write_file(folder / c.input, table);
            write_file(folder / "x.toml", study_case_text({{}, true, false, c.input, 100e3}));
            arguments = "x.toml";
        }
        const Tree before = folder_tree_picture(folder);
        const testing::ProgramRun run = analyse(folder, arguments);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(folder_tree_picture(folder), before);
    }
}

// A picture folder that is a symbolic link is refused, whether the run draws
// pictures or only would clean up: nothing is written, and the folder it
// leads to, with pictures of the names a run draws or removes, stays as it is.
TEST(AnalyseResults, APictureFolderThatIsALinkIsRefused) {
    for (const bool draws : {true, false}) {
        SCOPED_TRACE(draws ? "a run that draws" : "a run that only cleans up");
        const fs::path folder = make_scratch_folder("analyse-results-link");
        const fs::path elsewhere = make_scratch_folder("analyse-results-link-target");
        write_file(elsewhere / "load-strain.plate.tension.svg", "mine");
        write_file(elsewhere / "last-ply-envelope.old.svg", "mine too");
        fs::create_symlink(elsewhere, folder / "plate.pictures");
        write_file(folder / "plate.toml", study_case_text({{"tension"}, draws, false, "", 100e3}));
        const Tree before = folder_tree_picture(folder);
        const Tree target = folder_tree_picture(elsewhere);

        const testing::ProgramRun run = analyse(folder, "plate.toml");
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err,
                  "velmora: cannot create the folder ./plate.pictures (it is a symbolic link, which is never followed)\n");
        EXPECT_EQ(folder_tree_picture(folder), before);
        EXPECT_EQ(folder_tree_picture(elsewhere), target);
    }
}

// Two runs into one output folder: while the first is writing its results,
// the second ends at once with one line and status 1, having written nothing.
TEST(AnalyseResults, ASecondRunIntoAnOutputFolderInUseEndsAtOnce) {
    const fs::path folder = make_scratch_folder("analyse-results-lock");
    const fs::path out = folder / "out";
    fs::create_directory(out);
    write_file(folder / "plate.toml", study_case_text({}));
    fs::create_directory(folder / "b");
    write_file(folder / "b" / "plate.toml", study_case_text(EVERYTHING));
    ASSERT_EQ(analyse(folder, "plate.toml -o out").exit_status, 0);
    const Tree before = folder_tree_picture(out);

    testing::ChildProcess first(
        testing::holding_the_save_of(folder, "plate.results.json", {"analyse", "plate.toml", "-o", "out"}));
    ASSERT_TRUE(first.wait_for_error("the save of plate.results.json is held")) << first.err();
    const testing::ProgramRun second = analyse(folder, "b/plate.toml -o out");
    EXPECT_EQ(second.exit_status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "velmora: another run is using the folder " + out.string() + "\n");
    first.send(SIGTERM);
    first.wait();
    EXPECT_EQ(folder_tree_picture(out), before);
}

}  // namespace
}  // namespace velmora

// The real program meets the signals that end it: killed while a save or a
// result set is in progress it leaves no temporary file and the earlier files
// whole, and its exit status names the signal; a closed pipe on standard
// output and a file beyond the file-size limit are failed writes with the
// program's own message and status.

#include "files/file_fixtures.hpp"
#include "support/child_process.hpp"
#include "support/held_save.hpp"
#include "support/program_runner.hpp"
#include "support/study_case.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velmora::testing::ChildProcess;
using velmora::testing::folder_picture;
using velmora::testing::folder_tree_picture;
using velmora::testing::folder_with_examples;
using velmora::testing::holding_the_save_of;
using velmora::testing::read_file;
using velmora::testing::StudyCase;
using velmora::testing::study_case_text;
using velmora::testing::write_file;

// The example session read from the example data files, in either mode.
const std::string MODE_1 = "1\ny\ny\ny\ny\ny\ny\n1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n";
const std::string MODE_2 = "2\ny\ny\ny\ny\ny\ny\n1\n6\n177\n21\n0.5\ny\n3\n\n";

int temporary_files_in(const fs::path& folder) {
    int count = 0;
    for (const auto& [name, what] : folder_tree_picture(folder))
        if (name.find(".new-") != std::string::npos) ++count;
    return count;
}

bool temporary_file_in(const fs::path& folder) { return temporary_files_in(folder) > 0; }

// A case file followed to the last ply under two load cases, with the
// last-ply envelope: four result files and three pictures.
const StudyCase EVERYTHING{{"tension", "shear"}, true, true, "", 100e3};

// A folder holding the files of a first run of the case-file route, and the
// case file changed since, so that a second run writes other bytes.
fs::path folder_with_a_result_set(const std::string& name, const StudyCase& study) {
    const fs::path folder = velmora::testing::make_scratch_folder(name);
    write_file(folder / "plate.toml", study_case_text(study));
    EXPECT_EQ(velmora::testing::run_velmora_command(folder, "", "analyse plate.toml").exit_status, 0);
    StudyCase changed = study;
    changed.load *= 1.2;
    write_file(folder / "plate.toml", study_case_text(changed));
    return folder;
}

// Every kind of file, each ended by one of the three signals at the moment
// its new file is written whole but not yet in place: the new file is gone,
// the earlier file is as it was, and the status says which signal it was.
// A data file that already holds what the run saves is not written at all,
// so each data file ends with a blank line the save drops.
TEST(Signals, ARunKilledDuringASaveLeavesNoTemporaryFileAndTheEarlierFileWhole) {
    const struct {
        const char* file;
        const std::string& input;
        int signal;
    } cases[] = {
        {"PROPERTY", MODE_1, SIGINT},     {"FSTRS.DAT", MODE_1, SIGTERM},  {"LAMINATE", MODE_2, SIGHUP},
        {"Answer.txt", MODE_1, SIGTERM},  {"Answer.json", MODE_1, SIGHUP}, {"Envelop.txt", MODE_2, SIGINT},
        {"Envelop.csv", MODE_2, SIGTERM}, {"Envelop.svg", MODE_2, SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", signal " + std::to_string(c.signal));
        const fs::path folder = folder_with_examples("signals-save");
        for (const char* result : {"Answer.txt", "Answer.json", "Envelop.txt", "Envelop.csv", "Envelop.svg"})
            write_file(folder / result, "an earlier result\r\n");
        for (const char* data : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
            write_file(folder / data, read_file(folder / data) + "\r\n");
        const std::string earlier = read_file(folder / c.file);

        ChildProcess run(holding_the_save_of(folder, c.file));
        run.write_input(c.input);
        ASSERT_TRUE(run.wait_for_error("the save of " + std::string(c.file) + " is held")) << run.err();
        ASSERT_TRUE(temporary_file_in(folder)) << "the save is in progress";
        run.send(c.signal);
        const int status = run.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_FALSE(temporary_file_in(folder));
        EXPECT_EQ(read_file(folder / c.file), earlier);
    }
}

// The case-file route ended while the last file of its result set is
// written, every other file of the set written and waiting to be put in
// place: the signal removes every new file, and the earlier set stays whole.
TEST(Signals, ARunKilledWhileItsResultSetIsWrittenLeavesTheEarlierSetWhole) {
    const fs::path folder = folder_with_a_result_set("signals-result-set", EVERYTHING);
    const auto before = folder_tree_picture(folder);
    ChildProcess run(holding_the_save_of(folder, "last-ply-envelope.plate.svg", {"analyse", "plate.toml"}));
    ASSERT_TRUE(run.wait_for_error("the save of last-ply-envelope.plate.svg is held")) << run.err();
    EXPECT_EQ(temporary_files_in(folder), 7) << "four result files and three pictures";
    run.send(SIGTERM);
    const int status = run.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(folder_tree_picture(folder), before);
}

// A hang-up ignored from the start (nohup) stays ignored: the save goes on
// waiting, and the termination that follows still removes its new file.
TEST(Signals, AnIgnoredHangUpStaysIgnored) {
    const fs::path folder = folder_with_examples("signals-nohup");
    ChildProcess::Options options = holding_the_save_of(folder, "Answer.txt");
    options.ignored_signals = {SIGHUP};
    ChildProcess run(options);
    run.write_input(MODE_1);
    ASSERT_TRUE(run.wait_for_error("the save of Answer.txt is held")) << run.err();
    run.send(SIGHUP);
    run.send(SIGTERM);
    const int status = run.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(temporary_file_in(folder));
    EXPECT_FALSE(fs::exists(folder / "Answer.txt"));
}

// `velmora | head -1`: once the reader is gone, writing the console fails like
// writing to a full device, with the program's message and status 1, where a
// pipe signal would have ended it silently. Result files written stay.
TEST(Signals, AClosedPipeOnStandardOutputIsAFailedWriteWithItsMessage) {
    const fs::path folder = folder_with_examples("signals-closed-pipe");
    ChildProcess run({{VELMORA_EXECUTABLE}, folder, {}, true, {}});
    run.write_input(MODE_1);
    const int status = run.wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(run.err(), "velmora: standard output could not be written; what the console shows is incomplete\n");
    EXPECT_TRUE(fs::exists(folder / "Answer.txt"));
    EXPECT_TRUE(fs::exists(folder / "Answer.json"));
}

// A file-size limit (ulimit -f) below a result file's size: the write fails
// and takes the way out of a file that cannot be written, status 1 and the
// message, where the limit's signal would end the program in the middle of
// the save. The earlier files stay whole and no new file is left, on both
// routes.
TEST(Signals, AFileSizeLimitFailsTheWriteNotTheProgram) {
    const struct {
        const char* route;
        fs::path folder;
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    } cases[] = {
        {"the dialogue", folder_with_examples("signals-file-size-dialogue"), {}, MODE_1,
         "velmora: cannot write the file \"Answer.txt\" (./Answer.txt): File too large\n"},
        {"the case-file route", folder_with_a_result_set("signals-file-size-analyse", {}), {"analyse", "plate.toml"}, "",
         "velmora: cannot write the file \"plate.results.json\" (./plate.results.json): File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        write_file(c.folder / "Answer.txt", "an earlier result of the dialogue\r\n");
        const auto before = folder_tree_picture(c.folder);
        ChildProcess::Options options{{VELMORA_EXECUTABLE}, c.folder, {}, false, {}, 4096};
        options.arguments.insert(options.arguments.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess run(options);
        run.write_input(c.input);
        const int status = run.wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(run.err(), c.message);
        EXPECT_EQ(folder_tree_picture(c.folder), before);
    }
}

}  // namespace

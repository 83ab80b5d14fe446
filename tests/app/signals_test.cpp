// The real program meets the signals that end it: killed while a save is in
// progress it leaves no temporary file and the earlier file whole, and its
// exit status names the signal; a closed pipe on standard output is a failed
// write with the program's own message and status.

#include "files/file_fixtures.hpp"
#include "support/child_process.hpp"
#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using velmora::testing::ChildProcess;
using velmora::testing::folder_picture;
using velmora::testing::folder_with_examples;
using velmora::testing::read_file;
using velmora::testing::write_file;

// The example session read from the example data files, in either mode.
const std::string MODE_1 = "1\ny\ny\ny\ny\ny\ny\n1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n";
const std::string MODE_2 = "2\ny\ny\ny\ny\ny\ny\n1\n6\n177\n21\n0.5\ny\n3\n\n";

// The program, its save of `held` kept in progress until a signal comes.
ChildProcess::Options holding_the_save_of(const fs::path& folder, const std::string& held) {
    std::string sanitizer_options = "verify_asan_link_order=0";
    if (const char* own = std::getenv("ASAN_OPTIONS")) sanitizer_options = std::string(own) + ":" + sanitizer_options;
    return {{VELMORA_EXECUTABLE},
            folder,
            {"LD_PRELOAD=" VELMORA_HOLD_SAVE_LIBRARY, "VELMORA_HOLD_SAVE_OF=" + held,
             "ASAN_OPTIONS=" + sanitizer_options},
            false,
            {}};
}

bool temporary_file_in(const fs::path& folder) {
    for (const auto& [name, what] : folder_picture(folder))
        if (name.find(".new-") != std::string::npos) return true;
    return false;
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

}  // namespace

// Writing a result file: the records replace any earlier content, byte for
// byte, or, when the file cannot be created or written, the earlier file stays
// whole, nothing is left behind, and a ResultFileError names the file and the
// system's reason.

#include "report/result_file.hpp"

#include "files/file_fixtures.hpp"
#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::make_scratch_folder;
using testing::read_file;

TEST(ReportResultFile, RecordsReplaceAnEarlierFileByteForByte) {
    const fs::path folder = make_scratch_folder("result-file-replace");
    testing::write_file(folder / "Answer.txt", std::string(100000, 'x'));
    report::write_result_file(folder / "Answer.txt", [](std::ostream& out) { out << "one\r\ntwo\r\n"; });
    EXPECT_EQ(read_file(folder / "Answer.txt"), "one\r\ntwo\r\n");
}

// A file that cannot be created or put in place: the message names the file
// and the system's reason, the error ends the run with status 1, no record is
// asked for, and the folder stays as it was.
TEST(ReportResultFile, FileThatCannotBeCreatedThrowsAnErrorNamingIt) {
    const struct {
        const char* name;
        void (*block)(const fs::path& file);
        const char* reason;
    } cases[] = {
        {"a folder in the way", [](const fs::path& file) { fs::create_directory(file); }, "Is a directory"},
        {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/full", file); },
         "not a regular file"},
        {"a dangling link", [](const fs::path& file) { fs::create_symlink("elsewhere/Envelop.txt", file); },
         "it is a link to a file that does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = make_scratch_folder("result-file-blocked");
        c.block(folder / "Envelop.txt");
        const auto before = testing::folder_picture(folder);
        bool records_asked = false;
        try {
            report::write_result_file(folder / "Envelop.txt", [&](std::ostream& out) {
                records_asked = true;
                out << "r\r\n";
            });
            ADD_FAILURE() << "no ResultFileError";
        } catch (const report::ResultFileError& error) {
            EXPECT_EQ(std::string(error.what()), "cannot create the file \"Envelop.txt\" (" +
                                                     (folder / "Envelop.txt").string() + "): " + c.reason);
            EXPECT_EQ(error.kind(), model::ErrorKind::result_file);
        }
        EXPECT_FALSE(records_asked);
        EXPECT_EQ(testing::folder_picture(folder), before);
    }
}

// A result file that is a link to a regular file is written through, as a
// data file is saved: the link stays, the file it leads to gets the records.
TEST(ReportResultFile, ALinkToARegularFileIsWrittenThrough) {
    const fs::path folder = make_scratch_folder("result-file-link");
    testing::write_file(folder / "kept.txt", "an earlier result\r\n");
    fs::create_symlink("kept.txt", folder / "Answer.txt");
    report::write_result_file(folder / "Answer.txt", [](std::ostream& out) { out << "one\r\n"; });
    EXPECT_TRUE(fs::is_symlink(folder / "Answer.txt"));
    EXPECT_EQ(read_file(folder / "kept.txt"), "one\r\n");
    EXPECT_EQ(testing::folder_picture(folder).size(), 2u);
}

// Something done in a child process or in place, its outcome as text.
using Action = std::function<std::string()>;
using Runner = std::function<std::string(const Action&)>;

// Runs `action` in a child process whose files may not grow past `limit`
// bytes, and gives back what it returned.
std::string with_file_size_limit(rlim_t limit, const Action& action) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of ending the process
        rlimit limits{};
        ::getrlimit(RLIMIT_FSIZE, &limits);
        limits.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &limits);
        const std::string outcome = action();
        const ssize_t written = ::write(channel[1], outcome.data(), outcome.size());
        ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string outcome;
    char bytes[512];
    for (ssize_t count; (count = ::read(channel[0], bytes, sizeof bytes)) > 0;)
        outcome.append(bytes, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return outcome;
}

// Writes a long Answer.txt into `folder`, where an earlier one is, through
// `run`, and checks that it fails with "cannot write" and `reason`, leaving
// the earlier file whole and no temporary file.
void expect_failed_write_keeps_the_earlier_file(const fs::path& folder, const std::string& reason, const Runner& run) {
    const std::string earlier = "an earlier result\r\n" + std::string(2000, 'e') + "\r\n";
    testing::write_file(folder / "Answer.txt", earlier);
    const auto before = testing::folder_picture(folder);
    const std::string message = run([&]() -> std::string {
        try {
            report::write_result_file(folder / "Answer.txt", [](std::ostream& out) {
                for (int record = 0; record < 5000; ++record) out << std::string(78, 'r') << "\r\n";
            });
        } catch (const report::ResultFileError& error) {
            return error.what();
        }
        return "no ResultFileError";
    });
    EXPECT_EQ(message,
              "cannot write the file \"Answer.txt\" (" + (folder / "Answer.txt").string() + "): " + reason);
    EXPECT_EQ(read_file(folder / "Answer.txt"), earlier);
    EXPECT_EQ(testing::folder_picture(folder), before) << "no temporary file left";
}

// A write that fails part way: here at the file size limit of the process,
// the system's own failure with its own errno.
TEST(ReportResultFile, AFailedWriteKeepsTheEarlierFileWholeAndReportsTheSystemsReason) {
    const fs::path folder = make_scratch_folder("result-file-size-limit");
    expect_failed_write_keeps_the_earlier_file(folder, "File too large", [](const Action& action) {
        return with_file_size_limit(16384, action);
    });
}

// A full file system: a tmpfs of 64 KiB, where the test may mount one.
TEST(ReportResultFile, AFullFileSystemKeepsTheEarlierFileWhole) {
    const fs::path folder = make_scratch_folder("result-file-full");
    const testing::SmallFileSystem disk(folder, "64k");
    if (!disk.mounted()) GTEST_SKIP() << disk.skip_reason();
    expect_failed_write_keeps_the_earlier_file(folder, "No space left on device",
                                               [](const Action& action) { return action(); });
}

}  // namespace
}  // namespace velmora

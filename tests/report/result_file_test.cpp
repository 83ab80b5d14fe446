// Writing a result file: the records replace any earlier content, byte for
// byte, and a file that cannot be created or written ends in a
// ResultFileError naming it and the reason.

#include "report/result_file.hpp"

#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// The message names the file and, where the system gives one, the reason; the
// error ends the run with status 1. A full device fails a short file when it
// is flushed at the end, a long one already while its records are written.
TEST(ReportResultFile, FileThatCannotBeCreatedOrWrittenThrowsAnErrorNamingIt) {
    const bool have_full_device = fs::exists("/dev/full");
    const auto folder_in_the_way = [](const fs::path& file) { fs::create_directory(file); };
    const auto full_device = [](const fs::path& file) { fs::create_symlink("/dev/full", file); };
    const struct {
        const char* name;
        void (*block)(const fs::path& file);
        std::size_t record_bytes;
        const char* reason;  // nullptr: not checked
        bool records_asked;  // the file was created: only a full device stops the records
    } cases[] = {
        {"a folder in the way", folder_in_the_way, 100, "Is a directory", false},
        {"a full device, short file", full_device, 100, "No space left on device", true},
        {"a full device, long file", full_device, 100000, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.records_asked && !have_full_device) continue;  // no /dev/full to write into
        const fs::path folder = make_scratch_folder("result-file-blocked");
        c.block(folder / "Envelop.txt");
        bool records_asked = false;
        try {
            report::write_result_file(folder / "Envelop.txt", [&](std::ostream& out) {
                records_asked = true;
                out << std::string(c.record_bytes, 'r') << "\r\n";
            });
            ADD_FAILURE() << "no ResultFileError";
        } catch (const report::ResultFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"Envelop.txt\""), std::string::npos) << message;
            if (c.reason != nullptr) {
                EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            }
            EXPECT_EQ(error.exit_status(), 1);
        }
        EXPECT_EQ(records_asked, c.records_asked);
    }
}

}  // namespace
}  // namespace velmora

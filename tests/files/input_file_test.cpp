// Opening a file for reading: only a regular file (after following links) is
// open; anything else, a FIFO above all, is refused at once, and nothing is
// ever created.

#include "files/input_file.hpp"

#include "files/file_fixtures.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::folder_picture;
using testing::make_scratch_folder;

std::string all_of(files::InputFile& file) {
    return {std::istreambuf_iterator<char>(file.stream()), std::istreambuf_iterator<char>()};
}

TEST(InputFile, ARegularFileOrALinkToOneReadsWhole) {
    const fs::path folder = make_scratch_folder("input-file-regular");
    // Longer than any buffer, with NULs and CR LF, to show every byte comes through.
    std::string content;
    for (int i = 0; i < 50000; ++i) content += static_cast<char>(i % 256);
    testing::write_file(folder / "data", content);
    testing::write_file(folder / "empty", "");
    fs::create_directory(folder / "elsewhere");
    fs::create_symlink("../data", folder / "elsewhere" / "link");

    for (const char* name : {"data", "elsewhere/link"}) {
        files::InputFile file(folder / name);
        ASSERT_TRUE(file.is_open()) << name;
        EXPECT_EQ(all_of(file), content) << name;
    }
    files::InputFile empty(folder / "empty");
    ASSERT_TRUE(empty.is_open());
    EXPECT_EQ(all_of(empty), "");
}

// None of these may be open; opening must return at once (a FIFO without a
// writer would otherwise wait for one for ever, a link to /dev/zero give NUL
// bytes without end) and leave the folder as it was.
TEST(InputFile, AnythingButARegularFileIsNotOpenAndNothingIsCreated) {
    const fs::path folder = make_scratch_folder("input-file-refused");
    testing::make_fifo(folder / "fifo");
    // Held open for writing by the test, so that even a blocking open of the
    // FIFO would return and show up as an open file instead of hanging here.
    const int writer = ::open((folder / "fifo").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "1\r\n", 3), 3);
    fs::create_directory(folder / "folder");
    fs::create_symlink("fifo", folder / "link to fifo");
    fs::create_symlink("/dev/zero", folder / "link to zero");
    fs::create_symlink("folder", folder / "link to folder");
    fs::create_symlink("missing", folder / "dangling link");
    const auto before = folder_picture(folder);

    for (const char* name : {"missing", "fifo", "folder", "link to fifo", "link to zero", "link to folder",
                             "dangling link", "folder/missing"}) {
        files::InputFile file(folder / name);
        ASSERT_FALSE(file.is_open()) << name;
        EXPECT_EQ(all_of(file), "") << name;
    }
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        files::InputFile file(device);
        EXPECT_FALSE(file.is_open()) << device;
    }
    ::close(writer);
    EXPECT_EQ(folder_picture(folder), before);
}

}  // namespace
}  // namespace velmora

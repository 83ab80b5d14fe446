#include "files/folder_lock.hpp"

#include "files/file_fixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using files::FolderLock;
using State = FolderLock::State;
using testing::folder_picture;
using testing::make_scratch_folder;

// The state a lock on `folder` taken in a child process finds.
State state_in_another_process(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        const FolderLock lock(folder);
        ::_exit(static_cast<int>(lock.state()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<State>(WEXITSTATUS(status));
}

// One lock on a folder at a time, in this process or another; released or
// gone with its holder, it can be taken again. No file is left in the folder.
TEST(FolderLock, OneHolderAtATimeAndNothingLeftInTheFolder) {
    const fs::path folder = make_scratch_folder("folder-lock");
    {
        FolderLock first(folder);
        EXPECT_EQ(first.state(), State::held);
        EXPECT_EQ(FolderLock(folder).state(), State::taken);
        EXPECT_EQ(FolderLock(folder / ".." / folder.filename()).state(), State::taken) << "the same folder";
        EXPECT_EQ(state_in_another_process(folder), State::taken);
        EXPECT_EQ(FolderLock(folder.parent_path()).state(), State::held) << "another folder";
        first.release();
        EXPECT_EQ(first.state(), State::released);
        EXPECT_EQ(state_in_another_process(folder), State::held);
        const FolderLock second(folder);
        EXPECT_EQ(second.state(), State::held);
    }
    EXPECT_EQ(state_in_another_process(folder), State::held);
    EXPECT_TRUE(folder_picture(folder).empty());
}

// A folder that cannot be opened holds no lock and refuses no one.
TEST(FolderLock, NoLockWhereTheFolderCannotBeOpened) {
    const fs::path folder = make_scratch_folder("folder-lock-missing");
    testing::write_file(folder / "file", "");
    EXPECT_EQ(FolderLock(folder / "none").state(), State::unavailable);
    EXPECT_EQ(FolderLock(folder / "file").state(), State::unavailable);
}

}  // namespace
}  // namespace velmora

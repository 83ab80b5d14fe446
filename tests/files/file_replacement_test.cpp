// Replacing a file: whole or not at all, through a link to a regular file,
// never through a link planted at a temporary name, with the old file's
// permission bits, and nothing left behind after a failure.

#include "files/file_replacement.hpp"

#include "files/file_fixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::folder_picture;
using testing::make_scratch_folder;
using testing::mode_of;
using testing::read_file;
using testing::write_file;

using Picture = std::map<std::string, std::string>;

const std::string NEW_CONTENT = " new\r\n content\r\n";

using files::Durability;

std::optional<files::ReplaceFailure> save(const fs::path& file, const std::string& content = NEW_CONTENT,
                                          Durability durability = Durability::flushed_unless_unchanged) {
    return files::replace_file(file, [&](std::ostream& out) { out << content; }, durability);
}

unsigned new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

TEST(FileReplacement, ANewFileIsCreatedWithTheUsualModes) {
    const fs::path folder = make_scratch_folder("replace-new");
    ASSERT_FALSE(save(folder / "PROPERTY").has_value());
    EXPECT_EQ(read_file(folder / "PROPERTY"), NEW_CONTENT);
    EXPECT_EQ(mode_of(folder / "PROPERTY"), new_file_mode());
    EXPECT_EQ(folder_picture(folder).size(), 1u) << "no temporary file left";

    // Large content, written in many pieces, arrives whole.
    const std::string large(300000, 'z');
    ASSERT_FALSE(save(folder / "PROPERTY", large).has_value());
    EXPECT_EQ(read_file(folder / "PROPERTY"), large);
}

// The new file takes the old one's read, write and execute bits; a
// set-user-ID bit is not passed on to a file the saver owns.
TEST(FileReplacement, TheOldFilesPermissionBitsAreKept) {
    const struct {
        unsigned old_mode;
        unsigned new_mode;
    } cases[] = {{0600, 0600}, {0640, 0640}, {0604, 0604}, {0755, 0755}, {0666, 0666}, {04755, 0755}, {02770, 0770}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old_mode);
        const fs::path folder = make_scratch_folder("replace-modes");
        write_file(folder / "PROPERTY", "old");
        testing::set_mode(folder / "PROPERTY", c.old_mode);
        ASSERT_FALSE(save(folder / "PROPERTY").has_value());
        EXPECT_EQ(read_file(folder / "PROPERTY"), NEW_CONTENT);
        EXPECT_EQ(mode_of(folder / "PROPERTY"), c.new_mode);
    }
}

// A link to a shared file is saved through: the shared file gets the new
// content and keeps its modes, the link stays as it was, and the temporary
// file was made beside the shared file (nothing is left in either folder).
TEST(FileReplacement, ALinkToARegularFileIsSavedThrough) {
    const fs::path folder = make_scratch_folder("replace-through-link");
    fs::create_directories(folder / "run");
    fs::create_directories(folder / "shared");
    write_file(folder / "shared" / "PROPERTY", "shared");
    testing::set_mode(folder / "shared" / "PROPERTY", 0640);
    fs::create_symlink("../shared/PROPERTY", folder / "run" / "PROPERTY");  // relative to the link
    fs::create_symlink(folder / "run" / "PROPERTY", folder / "run" / "chain");   // a link to the link

    std::vector<fs::path> temporary_folders;
    const auto remember_folder = [&](std::ostream& out) {
        for (const char* where : {"run", "shared"})
            for (const auto& entry : fs::directory_iterator(folder / where))
                if (entry.path().filename().string().starts_with("PROPERTY."))
                    temporary_folders.push_back(entry.path().parent_path().filename());
        out << NEW_CONTENT;
    };
    for (const char* name : {"PROPERTY", "chain"}) {
        SCOPED_TRACE(name);
        temporary_folders.clear();
        ASSERT_FALSE(files::replace_file(folder / "run" / name, remember_folder, Durability::unflushed).has_value());
        EXPECT_EQ(read_file(folder / "shared" / "PROPERTY"), NEW_CONTENT);
        EXPECT_EQ(mode_of(folder / "shared" / "PROPERTY"), 0640u);
        EXPECT_EQ(temporary_folders, std::vector<fs::path>{"shared"});
        const Picture links{{"PROPERTY", "link to ../shared/PROPERTY"},
                            {"chain", "link to " + (folder / "run" / "PROPERTY").string()}};
        EXPECT_EQ(folder_picture(folder / "run"), links);
        EXPECT_EQ(folder_picture(folder / "shared").size(), 1u);
        write_file(folder / "shared" / "PROPERTY", "shared");
    }
}

// What cannot be saved through is refused before anything is written: the
// folder, and whatever a link leads to, stay as they were.
TEST(FileReplacement, WhatIsNotARegularFileIsRefusedAndNothingIsTouched) {
    const struct {
        const char* name;
        void (*plant)(const fs::path& file);
        const char* reason;
    } cases[] = {
        {"a dangling link", [](const fs::path& file) { fs::create_symlink("elsewhere/PROPERTY", file); },
         "it is a link to a file that does not exist"},
        {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/null", file); },
         "not a regular file"},
        {"a link to a folder",
         [](const fs::path& file) {
             fs::create_directory(file.parent_path() / "elsewhere");
             fs::create_symlink("elsewhere", file);
         },
         "Is a directory"},
        {"a link to a FIFO",
         [](const fs::path& file) {
             testing::make_fifo(file.parent_path() / "fifo");
             fs::create_symlink("fifo", file);
         },
         "not a regular file"},
        {"a link to itself", [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
         "Too many levels of symbolic links"},
        {"a folder", [](const fs::path& file) { fs::create_directories(file / "in the way"); }, "Is a directory"},
        {"a FIFO", [](const fs::path& file) { testing::make_fifo(file); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = make_scratch_folder("replace-refused");
        c.plant(folder / "PROPERTY");
        const Picture before = folder_picture(folder);
        for (const Durability durability : {Durability::flushed_unless_unchanged, Durability::unflushed}) {
            bool asked = false;
            const auto failure =
                files::replace_file(folder / "PROPERTY", [&](std::ostream&) { asked = true; }, durability);
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->stage, files::ReplaceFailure::Stage::create);
            EXPECT_EQ(failure->reason, c.reason);
            EXPECT_FALSE(asked);
            EXPECT_EQ(folder_picture(folder), before);
            EXPECT_FALSE(fs::exists(folder / "elsewhere" / "PROPERTY"));
        }
    }
}

// A link planted where the save puts its new content, be it the old fixed
// name or the very name the last save used, is never written through: its
// target stays as it was, and so does the link.
TEST(FileReplacement, LinksPlantedAtTemporaryNamesAreNeverFollowed) {
    const fs::path folder = make_scratch_folder("replace-planted");
    const fs::path victims = make_scratch_folder("replace-planted-victims");
    write_file(folder / "PROPERTY", "old");
    write_file(victims / "PROPERTY.new", "a victim");
    fs::create_symlink(victims / "PROPERTY.new", folder / "PROPERTY.new");
    write_file(folder / "PROPERTY.tmp", "the user's own file");

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const Picture before = folder_picture(folder);
        std::vector<std::string> fresh_names;
        const std::string content = "round " + std::to_string(round);
        ASSERT_FALSE(files::replace_file(folder / "PROPERTY", [&](std::ostream& out) {
                         for (const auto& [name, what] : folder_picture(folder))
                             if (!before.contains(name)) fresh_names.push_back(name + ": " + what.substr(0, 10));
                         out << content;
                     }, Durability::unflushed).has_value());
        ASSERT_EQ(fresh_names.size(), 1u) << "one new file while the content is written";
        EXPECT_TRUE(fresh_names[0].starts_with("PROPERTY.")) << fresh_names[0];
        EXPECT_TRUE(fresh_names[0].ends_with(": file 0600 ")) << fresh_names[0] << ": private while written";
        EXPECT_EQ(read_file(folder / "PROPERTY"), content);

        Picture after = folder_picture(folder);
        after.erase("PROPERTY");
        Picture expected = before;
        expected.erase("PROPERTY");
        EXPECT_EQ(after, expected) << "everything but the file itself as it was";

        // Plant a link to a victim at the name this save used.
        const std::string used = fresh_names[0].substr(0, fresh_names[0].find(':'));
        write_file(victims / used, "a victim");
        fs::create_symlink(victims / used, folder / used);
    }
    for (const auto& [name, what] : folder_picture(victims)) EXPECT_EQ(what, "file 0644 a victim") << name;
    EXPECT_EQ(read_file(folder / "PROPERTY.tmp"), "the user's own file");
}

// Content that fails to be written (here the writer throws part way)
// leaves the old file whole and no temporary file.
TEST(FileReplacement, AFailureWhileWritingLeavesTheOldFileWholeAndNothingBehind) {
    const fs::path folder = make_scratch_folder("replace-throws");
    write_file(folder / "Answer.txt", "an earlier result\r\n");
    const Picture before = folder_picture(folder);
    for (const Durability durability : {Durability::flushed_unless_unchanged, Durability::unflushed}) {
        EXPECT_THROW(files::replace_file(folder / "Answer.txt",
                                         [](std::ostream& out) {
                                             out << std::string(100000, 'r');
                                             throw std::runtime_error("records failed");
                                         },
                                         durability),
                     std::runtime_error);
        EXPECT_EQ(folder_picture(folder), before);
    }

    // A folder that does not exist: nothing to create the file in.
    const auto failure = save(folder / "no such folder" / "Answer.txt");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->stage, files::ReplaceFailure::Stage::create);
    EXPECT_EQ(failure->reason, "No such file or directory");
    EXPECT_EQ(folder_picture(folder), before);
}

// A signal that ends the program during a save removes the new file through
// remove_new_files_in_progress: called while the content is written, it
// removes exactly that file, and the save then fails with the old file whole.
// Outside a save it removes nothing, not even a file that looks like one.
TEST(FileReplacement, TheNewFileOfTheSaveInProgressCanBeRemovedAndNothingElse) {
    const fs::path folder = make_scratch_folder("replace-interrupted");
    write_file(folder / "Answer.txt", "old\r\n");
    write_file(folder / "Answer.txt.new-AAAAAA", "someone else's\r\n");
    Picture during;
    const auto failure = files::replace_file(folder / "Answer.txt", [&](std::ostream& out) {
        out << "half";
        out.flush();
        during = folder_picture(folder);
        files::remove_new_files_in_progress();
        out << " written\r\n";
    }, Durability::unflushed);
    EXPECT_EQ(during.size(), 3u) << "the new file exists while it is written";
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->stage, files::ReplaceFailure::Stage::create);
    const Picture untouched = {{"Answer.txt", "file 0644 old\r\n"},
                               {"Answer.txt.new-AAAAAA", "file 0644 someone else's\r\n"}};
    testing::set_mode(folder / "Answer.txt", 0644);
    testing::set_mode(folder / "Answer.txt.new-AAAAAA", 0644);
    EXPECT_EQ(folder_picture(folder), untouched);

    files::remove_new_files_in_progress();
    ASSERT_FALSE(save(folder / "Answer.txt").has_value());
    files::remove_new_files_in_progress();
    EXPECT_EQ(read_file(folder / "Answer.txt"), NEW_CONTENT);
    EXPECT_EQ(read_file(folder / "Answer.txt.new-AAAAAA"), "someone else's\r\n");
    EXPECT_EQ(folder_picture(folder).size(), 2u);
}

// A data file that already holds the very bytes of the save is left as it
// is: no new file, no rename (the same file stays at the name). Any other
// content, one byte apart or a prefix, replaces it; a result file is always
// replaced.
TEST(FileReplacement, AFileHoldingTheNewBytesAlreadyIsNotWrittenAgain) {
    const struct {
        std::string old_content;
        Durability durability;
        bool replaced;
    } cases[] = {
        {NEW_CONTENT, Durability::flushed_unless_unchanged, false},
        {" new\r\n contenT\r\n", Durability::flushed_unless_unchanged, true},
        {" new\r\n", Durability::flushed_unless_unchanged, true},
        {NEW_CONTENT + " more\r\n", Durability::flushed_unless_unchanged, true},
        {"", Durability::flushed_unless_unchanged, true},
        {NEW_CONTENT, Durability::unflushed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old_content);
        const fs::path folder = make_scratch_folder("replace-unchanged");
        write_file(folder / "LAMINATE", c.old_content);
        testing::set_mode(folder / "LAMINATE", 0640);
        const auto before = testing::inode_of(folder / "LAMINATE");
        ASSERT_FALSE(save(folder / "LAMINATE", NEW_CONTENT, c.durability).has_value());
        EXPECT_EQ(testing::inode_of(folder / "LAMINATE") != before, c.replaced);
        EXPECT_EQ(read_file(folder / "LAMINATE"), NEW_CONTENT);
        EXPECT_EQ(mode_of(folder / "LAMINATE"), 0640u);
        EXPECT_EQ(folder_picture(folder).size(), 1u);
    }
}

// Removing an earlier result: a regular file, or a link (never what it leads
// to); a folder or a FIFO at the name, and no file at all, are left alone.
TEST(FileRemoval, RemovesAFileOrALinkAndLeavesAnythingElse) {
    const fs::path folder = make_scratch_folder("remove");
    const fs::path elsewhere = make_scratch_folder("remove-elsewhere");
    write_file(elsewhere / "report", "kept\r\n");
    write_file(folder / "file", "old\r\n");
    fs::create_symlink(elsewhere / "report", folder / "link");
    fs::create_symlink(elsewhere / "none", folder / "dangling");
    fs::create_directory(folder / "folder");
    testing::make_fifo(folder / "fifo");
    for (const char* name : {"file", "link", "dangling", "folder", "fifo", "missing"})
        EXPECT_EQ(files::remove_file(folder / name), std::nullopt) << name;
    EXPECT_EQ(folder_picture(folder), (Picture{{"fifo", "fifo"}, {"folder", "folder"}}));
    EXPECT_EQ(read_file(elsewhere / "report"), "kept\r\n");
    EXPECT_EQ(files::remove_file(folder / "missing" / "file"), std::nullopt);
    EXPECT_EQ(files::remove_file(folder / "fifo" / "file"), std::optional<std::string>("Not a directory"));
}

}  // namespace
}  // namespace velmora

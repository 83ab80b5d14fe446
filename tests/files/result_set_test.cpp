// A result set: every file written before any is put in place, the earlier
// files removed only after, and a set that is not committed leaves the folder
// as it was, a folder it made included.

#include "files/result_set.hpp"

#include "files/file_fixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::folder_tree_picture;
using testing::make_scratch_folder;
using testing::read_file;
using testing::write_file;

using Tree = std::map<std::string, std::string>;

std::function<void(std::ostream&)> content(const std::string& text) {
    return [text](std::ostream& out) { out << text; };
}

int new_files_in(const Tree& tree) {
    int count = 0;
    for (const auto& [name, what] : tree)
        if (name.find(".new-") != std::string::npos) ++count;
    return count;
}

// Until the commit the earlier files are as they were, the new ones waiting
// beside them; after it every file holds its new content, the stale file is
// gone (a link to a file removed, never the file), and a folder the set
// emptied goes while one still holding a file stays.
TEST(ResultSet, PutsEveryFileInPlaceAtTheCommitThenRemovesTheStaleOnes) {
    const fs::path folder = make_scratch_folder("result-set-commit");
    write_file(folder / "a.csv", "earlier a");
    write_file(folder / "stale.csv", "earlier");
    write_file(folder / "kept.txt", "mine");
    fs::create_symlink("kept.txt", folder / "stale-link.csv");
    fs::create_directory(folder / "emptied");
    write_file(folder / "emptied" / "old.svg", "earlier");
    const Tree before = folder_tree_picture(folder);

    files::ResultSet set;
    ASSERT_FALSE(set.write(folder / "a.csv", content("new a")));
    ASSERT_FALSE(set.make_folder(folder / "pictures"));
    ASSERT_FALSE(set.write(folder / "pictures" / "p.svg", content("new p")));
    set.remove_when_committed(folder / "stale.csv");
    set.remove_when_committed(folder / "stale-link.csv");
    set.remove_when_committed(folder / "emptied" / "old.svg");
    set.remove_folder_when_committed(folder / "emptied");
    set.remove_folder_when_committed(folder / "pictures");  // not empty: stays
    const Tree staged = folder_tree_picture(folder);
    EXPECT_EQ(new_files_in(staged), 2);
    for (const auto& [name, what] : before) EXPECT_EQ(staged.at(name), what) << name;

    ASSERT_FALSE(set.commit());
    EXPECT_EQ(folder_tree_picture(folder), (Tree{{"a.csv", "file 0644 new a"},
                                                 {"kept.txt", "file 0644 mine"},
                                                 {"pictures", "folder"},
                                                 {"pictures/p.svg", "file 0644 new p"}}));
}

// A set that fails part way, or is left without a commit (an exception from a
// writer), removes its new files and the folder it made; the earlier files
// are untouched and none is removed.
TEST(ResultSet, ASetThatIsNotCommittedLeavesTheFolderAsItWas) {
    const struct {
        const char* what;
        void (*fill)(files::ResultSet& set, const fs::path& folder);
    } cases[] = {
        {"a folder in the way of the last file",
         [](files::ResultSet& set, const fs::path& folder) {
             EXPECT_TRUE(set.write(folder / "a.csv", content("new a")) == std::nullopt);
             EXPECT_TRUE(set.make_folder(folder / "pictures") == std::nullopt);
             EXPECT_TRUE(set.write(folder / "pictures" / "p.svg", content("new p")) == std::nullopt);
             const auto failure = set.write(folder / "in-the-way", content("x"));
             ASSERT_TRUE(failure.has_value());
             EXPECT_EQ(failure->action, files::ResultSetFailure::Action::create);
             EXPECT_EQ(failure->path, folder / "in-the-way");
             EXPECT_EQ(failure->reason, "Is a directory");
         }},
        {"a writer that throws",
         [](files::ResultSet& set, const fs::path& folder) {
             EXPECT_TRUE(set.make_folder(folder / "pictures") == std::nullopt);
             EXPECT_TRUE(set.write(folder / "pictures" / "p.svg", content("new p")) == std::nullopt);
             EXPECT_THROW(static_cast<void>(set.write(folder / "a.csv",
                                                      [](std::ostream&) { throw std::runtime_error("no"); })),
                          std::runtime_error);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = make_scratch_folder("result-set-abandoned");
        write_file(folder / "a.csv", "earlier a");
        write_file(folder / "stale.csv", "earlier");
        fs::create_directory(folder / "in-the-way");
        const Tree before = folder_tree_picture(folder);
        {
            files::ResultSet set;
            set.remove_when_committed(folder / "stale.csv");
            c.fill(set, folder);
        }
        EXPECT_EQ(folder_tree_picture(folder), before);
    }
}

// A folder for a set's files is used as it is or made; a link at its name is
// refused wherever it leads, and so is anything else that is not a folder.
TEST(ResultSet, AFolderIsNeverALink) {
    const fs::path folder = make_scratch_folder("result-set-folder");
    fs::create_directory(folder / "elsewhere");
    fs::create_directory(folder / "folder");
    fs::create_directory_symlink("elsewhere", folder / "link");
    write_file(folder / "file", "mine");
    const struct {
        const char* name;
        std::optional<std::string> refusal;
    } cases[] = {
        {"folder", std::nullopt},
        {"missing", std::nullopt},
        {"link", "it is a symbolic link, which is never followed"},
        {"file", "a file has its name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::folder_refusal(folder / c.name), c.refusal);
        files::ResultSet set;
        const auto failure = set.make_folder(folder / c.name);
        EXPECT_EQ(failure.has_value(), c.refusal.has_value());
        if (failure) {
            EXPECT_EQ(failure->action, files::ResultSetFailure::Action::make_folder);
            EXPECT_EQ(failure->reason, *c.refusal);
        }
    }
    EXPECT_FALSE(fs::exists(folder / "missing")) << "made, and removed with the set that was not committed";
    EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
}

}  // namespace
}  // namespace velmora

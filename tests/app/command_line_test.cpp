// The command line: what each form of it prints and returns, and -C moving
// the files of a whole run into another folder.

#include "app/command_line.hpp"
#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using velmora::app::parse_command_line;
using velmora::testing::make_scratch_folder;
using velmora::testing::read_file;
using velmora::testing::run_velmora;
using velmora::testing::write_file;

// Checks the command-line parser against a table of argument lists, comparing the folder it
// returns, its exit status and the text on each stream with what each Case expects. A second test
// passes arguments in the argc/argv form that main receives. A third starts the built executable
// through the shell from an empty folder, with -C naming a data folder. It then compares the
// output and files with a plain run started inside a copy of that data. The example data are
// copied into scratch folders first, because a run reads its input there and writes "Answer.txt"
// beside it.
const fs::path EXAMPLES = VELMORA_EXAMPLES_DIR;
// The usage line is searched for in help output and in error output alike, so it must appear there
// verbatim, newline included.
const std::string USAGE = "Usage: velmora [--help] [--version] [-C DIR | --directory DIR]\n";

struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::optional<fs::path> folder;  // set when the dialogue is to run
    int exit_status;
    std::vector<std::string> out_has;  // empty: nothing may be printed
    std::vector<std::string> err_has;
    // When true, the error stream must be exactly the first expected piece and one newline: a
    // single message line and nothing else.
    bool err_one_line = false;
};

TEST(CommandLine, EachFormGivesItsFolderOrItsExitStatusAndOutput) {
    const fs::path scratch = make_scratch_folder("command-line");
    const std::string folder = scratch.string();
    const std::string missing = (scratch / "missing").string();
    // A real file lets "-C of a file" be told apart from a missing folder; only its existence
    // matters.
    const std::string file = (scratch / "PROPERTY").string();
    write_file(file, "1\n");

    const std::vector<std::string> help_text = {USAGE, "-C, --directory DIR", "--version", "-h, --help",
                                                "standard input"};
    // Help and version exit 0 with no folder, so no dialogue is to run; every usage error exits 2
    // with no folder. A bad option is still rejected after --help, so the whole list is checked.
    const std::vector<Case> cases = {
        {"no arguments", {}, fs::path("."), 0, {}, {}},
        {"--help", {"--help"}, std::nullopt, 0, help_text, {}},
        {"-h", {"-h"}, std::nullopt, 0, help_text, {}},
        {"--version", {"--version"}, std::nullopt, 0, {"velmora " VELMORA_VERSION "\n"}, {}},
        {"-C DIR", {"-C", folder}, fs::path(folder), 0, {}, {}},
        {"--directory DIR", {"--directory", folder}, fs::path(folder), 0, {}, {}},
        {"--directory=DIR", {"--directory=" + folder}, fs::path(folder), 0, {}, {}},
        {"-C of a missing folder", {"-C", missing}, std::nullopt, 2, {}, {"velmora: no such folder: " + missing}, true},
        {"-C of a file", {"-C", file}, std::nullopt, 2, {}, {"velmora: not a folder: " + file}, true},
        {"-C without its folder", {"-C"}, std::nullopt, 2, {}, {"velmora: ", "DIR", USAGE}},
        {"-C twice", {"-C", folder, "-C", folder}, std::nullopt, 2, {}, {"velmora: ", USAGE}},
        {"unknown option", {"--bogus"}, std::nullopt, 2, {}, {"velmora: ", "--bogus", USAGE}},
        {"unknown option after --help", {"--help", "-x"}, std::nullopt, 2, {}, {"velmora: ", "-x", USAGE}},
        {"extra argument", {"PROPERTY"}, std::nullopt, 2, {}, {"velmora: ", "PROPERTY", USAGE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out, err;
        const velmora::app::CommandLine result = parse_command_line(c.arguments, out, err);
        EXPECT_EQ(result.folder, c.folder);
        EXPECT_EQ(result.exit_status, c.exit_status);
        // An empty out_has demands silence rather than skipping the check.
        if (c.out_has.empty()) {
            EXPECT_EQ(out.str(), "");
        }
        for (const std::string& piece : c.out_has) {
            EXPECT_NE(out.str().find(piece), std::string::npos) << out.str();
        }
        if (c.err_has.empty()) {
            EXPECT_EQ(err.str(), "");
        }
        for (const std::string& piece : c.err_has) {
            EXPECT_NE(err.str().find(piece), std::string::npos) << err.str();
        }
        if (c.err_one_line) {
            EXPECT_EQ(err.str(), c.err_has.front() + "\n");
        }
    }
    // The version is the whole line, nothing more.
    std::ostringstream out, err;
    parse_command_line({"--version"}, out, err);
    EXPECT_EQ(out.str(), "velmora " VELMORA_VERSION "\n");
}

// argc/argv as main receives them: the program name is not an argument.
TEST(CommandLine, MainsArgumentsSkipTheProgramName) {
    std::ostringstream out, err;
    const char* const with_name[] = {"velmora", "--version"};
    // The first element is dropped as the program name, so this call behaves like {"--version"}.
    // The streams are shared with the next call, so the final err check covers both.
    EXPECT_EQ(parse_command_line(2, with_name, out, err).folder, std::nullopt);
    EXPECT_EQ(out.str(), "velmora " VELMORA_VERSION "\n");
    const char* const name_only[] = {"velmora"};
    // With the program name alone, the folder is "." and the dialogue runs in the current folder.
    EXPECT_EQ(parse_command_line(1, name_only, out, err).folder, fs::path("."));
    EXPECT_EQ(err.str(), "");
}

// The README's sample session run from an empty folder with -C naming the
// folder of the data files (relative to the current one): the data are read
// and the results written there, and the run prints and writes exactly what
// the same answers give when the program is started in the data folder.
TEST(CommandLine, DirectoryOptionRunsTheWholeSessionInThatFolder) {
    // Both runs get the same answers, so any difference in output or files comes from -C alone.
    const std::string answers = "1\ny\ny\ny\ny\ny\ny\n1 0 0 0 0 0\ny\n177\n21\n0.5\ny\n3\n\n";
    const fs::path scratch = make_scratch_folder("command-line-directory");
    const fs::path data = scratch / "data";
    const fs::path current = scratch / "current";
    const fs::path plain = scratch / "plain";
    for (const fs::path& folder : {data, current, plain}) fs::create_directories(folder);
    for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
        fs::copy_file(EXAMPLES / file, data / file);
        fs::copy_file(EXAMPLES / file, plain / file);
    }

    write_file(scratch / "stdin.txt", answers);
    // The three streams are redirected to files in scratch, outside current, so that folder stays
    // empty unless the program writes there.
    const std::string command = "cd '" + current.string() + "' && '" VELMORA_EXECUTABLE
                                "' -C ../data <../stdin.txt >../stdout.txt 2>../stderr.txt";
    // std::system returns a wait status. WIFEXITED rules out death by a signal before WEXITSTATUS
    // is read.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(scratch / "stderr.txt");
    EXPECT_EQ(read_file(scratch / "stderr.txt"), "");

    EXPECT_TRUE(fs::exists(data / "Answer.txt"));
    EXPECT_TRUE(fs::is_empty(current)) << "files were written in the current folder";

    // This run has no -C and is started inside plain, so it is the reference.
    const auto reference = run_velmora(plain, answers);
    ASSERT_EQ(reference.exit_status, 0) << reference.err;
    EXPECT_EQ(read_file(scratch / "stdout.txt"), reference.out);
    // The input files are compared too, so a -C run must leave them exactly as a plain run does.
    for (const char* file : {"Answer.txt", "PROPERTY", "FSTRS.DAT", "LAMINATE"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(read_file(data / file), read_file(plain / file));
    }
}

}  // namespace

// Replays recorded console sessions on the real program and compares
// everything it does with the recording: standard output, standard error, exit
// status, and every file left in its run folder (result files and rewritten
// data files), byte for byte. The sessions and their format come from
// tools/sessions; each folder holds input/stdin, the data files placed in the
// run folder beforehand, and expected/{stdout,stderr,status,files/}. The
// recordings hold the fixed-layout files; the result files written beside
// them are checked by their own tests.

#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

const fs::path& sessions_folder() {
    static const fs::path folder = fs::path(VELMORA_TEST_DATA_DIR) / "sessions";
    return folder;
}

// The names of the session folders, in order: each holds input/ and expected/.
std::vector<std::string> recorded_sessions() {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sessions_folder(), error))
        if (fs::is_directory(entry.path() / "input") && fs::is_directory(entry.path() / "expected"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Regular files of a folder by name, with their bytes.
std::map<std::string, std::string> files_in(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file(entry.path());
    return files;
}

// A line as it can be shown in a message: control characters spelled out.
std::string shown(const std::string& text, std::size_t from) {
    if (from >= text.size()) return "<end of text>";
    std::string line;
    for (std::size_t i = from; i < text.size() && text[i] != '\n'; ++i) {
        const char c = text[i];
        if (c == '\r')
            line += "\\r";
        else if (std::isprint(static_cast<unsigned char>(c)) != 0)
            line += c;
        else {
            constexpr char HEX[] = "0123456789abcdef";
            const auto code = static_cast<unsigned char>(c);
            line += "\\x";
            line += HEX[code / 16];
            line += HEX[code % 16];
        }
    }
    return '"' + line + '"';
}

// Where two texts part: the number of the first differing line and both lines.
std::string first_difference(const std::string& expected, const std::string& actual) {
    std::size_t line = 1;
    std::size_t line_start = 0;
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
        if (expected[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
        ++i;
    }
    return "first difference in line " + std::to_string(line) + " (byte " + std::to_string(i + 1) +
           ")\n  expected: " + shown(expected, line_start) + "\n  actual:   " + shown(actual, line_start);
}

std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
    return text;
}

// The exit status in the words of the recording: a number, "timeout" or "signal N".
std::string status_text(int status) {
    constexpr int TIMED_OUT = 124;  // exit status of timeout(1) when it stops the program
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status)) return "unknown";
    if (WEXITSTATUS(status) == TIMED_OUT) return "timeout";
    return std::to_string(WEXITSTATUS(status));
}

// Result files the program writes beside the fixed-layout ones; the
// recordings leave them out, and their own tests check their contents.
bool written_beside(const std::string& file) { return file == "Answer.json"; }

class RecordedSession : public ::testing::TestWithParam<std::string> {};

TEST_P(RecordedSession, runs_as_recorded) {
    const std::string& name = GetParam();
    const fs::path session = sessions_folder() / name;
    const fs::path expected = session / "expected";

    // The run folder holds only the session's data files; the captured streams
    // stay beside it, so that every file found in it afterwards is the program's.
    const fs::path scratch = make_scratch_folder("recorded-" + name + "-" + std::to_string(getpid()));
    const fs::path run_folder = scratch / "run";
    fs::create_directories(run_folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(session / "input"))
        if (entry.is_regular_file() && entry.path().filename() != "stdin")
            fs::copy_file(entry.path(), run_folder / entry.path().filename());

    const std::string command = "cd '" + run_folder.string() + "' && timeout 10 '" VELMORA_EXECUTABLE "' <'" +
                                (session / "input" / "stdin").string() + "' >'" +
                                (scratch / "stdout").string() + "' 2>'" + (scratch / "stderr").string() +
                                "'";
    const std::string status = status_text(std::system(command.c_str()));

    const std::string where = "session " + name + " (recording " + expected.string() + ", run folder " +
                              run_folder.string() + ")";
    EXPECT_EQ(trimmed(read_file(expected / "status")), status) << where << ": exit status";
    for (const char* stream : {"stdout", "stderr"}) {
        const std::string wanted = read_file(expected / stream);
        const std::string got = read_file(scratch / stream);
        EXPECT_TRUE(wanted == got) << where << ": " << stream << " differs, "
                                   << first_difference(wanted, got);
    }

    const std::map<std::string, std::string> wanted_files = files_in(expected / "files");
    const std::map<std::string, std::string> got_files = files_in(run_folder);
    std::set<std::string> wanted_names;
    std::set<std::string> got_names;
    for (const auto& [file, content] : wanted_files) wanted_names.insert(file);
    // Beside every "Envelop.txt" a run writes the table and the picture of the
    // envelopes of all three criteria: they are expected here by name, and
    // their content is checked by the tests of app/, report/ and plot/.
    if (wanted_files.count("Envelop.txt") != 0) {
        wanted_names.insert("Envelop.csv");
        wanted_names.insert("Envelop.svg");
    }
    for (const auto& [file, content] : got_files) got_names.insert(file);
    std::string missing;
    std::string unexpected;
    for (const std::string& file : wanted_names)
        if (got_names.count(file) == 0) missing += " " + file;
    for (const std::string& file : got_names)
        if (wanted_names.count(file) == 0 && !written_beside(file)) unexpected += " " + file;
    EXPECT_TRUE(missing.empty() && unexpected.empty())
        << where << ": files in the run folder differ; missing:" << (missing.empty() ? " none" : missing)
        << "; unexpected:" << (unexpected.empty() ? " none" : unexpected);
    for (const auto& [file, content] : wanted_files) {
        const auto found = got_files.find(file);
        if (found == got_files.end()) continue;
        EXPECT_TRUE(content == found->second)
            << where << ": " << file << " differs, " << first_difference(content, found->second);
    }

    // A failing session keeps its run folder for a closer look.
    if (!HasFailure()) fs::remove_all(scratch);
}

std::string session_test_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = "session_" + info.param;
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Recorded, RecordedSession, ::testing::ValuesIn(recorded_sessions()),
                         session_test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RecordedSession);

TEST(RecordedSessionFolder, holds_sessions) {
    EXPECT_FALSE(recorded_sessions().empty()) << "no recorded sessions in " << sessions_folder();
}

}  // namespace
}  // namespace velmora::testing

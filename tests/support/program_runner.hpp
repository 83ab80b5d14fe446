#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace velmora::testing {

// Output of one run of the real executable.
struct ProgramRun {
    std::string out;
    std::string err;
    int exit_status = -1;
};

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// A fresh, empty scratch folder under the system's temporary folder.
inline std::filesystem::path make_scratch_folder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("velmora-test-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A fresh scratch folder holding a copy of the example data files.
inline std::filesystem::path folder_with_examples(const std::string& name) {
    const std::filesystem::path folder = make_scratch_folder(name);
    for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"})
        std::filesystem::copy_file(std::filesystem::path(VELMORA_EXAMPLES_DIR) / file, folder / file);
    return folder;
}

// Runs the velmora executable in `folder` with `input` as its standard input.
inline ProgramRun run_velmora(const std::filesystem::path& folder, const std::string& input) {
    write_file(folder / "stdin.txt", input);
    const std::string command = "cd '" + folder.string() + "' && '" VELMORA_EXECUTABLE
                                "' <stdin.txt >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.out = read_file(folder / "stdout.txt");
    run.err = read_file(folder / "stderr.txt");
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(folder / "stdin.txt");
    std::filesystem::remove(folder / "stdout.txt");
    std::filesystem::remove(folder / "stderr.txt");
    return run;
}

// Runs `PREFIX velmora ARGUMENTS` (as a shell splits them) in `folder` with
// `input` as its standard input. The input and output go through a folder
// beside it, so that nothing but what the program writes appears in `folder`.
// A run stopped by `timeout` has exit status 124.
inline ProgramRun run_velmora_command(const std::filesystem::path& folder, const std::string& prefix,
                                      const std::string& arguments, const std::string& input = "") {
    const std::filesystem::path scratch = folder.parent_path() / (folder.filename().string() + ".io");
    std::filesystem::create_directories(scratch);
    write_file(scratch / "stdin", input);
    const std::string command = "cd '" + folder.string() + "' && " + prefix + " '" VELMORA_EXECUTABLE "' " +
                                arguments + " <'" + (scratch / "stdin").string() + "' >'" +
                                (scratch / "stdout").string() + "' 2>'" + (scratch / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.out = read_file(scratch / "stdout");
    run.err = read_file(scratch / "stderr");
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove_all(scratch);
    return run;
}

// Runs `velmora ARGUMENTS` in `folder`, standard input empty.
inline ProgramRun run_in(const std::filesystem::path& folder, const std::string& arguments) {
    return run_velmora_command(folder, "", arguments);
}

}  // namespace velmora::testing

#include "report/result_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace velmora::report {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int reason, const char* fallback) {
    throw ResultFileError(std::string("velmora: cannot ") + what + " the file \"" + path.filename().string() +
                          "\" (" + path.string() + "): " + (reason != 0 ? std::strerror(reason) : fallback));
}

}  // namespace

void write_result_file(const std::filesystem::path& path,
                       const std::function<void(std::ostream& out)>& write_records) {
    std::ofstream file;
    errno = 0;
    file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file.is_open()) fail("create", path, errno, "open failed");

    write_records(file);

    errno = 0;
    file.flush();
    const bool written = static_cast<bool>(file);
    int reason = errno;
    file.close();
    if (written && !file.fail()) return;
    if (reason == 0) reason = errno;
    fail("write", path, reason, "write failed");
}

}  // namespace velmora::report

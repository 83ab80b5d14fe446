#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace velmora::report {

// Opens a result file for writing, replacing its content; on failure writes
// a message naming the file and the reason to `error_out`.
inline bool open_result_file(std::ofstream& file, const std::filesystem::path& path,
                             std::ostream& error_out) {
    errno = 0;
    file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (file.is_open()) return true;
    const int reason = errno;
    error_out << "velmora: cannot create the file \"" << path.filename().string() << "\" ("
              << path.string() << "): " << (reason != 0 ? std::strerror(reason) : "open failed") << '\n';
    return false;
}

// Flushes and closes a completely written result file and checks that every
// record reached it; on failure writes a message naming the file and the
// reason to `error_out`.
inline bool close_result_file(std::ofstream& file, const std::filesystem::path& path,
                              std::ostream& error_out) {
    errno = 0;
    file.flush();
    const bool written = static_cast<bool>(file);
    int reason = errno;
    file.close();
    if (written && !file.fail()) return true;
    if (reason == 0) reason = errno;
    error_out << "velmora: cannot write the file \"" << path.filename().string() << "\" ("
              << path.string() << "): " << (reason != 0 ? std::strerror(reason) : "write failed") << '\n';
    return false;
}

}  // namespace velmora::report

#include "report/result_file.hpp"

#include "files/file_replacement.hpp"

#include <optional>
#include <string>

namespace velmora::report {

void write_result_file(const std::filesystem::path& path,
                       const std::function<void(std::ostream& out)>& write_records) {
    const std::optional<files::ReplaceFailure> failure = files::replace_file(path, write_records, files::Durability::unflushed);
    if (!failure) return;
    const char* what = failure->stage == files::ReplaceFailure::Stage::write ? "write" : "create";
    throw ResultFileError(std::string("cannot ") + what + " the file \"" + path.filename().string() +
                          "\" (" + path.string() + "): " + failure->reason);
}

void remove_result_file(const std::filesystem::path& path) {
    const std::optional<std::string> reason = files::remove_file(path);
    if (!reason) return;
    throw ResultFileError("cannot remove the file \"" + path.filename().string() + "\" (" + path.string() +
                          "): " + *reason);
}

}  // namespace velmora::report

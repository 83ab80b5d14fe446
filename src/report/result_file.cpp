/*
 * Turns a failed step of a result set into a ResultFileError whose message names the file or
 * folder and the system's reason. It also wraps writing and removing one result file so that any
 * failure comes out as that exception.
 */
#include "report/result_file.hpp"

#include <optional>
#include <string>

namespace velmora::report {

ResultFileError result_file_error(const files::ResultSetFailure& failure) {
    using Action = files::ResultSetFailure::Action;
    if (failure.action == Action::make_folder)
        return ResultFileError("cannot create the folder " + failure.path.string() + " (" + failure.reason + ")");
    // Any action other than make_folder, write or remove is worded as "create".
    const char* what = failure.action == Action::write ? "write" : failure.action == Action::remove ? "remove" : "create";
    return ResultFileError(std::string("cannot ") + what + " the file \"" + failure.path.filename().string() + "\" (" +
                           failure.path.string() + "): " + failure.reason);
}

void write_result_file(const std::filesystem::path& path,
                       const std::function<void(std::ostream& out)>& write_records) {
    files::ResultSet file;
    std::optional<files::ResultSetFailure> failure = file.write(path, write_records);
    // Commit runs only when the write reported no failure, and whichever step failed is the one
    // thrown.
    if (!failure) failure = file.commit();
    if (failure) throw result_file_error(*failure);
}

void remove_result_file(const std::filesystem::path& path) {
    const std::optional<std::string> reason = files::remove_file(path);
    if (reason) throw result_file_error({files::ResultSetFailure::Action::remove, path, *reason});
}

}  // namespace velmora::report

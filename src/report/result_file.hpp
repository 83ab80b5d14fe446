#pragma once

#include "files/result_set.hpp"
#include "model/error.hpp"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace velmora::report {

// A result file that could not be created or completely written.
class ResultFileError : public model::Error {
public:
    explicit ResultFileError(const std::string& message) : model::Error(model::ErrorKind::result_file, message) {}
};

// The error of a result set that could not be written, made or cleaned up,
// naming the file (or folder) and the system's reason: "cannot create (write,
// remove) the file "NAME" (PATH): REASON", "cannot create the folder PATH
// (REASON)".
ResultFileError result_file_error(const files::ResultSetFailure& failure);

// Writes the result file at `path` with the records `write_records`
// produces, as a result set of one file (files::ResultSet): to a new file
// beside it, renamed over the earlier one, so a result file is never left
// half written; a link to a regular file is written through. It is not
// flushed to disk: a result is made again by running again, and waiting for
// the disk once per file would cost more than the whole analysis. Throws
// ResultFileError, with a message naming the file and the reason, when the
// file cannot be created or put in place ("cannot create") or not every
// record reached it ("cannot write"); the earlier file then stays whole.
void write_result_file(const std::filesystem::path& path,
                       const std::function<void(std::ostream& out)>& write_records);

// Removes the result file at `path`, an earlier run's, so that it cannot be
// taken for a result of this run (see files::remove_file: a link is removed,
// never what it leads to; a folder or anything else at that name stays).
// Throws ResultFileError, naming the file and the reason, when it cannot be
// removed.
void remove_result_file(const std::filesystem::path& path);

}  // namespace velmora::report

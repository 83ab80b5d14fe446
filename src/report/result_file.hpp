#pragma once

#include "model/error.hpp"

#include <filesystem>
#include <functional>
#include <ostream>

namespace velmora::report {

// A result file that could not be created or completely written.
class ResultFileError : public model::Error {
public:
    using model::Error::Error;
};

// Writes the result file at `path`, replacing its content, with the records
// `write_records` produces. Throws ResultFileError, with a message naming the
// file and the reason, when the file cannot be created or not every record
// reached it.
void write_result_file(const std::filesystem::path& path,
                       const std::function<void(std::ostream& out)>& write_records);

}  // namespace velmora::report

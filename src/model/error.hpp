#pragma once

#include <stdexcept>
#include <string>

namespace velmora::model {

// The one error family of the program: a run that cannot go on ends with the
// message, one line on standard error, and the exit status.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, int exit_status = 1)
        : std::runtime_error(message), exit_status_(exit_status) {}

    int exit_status() const { return exit_status_; }

private:
    int exit_status_;
};

}  // namespace velmora::model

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

// A case the program cannot analyse: a quantity it would have to print or
// compare is not finite, or no ply fails at any load factor. The cause ends
// the run like any other error; nothing is written for such a case.
class UnanalysableCase : public Error {
public:
    explicit UnanalysableCase(const std::string& cause)
        : Error("velmora: " + cause + "; the case cannot be analysed") {}
};

}  // namespace velmora::model

#pragma once

#include <stdexcept>
#include <string>

namespace velmora::model {

// What kind of trouble ends a run; the program's entry point words it and
// picks the exit status.
enum class ErrorKind {
    input,              // the keyboard or a data file cannot give an answer
    singular_laminate,  // [ABD] cannot be inverted
    unanalysable,       // a quantity to print or compare is not finite, or no ply fails
    result_file,        // a result file cannot be created or written
    unusable_input,     // a file given on the command line cannot be used (a table, a case file)
};

// The one error family of the program: what went wrong, in words that do not
// name the program, and its kind.
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

// A case the program cannot analyse: a quantity it would have to print or
// compare is not finite, or no ply fails at any load factor. Nothing is
// written for such a case.
class UnanalysableCase : public Error {
public:
    explicit UnanalysableCase(const std::string& cause)
        : Error(ErrorKind::unanalysable, cause + "; the case cannot be analysed") {}
};

}  // namespace velmora::model

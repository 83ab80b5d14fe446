#pragma once

#include "model/error.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::input {

// A case file, or a load-case table it names, that cannot be used: the
// message names the file, the line and column, and the key or field. Nothing
// is analysed and nothing is written; like a command line that cannot be
// followed, it is input the program cannot use.
class CaseFileError : public model::Error {
public:
    explicit CaseFileError(const std::string& message) : model::Error(model::ErrorKind::unusable_input, message) {}
};

// "FILE:LINE:COLUMN" (the column left out when it is 0).
inline std::string position(std::string_view file, std::size_t line, std::size_t column) {
    std::string text(file);
    text.append(":").append(std::to_string(line));
    if (column > 0) text.append(":").append(std::to_string(column));
    return text;
}

// "FILE:LINE:COLUMN: WHAT" (the column left out when it is 0).
inline std::string located(std::string_view file, std::size_t line, std::size_t column, std::string_view what) {
    return position(file, line, column).append(": ").append(what);
}

}  // namespace velmora::input

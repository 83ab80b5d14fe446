#include "app/errors.hpp"

namespace velmora::app {

int exit_status(model::ErrorKind kind) {
    switch (kind) {
    case model::ErrorKind::unusable_input: return 2;
    case model::ErrorKind::input:
    case model::ErrorKind::singular_laminate:
    case model::ErrorKind::unanalysable:
    case model::ErrorKind::result_file: return 1;
    }
    return 1;
}

int report_error(std::ostream& err, std::string_view program, const model::Error& error) {
    err << program << ": " << error.what() << '\n';
    return exit_status(error.kind());
}

}  // namespace velmora::app

/*
 * Turns error kinds into exit statuses and prints one-line error messages that return them.
 */
#include "app/errors.hpp"

#include "unicode/printable.hpp"

#include <string>
#include <system_error>

namespace velmora::app {

int exit_status(model::ErrorKind kind) {
    switch (kind) {
    case model::ErrorKind::unusable_input: return 2;
    case model::ErrorKind::input:
    case model::ErrorKind::singular_laminate:
    case model::ErrorKind::unanalysable:
    case model::ErrorKind::result_file: return 1;
    }
    // Reached only for a kind value outside the listed enumerators.
    return 1;
}

int report_error(std::ostream& err, std::string_view program, const model::Error& error) {
    err << program << ": " << unicode::printable(error.what()) << '\n';
    return exit_status(error.kind());
}

int report_folder_in_use(std::ostream& err, std::string_view program, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(folder, error);
    // Falls back to the name as given when absolute fails. lexically_normal turns a path like
    // "/work/run/." into "/work/run/", and the next line drops that trailing slash, keeping a lone
    // "/".
    std::string name = error ? folder.string() : full.lexically_normal().string();
    if (name.size() > 1 && name.back() == '/') name.pop_back();
    err << program << ": another run is using the folder " << unicode::printable(name) << '\n';
    return 1;
}

}  // namespace velmora::app

#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::input {

// The bounds a case file is held to before it is parsed. A case file
// describes materials, laminates and a few load cases; load cases in bulk
// belong in a load-case table, which is read row by row. Parsing a TOML
// document takes many times its size in memory and, for keys or tables nested
// without end, more stack than a program has; within these bounds it takes
// well under a gigabyte whatever the text.
inline constexpr std::size_t CASE_FILE_MAX_BYTES = 16 * 1024 * 1024;
// Keys, tables, arrays and inline tables within each other: a case file needs
// six levels ([laminates.NAME] plies = [{angle = 45}]).
inline constexpr int CASE_FILE_MAX_NESTING = 32;
// Tables and values in all (each part of a dotted key or a table's header may
// make a table; each value, array and inline table counts once).
inline constexpr std::size_t CASE_FILE_MAX_VALUES = 2'000'000;

// Throws CaseFileError naming `file_name`, the line and the column where the
// text first nests deeper than CASE_FILE_MAX_NESTING or holds more than
// CASE_FILE_MAX_VALUES tables and values. The text is scanned as TOML's
// grammar reads it (strings, comments, headers, keys, arrays and inline
// tables), in one pass and without recursion; it is not otherwise checked,
// which the parser does after.
void check_toml_bounds(std::string_view text, std::string_view file_name);

}  // namespace velmora::input

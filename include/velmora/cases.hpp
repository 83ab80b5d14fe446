#pragma once

// Case files (TOML) and load-case tables (comma-separated) read into a study,
// every value checked and every fault named by file, line, column and key
// (input::CaseFileError).

#include "cases/case_file.hpp"
#include "cases/case_file_error.hpp"
#include "cases/layup_notation.hpp"
#include "cases/load_case_table.hpp"

#pragma once

#include "model/study.hpp"
#include "study/validation.hpp"

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::input {

// The usual header of a load-case table. Its columns may come in any order,
// and "ultimate_factor" and "progressive" may join them.
inline constexpr std::string_view LOAD_CASE_TABLE_HEADER = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy";

// The most load cases a study holds, inline and in its table together, and
// the largest table.
using study::MAX_LOAD_CASES;
inline constexpr std::size_t LOAD_CASE_TABLE_MAX_BYTES = std::size_t{128} << 20;

// An ultimate factor (factor of safety on limit loads), wherever it is given,
// lies in the study's range.
using study::ULTIMATE_FACTOR_RANGE;
using study::ultimate_factor_in_range;

// Appends the load cases of a comma-separated table (as a spreadsheet or a
// finite-element post-processor exports it) to `cases`: the header line, then
// one row per load case, a name and six resultants, the ultimate factor and
// whether to follow the load case to the last ply where the table has those
// columns (an empty cell, or no such column, takes `defaults`' own; the
// progressive column holds true or false). The header names the columns in
// any order, ignoring case and blanks, each name perhaps followed by a unit in
// brackets (`Nxx [N/m]`), which is ignored. Lines end with LF or CR LF; a UTF-8
// byte-order mark at the start and empty lines are skipped; blanks around a
// cell are ignored; a cell may be quoted, a doubled quote within standing for
// one. Throws CaseFileError naming `file_name`, the line, the column and the
// field for a header that lacks a column (naming it), has an unknown column
// (naming it) or names one twice, a row with a missing, extra or empty field,
// a quote not closed on its line, a name that is not UTF-8 text, a resultant
// that is not a finite number, a factor outside ULTIMATE_FACTOR_RANGE, a
// progressive cell that is neither true nor false, an empty name, more than
// MAX_LOAD_CASES load cases in `cases` or a table larger than
// LOAD_CASE_TABLE_MAX_BYTES. With `row_lines`, the line of each load case read
// is appended to it.
void read_load_case_table(std::string_view text, std::string_view file_name, const model::LoadCase& defaults,
                          std::vector<model::LoadCase>& cases, std::vector<std::size_t>* row_lines = nullptr);

// The same, read from a stream as it comes: only the line being read is held.
void read_load_case_table(std::istream& in, std::string_view file_name, const model::LoadCase& defaults,
                          std::vector<model::LoadCase>& cases, std::vector<std::size_t>* row_lines = nullptr);

}  // namespace velmora::input

#pragma once

#include "model/study.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::input {

// The header a load-case table starts with; a last column
// "ultimate_factor" may follow it.
inline constexpr std::string_view LOAD_CASE_TABLE_HEADER = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy";

// Appends the load cases of a comma-separated table (as a spreadsheet or a
// finite-element post-processor exports it) to `cases`: the header line, then
// one row per load case, a name and six resultants, and the ultimate factor
// where the table has that column (an empty cell, or no such column, takes
// `default_factor`). Lines end with LF or CR LF; a UTF-8 byte-order mark at
// the start and empty lines are skipped; blanks around a cell are ignored;
// cells are never quoted. Throws CaseFileError naming `file_name`, the line,
// the column and the field for a wrong header, a row with a missing, extra or
// empty field, a resultant that is not a finite number, a factor that is not
// a positive finite number, or an empty name.
void read_load_case_table(std::string_view text, std::string_view file_name, float default_factor,
                          std::vector<model::LoadCase>& cases);

}  // namespace velmora::input

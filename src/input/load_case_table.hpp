#pragma once

#include "model/study.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::input {

// The header a load-case table starts with; the columns "ultimate_factor"
// and "progressive" may follow it, in this order, either or both.
inline constexpr std::string_view LOAD_CASE_TABLE_HEADER = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy";

// Appends the load cases of a comma-separated table (as a spreadsheet or a
// finite-element post-processor exports it) to `cases`: the header line, then
// one row per load case, a name and six resultants, the ultimate factor and
// whether to follow the load case to the last ply where the table has those
// columns (an empty cell, or no such column, takes `defaults`' own; the
// second column holds true or false). Lines end with LF or CR LF; a UTF-8 byte-order mark at
// the start and empty lines are skipped; blanks around a cell are ignored;
// cells are never quoted. Throws CaseFileError naming `file_name`, the line,
// the column and the field for a wrong header, a row with a missing, extra or
// empty field, a resultant that is not a finite number, a factor that is not
// a positive finite number, a progressive cell that is neither true nor
// false, or an empty name.
void read_load_case_table(std::string_view text, std::string_view file_name, const model::LoadCase& defaults,
                          std::vector<model::LoadCase>& cases);

}  // namespace velmora::input

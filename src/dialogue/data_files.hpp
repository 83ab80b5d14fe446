#pragma once

#include "model/analysis_case.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::input {

// The three data files an earlier run left for the next one, in the data folder.
inline constexpr std::string_view PROPERTY_FILE = "PROPERTY";
inline constexpr std::string_view STRENGTH_FILE = "FSTRS.DAT";
inline constexpr std::string_view LAMINATE_FILE = "LAMINATE";

// Reading a data file never creates it, and never blocks: a path that is not
// a regular file (after following links), a FIFO or a device for example, is
// read as an absent file. A UTF-8 byte-order mark at its start is skipped.
// Every value must be in the file: an empty field (a null value) or a slash
// before the last value of a read is a missing value, not a value kept from
// before. Saving one replaces it whole or not at all (see
// files::replace_file): a link to a regular file is saved through, a file the
// user may not write is kept, and a failed save returns the words of a
// warning ("<file> could not be saved (<reason>); it keeps its previous
// content"); the dialogue goes on.

// What reading a data file found.
enum class FileContent {
    readable,      // the block was read into the case
    absent,        // missing, empty, or unreadable where the file may be so
    incompatible,  // readable, but its counts do not fit the present analysis
};

// PROPERTY: the number of materials, then the nine values of each material.
// A count outside 1 to 5, or any value missing (an empty field included) or
// not a number, makes the file absent; a count that could be read is left in
// `material_count` even then.
FileContent load_property_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder);
std::optional<std::string> save_property_file(const model::AnalysisCase& analysis,
                                          const std::filesystem::path& data_folder);

// FSTRS.DAT: a count, then the five strengths of each material. An unreadable
// count makes the file absent, a count other than `material_count`
// incompatible; a strength row missing, short of a value or not a number after
// a matching count throws text::InputFailure naming the file. A strength that is zero,
// negative or not finite makes the file absent and leaves the strengths as
// they were.
FileContent load_strength_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder);
std::optional<std::string> save_strength_file(const model::AnalysisCase& analysis,
                                          const std::filesystem::path& data_folder);

// LAMINATE: the symmetry answer alone on the first line, the ply count of the
// whole laminate, then material number and angle in degrees of each ply (a
// symmetric laminate is stored whole). No first line makes the file absent; a
// count outside 1 to 60 or a material number outside 1 to `material_count`
// makes it incompatible; a count or ply line missing, short of a value or not
// a number throws text::InputFailure naming the file (a count or material
// number beyond 32 bits is a number out of range). A count that could be read
// is left in `ply_count`, also when the file is incompatible. Sets the radians
// of every ply read. The symmetry answer is saved as it was typed or read when
// it is a printable character, as N otherwise.
FileContent load_laminate_file(model::AnalysisCase& analysis, const std::filesystem::path& data_folder);
std::optional<std::string> save_laminate_file(const model::AnalysisCase& analysis,
                                              const std::filesystem::path& data_folder);

}  // namespace velmora::input

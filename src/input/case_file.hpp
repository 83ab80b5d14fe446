#pragma once

#include "model/study.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::input {

// The capacities of a case file: thick skins carry hundreds of plies.
inline constexpr int CASE_FILE_MAX_MATERIALS = model::MATERIAL_CAPACITY;
inline constexpr int CASE_FILE_MAX_PLIES = model::PLY_CAPACITY;

// The size of one run. Every result is kept until the run writes them, and
// each laminate's stiffness and case take about 36 kB: within these bounds a
// run stays well under a gigabyte. Bigger studies are split over runs.
inline constexpr std::size_t CASE_FILE_MAX_LAMINATES = 10'000;
// Results: laminates x load cases x criteria.
inline constexpr std::size_t STUDY_MAX_RESULTS = 3'000'000;
// Plies followed to the last ply: over the laminates, plies x load cases
// followed x criteria (a sequence keeps up to two events a ply).
inline constexpr std::size_t STUDY_MAX_PROGRESSIVE_PLIES = 1'000'000;

// A study as its case file (TOML) describes it: the materials and laminates by
// name, the environment, the criteria, the ultimate factor and the load cases,
// written inline or read from the comma-separated table the file names
// (`load_case_file`, relative to the case file's folder). Every key is
// checked: an unknown key, a missing or wrong-typed value, an unknown material,
// a malformed layup, a value no material can have, a load that is not finite,
// or a table row that cannot be read throws CaseFileError naming the file,
// line, column and key. Only regular files are read.
model::Study read_case_file(const std::filesystem::path& path);

// Throws CaseFileError, naming `file_name`, when the study, with the criteria
// it now has, asks for more than STUDY_MAX_RESULTS results or
// STUDY_MAX_PROGRESSIVE_PLIES plies followed to the last ply.
void require_study_size(const model::Study& study, std::string_view file_name);

// The same from the text of a case file: `file_name` names it in messages and
// `folder` is where a load-case table it names is looked for.
model::Study parse_case_file(std::string_view text, std::string_view file_name, const std::filesystem::path& folder);

}  // namespace velmora::input

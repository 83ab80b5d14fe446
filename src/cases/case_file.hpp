#pragma once

#include "model/study.hpp"
#include "study/validation.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::input {

// The capacities of a case file, a study's: thick skins carry hundreds of
// plies.
inline constexpr int CASE_FILE_MAX_MATERIALS = model::MATERIAL_CAPACITY;
inline constexpr int CASE_FILE_MAX_PLIES = model::PLY_CAPACITY;
inline constexpr std::size_t CASE_FILE_MAX_LAMINATES = study::MAX_LAMINATES;

// A study as its case file (TOML) describes it: the materials and laminates by
// name, the environment, the criteria, the ultimate factor and the load cases,
// written inline or read from the comma-separated table the file names
// (`load_case_file`, relative to the case file's folder). Every key is
// checked: an unknown key, a missing or wrong-typed value, an unknown material,
// a malformed layup, a value no material can have, a load that is not finite,
// or a table row that cannot be read throws CaseFileError naming the file,
// line, column and key. The values are checked as study::validate checks a
// study built in code, each part where it is read. Only regular files are
// read.
model::Study read_case_file(const std::filesystem::path& path);

// The same from the text of a case file: `file_name` names it in messages and
// `folder` is where a load-case table it names is looked for.
model::Study parse_case_file(std::string_view text, std::string_view file_name, const std::filesystem::path& folder);

}  // namespace velmora::input

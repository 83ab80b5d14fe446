#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::report {

// A structured results file as a tree: objects keep the order their members
// are added in, and every real is held as the single-precision value the
// program stored, so that it is written, and read back, bit for bit.
using ResultDocument = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                            std::uint64_t, float>;

// Writes `document` as JSON: two spaces of indentation per level, an array
// or object whose members are all numbers, texts, booleans or null on one
// line, and each real as the shortest text that reads back as the same
// single-precision value, with ".0" added where that text has neither a
// decimal point nor an exponent. A non-finite real is written as null.
void write_document(std::ostream& out, const ResultDocument& document);

}  // namespace velmora::report

#pragma once

#include "model/engineering_constants.hpp"
#include "model/stiffness.hpp"
#include "report/json_writer.hpp"

#include <cstddef>
#include <string_view>

namespace velmora::report {

// The member `key`: the components 1 to Count of `values` under their names, on one line.
template <typename Vector, std::size_t Count>
void write_named(JsonWriter& json, std::string_view key, const Vector& values,
                 const std::string_view (&keys)[Count]) {
    json.key(key).begin_object(JsonWriter::Shape::one_line);
    for (std::size_t i = 0; i < Count; ++i) json.member(keys[i], values[static_cast<int>(i) + 1]);
    json.end_object();
}

// The members that describe a laminate in every results file: the blocks A,
// B and D of [ABD] and [abd] row by row, the resultants of a unit
// temperature and moisture change, and the engineering constants.
void write_laminate_members(JsonWriter& json, const model::LaminateStiffness& stiffness,
                            const model::EngineeringConstants& constants);

}  // namespace velmora::report

/*
 * Holds the parameter checks, which return nullptr or a reason, and a bounds-checked lookup of a
 * ply's parameter. It also fills the fixed array of one material's parameter values from given
 * keys or defaults.
 */
#include "criteria/kernel.hpp"

#include <cmath>
#include <stdexcept>

namespace velmora::criteria {

const char* unless_positive_and_finite(float value) {
    // NaN fails the > 0 test and infinity fails isfinite, so both get the reason.
    return value > 0.0f && std::isfinite(value) ? nullptr : "must be positive and finite";
}

const char* unless_fraction(float value) {
    // 1.0 is accepted, while 0 and NaN are refused.
    return value > 0.0f && value <= 1.0f ? nullptr : "must lie above 0 and at most 1";
}

float PlyMaterial::parameter(std::size_t index) const {
    // Example: index 2 with two values held throws "criterion parameter 2 of 2".
    if (index >= parameters.size())
        throw std::out_of_range("criterion parameter " + std::to_string(index) + " of " +
                                std::to_string(parameters.size()));
    return parameters[index];
}

ParameterValues parameter_values(std::span<const Parameter> declared, const model::Material& elastic,
                                 const model::Strengths& strengths, const model::CriterionParameters& given) {
    // Keeps every values[i] written below inside the array of MAX_PARAMETERS entries.
    if (declared.size() > MAX_PARAMETERS)
        throw std::length_error("a criterion declares " + std::to_string(declared.size()) + " parameters, at most " +
                                std::to_string(MAX_PARAMETERS) + " are held");
    ParameterValues values;
    values.count = declared.size();
    for (std::size_t i = 0; i < declared.size(); ++i)
        values.values[i] = given.find(declared[i].key).value_or(declared[i].default_value(elastic, strengths));
    return values;
}

}  // namespace velmora::criteria

#pragma once

#include "criteria/kernel.hpp"
#include "criteria/strength_coefficients.hpp"
#include "criteria/tsai_wu.hpp"
#include "model/analysis_case.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::criteria {

// Hoffman:
//   F1 s11 + F2 s22 + F11 s11^2 + F22 s22^2 - F11 s11 s22 + F66 s12^2 = 1,
// Tsai-Wu's quadratic with the interaction term F12 = -F11/2, its
// coefficients held in single precision as Tsai-Wu's are, and refused as
// Tsai-Wu's are when single precision cannot hold them. No modes.
struct Hoffman : TsaiWu {
    static MaterialTerms coefficients(const model::Strengths& strength);
    static MaterialTerms material_terms(const PlyMaterial& material) { return coefficients(material.strengths); }

    static std::optional<std::string> check(const PlyMaterial& material, std::string_view name) {
        return coefficient_check(coefficients(material.strengths), name, "Hoffman");
    }
};

}  // namespace velmora::criteria

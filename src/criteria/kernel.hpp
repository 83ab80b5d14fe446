#pragma once

#include "criteria/face_lanes.hpp"
#include "mechanics/face_stresses.hpp"
#include "mechanics/lanes.hpp"
#include "model/analysis_case.hpp"
#include "model/criterion_parameters.hpp"
#include "model/progressive_results.hpp"
#include "model/response.hpp"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::criteria {

// One failure mode a criterion names. Its number in face results is its
// place in the criterion's list, from 1.
struct ModeRow {
    std::string_view key;      // in JSON and CSV results: "fiber_tension"
    std::string_view words;    // in pictures and on the console: "fiber tension"
    model::DamageMode damage;  // what progressive failure makes of it: a fiber or a matrix failure
};

// A value a criterion takes from a material beyond its moduli and strengths:
// its key in a case file, its default, and its check.
struct Parameter {
    std::string_view key;      // under [materials.NAME]: "eps1t"
    std::string_view meaning;  // in words: "allowable tensile strain along the fibers"
    // The value when the material gives none, from its moduli and strengths.
    float (*default_value)(const model::Material& elastic, const model::Strengths& strengths);
    // Why `value` cannot be taken ("must be positive and finite"), or nullptr.
    const char* (*fault)(float value);
};

// Checks of a Parameter.
const char* unless_positive_and_finite(float value);
const char* unless_fraction(float value);  // 0 < value <= 1

// The most parameters one criterion declares.
inline constexpr std::size_t MAX_PARAMETERS = 8;

// What a kernel reads of the material of a ply: its moduli, its strengths,
// and the values of the kernel's parameters in the order it declares them,
// the material's own or their defaults.
struct PlyMaterial {
    const model::Material& elastic;
    const model::Strengths& strengths;
    std::span<const float> parameters;

    // The value of the kernel's parameter `index`; throws std::out_of_range
    // past the values held.
    float parameter(std::size_t index) const;
};

// The values of the parameters `declared` for one material: those
// `given` names, the defaults of the others. Throws std::length_error when
// more are declared than MAX_PARAMETERS.
struct ParameterValues {
    std::array<float, MAX_PARAMETERS> values{};
    std::size_t count = 0;

    std::span<const float> span() const { return {values.data(), count}; }
};
ParameterValues parameter_values(std::span<const Parameter> declared, const model::Material& elastic,
                                 const model::Strengths& strengths, const model::CriterionParameters& given);

// A criterion's kernel is one type with
// - `MODES`, the failure modes it names (an array of ModeRow), and constants
//   of their numbers (model::FailureMode) for the face results it returns;
//   a criterion without modes leaves MODES out;
// - `PARAMETERS`, the values it takes from a material beyond the moduli and
//   strengths (an array of Parameter), read by PlyMaterial::parameter in
//   their order; most leave it out;
// - optionally `check(const PlyMaterial&, material)`, which says in words
//   why the criterion cannot judge a ply of the material named `material`
//   ("the strengths of material 1 are outside ..."), or returns nothing;
// - `MaterialTerms`, what it forms once from a ply's material, and
//   `material_terms(const PlyMaterial&)`;
// - `Terms`, its prepared terms of every face side by side, and
//   `prepare(Terms&, side, k, const MaterialTerms&, residual)`, which forms the
//   terms of one face from its material terms and residual stresses
//   (ply-axis triple);
// - `face<Pass>(const Terms&, side, k, s11, s22, s12)`, inline and
//   branch-light, which returns what the face gives under the mechanical
//   stresses s11, s22, s12 (single-precision values held in double): the
//   kind, the factor and the mode, and whether the pass settled it (see
//   Pass). A face without mechanical and residual stress gives nothing. The
//   same source runs one face at a time and in every lane width. It reads
//   every term unconditionally, joins conditions with & and | rather than &&
//   and ||, and chooses between numbers (a mode's `number`, not the mode
//   itself): a load behind a condition, a short circuit or a choice between
//   two structures leaves a branch in the loop, which then runs one face at
//   a time.
// Its .cpp builds its lanes with one line, `template struct
// KernelLanes<Kernel>;` (kernel_lanes.hpp).

// A kernel's entry points, with its terms held apart from their type: the
// terms of every face of a layup formed in `terms`, and the faces judged.
template <typename Kernel>
struct KernelLanes {
    static void prepare(void* terms, const model::Layup& layup, const model::MaterialTables& materials,
                        const model::FaceStresses& residual_12);
    static FirstFaces judge(LaneWidth width, const void* terms, const mechanics::FaceStresses12& mechanical,
                            int ply_count, FaceResultLanes& out);
};

// Why a criterion cannot judge a ply of a material, in words; nothing when it can.
using MaterialCheck = std::optional<std::string> (*)(const PlyMaterial& material, std::string_view name);

struct KernelEntry {
    std::span<const ModeRow> modes;
    std::span<const Parameter> parameters;
    MaterialCheck check;  // nullptr for a criterion that can judge any material
    std::size_t terms_size;
    std::size_t terms_alignment;
    void (*prepare)(void* terms, const model::Layup& layup, const model::MaterialTables& materials,
                    const model::FaceStresses& residual_12);
    FirstFaces (*judge)(LaneWidth width, const void* terms, const mechanics::FaceStresses12& mechanical,
                        int ply_count, FaceResultLanes& out);
};

// The parts a kernel may leave out.
template <typename Kernel>
constexpr std::span<const ModeRow> modes_of() {
    if constexpr (requires { Kernel::MODES; })
        return Kernel::MODES;
    else
        return {};
}
template <typename Kernel>
constexpr std::span<const Parameter> parameters_of() {
    if constexpr (requires { Kernel::PARAMETERS; }) {
        static_assert(std::size(Kernel::PARAMETERS) <= MAX_PARAMETERS, "raise MAX_PARAMETERS");
        return Kernel::PARAMETERS;
    } else {
        return {};
    }
}
template <typename Kernel>
constexpr MaterialCheck check_of() {
    if constexpr (requires { &Kernel::check; })
        return &Kernel::check;
    else
        return nullptr;
}

template <typename Kernel>
constexpr KernelEntry kernel_entry() {
    return {modes_of<Kernel>(),
            parameters_of<Kernel>(),
            check_of<Kernel>(),
            sizeof(typename Kernel::Terms),
            alignof(typename Kernel::Terms),
            &KernelLanes<Kernel>::prepare,
            &KernelLanes<Kernel>::judge};
}

}  // namespace velmora::criteria

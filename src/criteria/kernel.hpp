#pragma once

#include "criteria/face_lanes.hpp"
#include "mechanics/face_stresses.hpp"
#include "mechanics/lanes.hpp"
#include "model/analysis_case.hpp"
#include "model/response.hpp"

#include <cstddef>

namespace velmora::criteria {

// A criterion's kernel is one type with
// - `Strength`, what it forms once from a material's strengths, and
//   `strength_terms(model::Strengths)`;
// - `Terms`, its prepared terms of every face side by side, and
//   `prepare(Terms&, side, k, const Strength&, residual)`, which forms the
//   terms of one face from its strengths and residual stresses (ply-axis
//   triple);
// - `face<Pass>(const Terms&, side, k, s11, s22, s12)`, inline and
//   branch-light, which returns what the face gives under the mechanical
//   stresses s11, s22, s12 (single-precision values held in double): the
//   kind, the factor and the mode, and whether the pass settled it (see
//   Pass). A face without mechanical and residual stress gives nothing. The
//   same source runs one face at a time and in every lane width.
// Its .cpp builds its lanes with one line, `template struct
// KernelLanes<Kernel>;` (kernel_lanes.hpp).

// A kernel's entry points, with its terms held apart from their type: the
// terms of every face of a layup formed in `terms`, and the faces judged.
template <typename Kernel>
struct KernelLanes {
    static void prepare(void* terms, const model::Layup& layup, const model::StrengthTable& strengths,
                        const model::FaceStresses& residual_12);
    static FirstFaces judge(LaneWidth width, const void* terms, const mechanics::FaceStresses12& mechanical,
                            int ply_count, FaceResultLanes& out);
};

struct KernelEntry {
    std::size_t terms_size;
    std::size_t terms_alignment;
    void (*prepare)(void* terms, const model::Layup& layup, const model::StrengthTable& strengths,
                    const model::FaceStresses& residual_12);
    FirstFaces (*judge)(LaneWidth width, const void* terms, const mechanics::FaceStresses12& mechanical,
                        int ply_count, FaceResultLanes& out);
};

template <typename Kernel>
constexpr KernelEntry kernel_entry() {
    return {sizeof(typename Kernel::Terms), alignof(typename Kernel::Terms), &KernelLanes<Kernel>::prepare,
            &KernelLanes<Kernel>::judge};
}

}  // namespace velmora::criteria

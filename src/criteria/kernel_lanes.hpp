#pragma once

// The definitions of a kernel's entry points, for the kernel's own .cpp
// alone: each kernel's lanes are built once, there, with the vector flags of
// this folder.

#include "criteria/face_lanes.hpp"
#include "criteria/kernel.hpp"

#include <new>

namespace velmora::criteria {

// Forms the terms of every face of the layup in `storage`: each material's
// terms once, from its moduli, strengths and the kernel's parameters, then
// each face from them and its residual stresses. The lanes past the layup
// that a vector pass reads get the first ply's material and no residual
// stress, so that every lane read holds numbers.
template <typename Kernel>
void KernelLanes<Kernel>::prepare(void* storage, const model::Layup& layup, const model::MaterialTables& materials,
                                  const model::FaceStresses& residual_12) {
    auto& terms = *::new (storage) typename Kernel::Terms;
    model::OneBased<typename Kernel::MaterialTerms, model::MATERIAL_CAPACITY> of_material{};
    model::OneBased<bool, model::MATERIAL_CAPACITY> formed{};
    for (int ply = 1; ply <= layup.ply_count; ++ply) {
        const int m = layup.plies[ply].material;
        if (!formed[m]) {
            const ParameterValues values = parameter_values(parameters_of<Kernel>(), materials.elastic[m],
                                                            materials.strengths[m], materials.parameters[m]);
            of_material[m] =
                Kernel::material_terms(PlyMaterial{materials.elastic[m], materials.strengths[m], values.span()});
            formed[m] = true;
        }
        for (int side = 0; side < FACE_SIDES; ++side)
            Kernel::prepare(terms, side, ply - 1, of_material[m], residual_12[ply][side + 1]);
    }
    const int padded = mechanics::lanes_for(layup.ply_count, LaneWidth::wide);
    for (int k = layup.ply_count; k < padded; ++k)
        for (int side = 0; side < FACE_SIDES; ++side)
            Kernel::prepare(terms, side, k, of_material[layup.plies[1].material], model::Triple{});
}

template <typename Kernel>
FirstFaces KernelLanes<Kernel>::judge(LaneWidth width, const void* storage,
                                      const mechanics::FaceStresses12& mechanical, int ply_count,
                                      FaceResultLanes& out) {
    const auto& terms = *std::launder(static_cast<const typename Kernel::Terms*>(storage));
    switch (width) {
    case LaneWidth::one: return judge_lanes<Kernel, LaneWidth::one>(terms, mechanical, ply_count, out);
    case LaneWidth::eight: return judge_lanes<Kernel, LaneWidth::eight>(terms, mechanical, ply_count, out);
    case LaneWidth::wide: return judge_lanes<Kernel, LaneWidth::wide>(terms, mechanical, ply_count, out);
    }
    return {};
}

}  // namespace velmora::criteria

#pragma once

#include "mechanics/face_stress.hpp"
#include "model/analysis_case.hpp"
#include "model/response.hpp"
#include "model/stiffness.hpp"

namespace velmora::mechanics {

// The temperature and moisture part of a load case: the changes and their
// resultants. A purely mechanical load case has all of them zero.
struct HygrothermalLoading {
    float delta_temperature = 0.0f;
    float delta_moisture = 0.0f;
    model::LoadVector thermal_resultants;
    model::LoadVector moisture_resultants;
};

inline constexpr HygrothermalLoading NO_HYGROTHERMAL_LOADING{};

// The case's temperature and moisture change with the laminate's resultants of them.
HygrothermalLoading hygrothermal_loading(const model::Environment& environment,
                                         const model::LaminateStiffness& stiffness);

// The laminate's response to mechanical loads together with a hygrothermal
// loading: midplane strains and curvatures, interface strains, and the ply
// stresses (free expansion removed) in laminate and ply axes.
model::LaminateResponse laminate_response(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                                          const model::LoadVector& mechanical_loads,
                                          const HygrothermalLoading& hygrothermal);

// The steps of a response, each from values to values.

// [abd] times the total (mechanical + thermal + moisture) resultants.
model::StrainVector midplane_strains(const model::LoadVector& mechanical_loads,
                                     const model::LoadVector& thermal_resultants,
                                     const model::LoadVector& moisture_resultants,
                                     const model::Matrix6& abd_inverse);

using InterfaceStrains = model::OneBased<model::Triple, model::INTERFACE_CAPACITY>;

// In-plane strains at interfaces 1 .. ply_count + 1.
InterfaceStrains interface_strains(int ply_count, const model::StrainVector& midplane,
                                   const model::PerInterface& z);

// The terms face_stress takes for ply `ply` of the laminate under `hygrothermal`.
PlyFaceTerms ply_face_terms(const model::Layup& layup, const model::LaminateStiffness& stiffness,
                            const HygrothermalLoading& hygrothermal, int ply);

}  // namespace velmora::mechanics

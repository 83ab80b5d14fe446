#pragma once

#include "mechanics/face_stress.hpp"
#include "model/analysis_case.hpp"
#include "model/response.hpp"
#include "model/stiffness.hpp"

namespace velmora::mechanics {

// A response is worked out with the laminate's stiffness quantities as they
// are stored (`Real`: float as the program stores a laminate, double for a
// laminate degraded in progressive failure), each intermediate value rounded
// to `Real`; what it returns is stored in single precision.

// The temperature and moisture part of a load case: the changes and their
// resultants. A purely mechanical load case has all of them zero.
template <typename Real>
struct HygrothermalLoadingOf {
    float delta_temperature = 0.0f;
    float delta_moisture = 0.0f;
    model::Vector6Of<Real> thermal_resultants;
    model::Vector6Of<Real> moisture_resultants;
};
using HygrothermalLoading = HygrothermalLoadingOf<float>;

inline constexpr HygrothermalLoading NO_HYGROTHERMAL_LOADING{};

// The case's temperature and moisture change with the laminate's resultants of them.
template <typename Real>
HygrothermalLoadingOf<Real> hygrothermal_loading(const model::Environment& environment,
                                                 const model::LaminateStiffnessOf<Real>& stiffness) {
    return {environment.delta_temperature, environment.delta_moisture, stiffness.thermal_resultants,
            stiffness.moisture_resultants};
}

// The laminate's response to mechanical loads together with a hygrothermal
// loading: midplane strains and curvatures, interface strains, and the ply
// stresses (free expansion removed) in laminate and ply axes.
template <typename Real>
model::LaminateResponse laminate_response(const model::Layup& layup, const model::LaminateStiffnessOf<Real>& stiffness,
                                          const model::LoadVector& mechanical_loads,
                                          const HygrothermalLoadingOf<Real>& hygrothermal);

// The steps of a response, each from values to values.

// [abd] times the total (mechanical + thermal + moisture) resultants.
template <typename Real>
model::Vector6Of<Real> midplane_strains(const model::LoadVector& mechanical_loads,
                                        const model::Vector6Of<Real>& thermal_resultants,
                                        const model::Vector6Of<Real>& moisture_resultants,
                                        const model::Matrix6Of<Real>& abd_inverse);

// The laminate's midplane strains and curvatures under mechanical loads with
// thermal and moisture resultants: midplane_strains with its [abd]. A
// laminate formed in double is a degraded one, whose [ABD] is
// ill-conditioned: the product alone loses about log10 of its condition
// number of digits, in the strains its fibers carry too. Its strains are
// therefore refined once against [ABD]: e + [abd] (N - [ABD] e), the
// resultants the product leaves unbalanced taken back through [abd].
model::StrainVector laminate_strains(const model::LoadVector& mechanical_loads,
                                     const model::LoadVector& thermal_resultants,
                                     const model::LoadVector& moisture_resultants,
                                     const model::LaminateStiffness& stiffness);
model::Vector6Of<double> laminate_strains(const model::LoadVector& mechanical_loads,
                                          const model::Vector6Of<double>& thermal_resultants,
                                          const model::Vector6Of<double>& moisture_resultants,
                                          const model::LaminateStiffnessOf<double>& stiffness);

template <typename Real>
using InterfaceStrainsOf = model::OneBased<model::TripleOf<Real>, model::INTERFACE_CAPACITY>;
using InterfaceStrains = InterfaceStrainsOf<float>;

// In-plane strains at interfaces 1 .. ply_count + 1.
template <typename Real>
InterfaceStrainsOf<Real> interface_strains(int ply_count, const model::Vector6Of<Real>& midplane,
                                           const model::PerInterfaceOf<Real>& z);

// The terms face_stress takes for ply `ply` of the laminate under `hygrothermal`.
template <typename Real>
PlyFaceTerms ply_face_terms(const model::Layup& layup, const model::LaminateStiffnessOf<Real>& stiffness,
                            const HygrothermalLoadingOf<Real>& hygrothermal, int ply);

}  // namespace velmora::mechanics

#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"

#include <string_view>

namespace velmora::model {

// The program stores its reals in single precision (the names without
// "Of"); a laminate degraded in progressive failure is formed in double, with
// the same shapes of another real type.

// Resultants or midplane strains and curvatures, in the orders below.
template <typename Real>
using Vector6Of = OneBased<Real, 6>;
template <typename Real>
using TripleOf = OneBased<Real, 3>;
template <typename Real>
using Matrix3Of = OneBased<TripleOf<Real>, 3>;
template <typename Real>
using Matrix6Of = OneBased<OneBased<Real, 6>, 6>;
template <typename Real>
using PerInterfaceOf = OneBased<Real, INTERFACE_CAPACITY>;

// Nxx, Nyy, Nxy, Mxx, Myy, Mxy.
using LoadVector = Vector6Of<float>;
// EPSxx, EPSyy, GAMxy, kxx, kyy, kxy.
using StrainVector = Vector6Of<float>;
// (xx, yy, xy) in laminate axes or (11, 22, 12) in ply axes.
using Triple = TripleOf<float>;
// Indexed [row][column].
using Matrix3 = Matrix3Of<float>;
// [ABD] rows in LoadVector order, columns in StrainVector order; [abd] the reverse.
using Matrix6 = Matrix6Of<float>;

using PerInterface = PerInterfaceOf<float>;

// Names of the six resultants in LoadVector order; a resultant is chosen by
// its position 1 to 6.
inline constexpr OneBased<std::string_view, 6> RESULTANT_NAMES{{"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"}};

}  // namespace velmora::model

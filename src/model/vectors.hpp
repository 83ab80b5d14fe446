#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"

#include <string_view>

namespace velmora::model {

// Nxx, Nyy, Nxy, Mxx, Myy, Mxy.
using LoadVector = OneBased<float, 6>;
// EPSxx, EPSyy, GAMxy, kxx, kyy, kxy.
using StrainVector = OneBased<float, 6>;
// (xx, yy, xy) in laminate axes or (11, 22, 12) in ply axes.
using Triple = OneBased<float, 3>;
// Indexed [row][column].
using Matrix3 = OneBased<Triple, 3>;
// [ABD] rows in LoadVector order, columns in StrainVector order; [abd] the reverse.
using Matrix6 = OneBased<OneBased<float, 6>, 6>;

using PerInterface = OneBased<float, INTERFACE_CAPACITY>;

// Names of the six resultants in LoadVector order; a resultant is chosen by
// its position 1 to 6.
inline constexpr OneBased<std::string_view, 6> RESULTANT_NAMES{{"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"}};

}  // namespace velmora::model

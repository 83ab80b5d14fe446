#pragma once

namespace velmora::model {

// Capacities of a case: materials and plies are numbered from 1 up to these.
inline constexpr int MAX_MATERIALS = 5;
inline constexpr int MAX_PLIES = 60;
// Ply k lies between interfaces k and k + 1.
inline constexpr int MAX_INTERFACES = MAX_PLIES + 1;

// Single-precision pi and 2 pi, as every angle of the program is formed from.
inline constexpr float PI = 3.1415927f;
inline constexpr float TWO_PI = 6.2831855f;

// (pi * degrees) / 180 with the single-precision pi: the product is exact,
// only the quotient is rounded, so 90 degrees gives exactly half of that pi.
constexpr float degrees_to_radians(float degrees) {
    return static_cast<float>(static_cast<double>(PI) * static_cast<double>(degrees) / 180.0);
}

}  // namespace velmora::model

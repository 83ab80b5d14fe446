#pragma once

namespace velmora::model {

// The dialogue's limits: its materials and plies are numbered from 1 up to these.
inline constexpr int MAX_MATERIALS = 5;
inline constexpr int MAX_PLIES = 60;
// What a case can hold, whatever route gives it: a case file carries thick
// skins of hundreds of plies and a library of materials.
inline constexpr int MATERIAL_CAPACITY = 50;
inline constexpr int PLY_CAPACITY = 400;
// Ply k lies between interfaces k and k + 1.
inline constexpr int INTERFACE_CAPACITY = PLY_CAPACITY + 1;

// Single-precision pi and 2 pi, as every angle of the program is formed from.
inline constexpr float PI = 3.1415927f;
inline constexpr float TWO_PI = 6.2831855f;

// (pi * degrees) / 180 with the single-precision pi: the product is exact,
// only the quotient is rounded, so 90 degrees gives exactly half of that pi.
constexpr float degrees_to_radians(float degrees) {
    return static_cast<float>(static_cast<double>(PI) * static_cast<double>(degrees) / 180.0);
}

}  // namespace velmora::model

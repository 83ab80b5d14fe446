#pragma once

#include "model/error.hpp"
#include "study/validation.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::input {

// A stacking sequence written in laminate notation, expanded ply by ply from
// the bottom: "[0/±45/90]s", "[0/90]2s", "[(0/±45)2/90]s", "[0_2/90]",
// "[+-45/0]T". The grammar:
//
//   layup    = "[" sequence "]" [count] ["s" | "S" | "T"]
//   sequence = element { "/" element }
//   element  = ( angle | "(" sequence ")" ) [count]
//   angle    = [sign] number          sign: + - − ± ∓ +- -+
//   count    = ["_"] digits           (at least 1; after an angle the "_" is required)
//
// "±45" stands for the two plies +45/−45 ("∓45" for −45/+45), and a count
// repeats what precedes it: "±45_2" is +45/−45/+45/−45. "s" mirrors the whole
// sequence about the midplane after its count; "T" (total) says the sequence
// is the whole laminate. Blanks between the symbols are ignored.
struct LayupNotation {
    std::vector<float> angles_degrees;  // ply 1 (the bottom ply) first
    bool symmetric = false;             // written with "s"
};

// Why a layup cannot be read, and where: `column` is the 1-based position of
// the offending character in the notation, counted in characters.
class LayupNotationError : public model::Error {
public:
    LayupNotationError(std::string reason, std::size_t at_column)
        : model::Error(model::ErrorKind::unusable_input, reason), column(at_column) {}
    std::size_t column;
};

// Ply angles are written in degrees from -MAX_ANGLE_DEGREES to
// MAX_ANGLE_DEGREES, the bounds of every study's plies.
using study::ANGLE_RANGE;
using study::MAX_ANGLE_DEGREES;

// The angle in (-90, 90] of the same ply: a ply turned by 180 degrees has the
// same stiffness, strengths and stresses in its own axes. Exact: 270 gives 90,
// -90 gives 90, 135 gives -45, 180 gives 0 (never -0).
float angle_within_half_turn(float degrees);

// Expands `notation`, allowing at most `max_plies` plies in all. Throws
// LayupNotationError for text that does not follow the grammar, a count of
// zero, an angle that is not finite or lies beyond MAX_ANGLE_DEGREES either
// way, or more plies than allowed. The angles are kept as written.
LayupNotation expand_layup(std::string_view notation, int max_plies);

}  // namespace velmora::input

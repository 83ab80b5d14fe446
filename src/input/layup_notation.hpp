#pragma once

#include "model/error.hpp"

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

// Expands `notation`, allowing at most `max_plies` plies in all. Throws
// LayupNotationError for text that does not follow the grammar, a count of
// zero, an angle that is not finite, or more plies than allowed.
LayupNotation expand_layup(std::string_view notation, int max_plies);

}  // namespace velmora::input

#pragma once

#include "model/results.hpp"

#include <cstddef>

namespace velmora::criteria {

// A face's factor and the mode that gives it.
struct ComponentFailure {
    float factor = model::NO_FAILURE_FACTOR;
    model::FailureMode mode = model::FailureMode::none;
};

// For criteria that judge each stress or strain component on its own: the
// smallest of the components' factors, its component naming the mode. Only a
// strictly smaller factor takes over, so of equal factors the first in the
// order given names the mode; a factor that is not a number never does, and
// with no factor below NO_FAILURE_FACTOR the mode is none. Formed with
// choices rather than branches, for faces side by side.
template <std::size_t N>
inline ComponentFailure smallest_component(const float (&factors)[N], const model::FailureMode (&modes)[N]) {
    ComponentFailure smallest;
    for (std::size_t c = 0; c < N; ++c) {
        const bool smaller = factors[c] < smallest.factor;
        smallest.factor = smaller ? factors[c] : smallest.factor;
        smallest.mode = smaller ? modes[c] : smallest.mode;
    }
    return smallest;
}

}  // namespace velmora::criteria

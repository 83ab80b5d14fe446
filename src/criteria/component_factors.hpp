#pragma once

#include "criteria/face_lanes.hpp"
#include "model/results.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmora::criteria {

// For criteria that judge each stress or strain component on its own
// against its allowable on the side it is pushed towards: the factor that
// brings a component from its residual value r to the allowable T (tension)
// or C (compression), from the margins T - r and -C - r, under the mechanical
// value s; none for s = 0. Both quotients are formed and one is chosen (a
// quotient by zero is never chosen). `s` is a value held in double.
inline float component_factor(double s, double tensile_margin, double compressive_margin) {
    const double pulled = tensile_margin / s;
    const double pushed = std::fabs(compressive_margin / s);
    const double none = model::NO_FAILURE_FACTOR;
    return static_cast<float>(s > 0.0 ? pulled : (s < 0.0 ? pushed : none));
}

// A face's factor and the mode that gives it.
struct ComponentFailure {
    float factor = model::NO_FAILURE_FACTOR;
    model::FailureMode mode = model::FailureMode::none;
};

// The smallest of the components' factors, its component naming the mode. Only a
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
        smallest.mode.number = smaller ? modes[c].number : smallest.mode.number;
    }
    return smallest;
}

// What a face gives by its components: their smallest factor and its mode,
// unless the residual stresses alone fail the face (`residual` 1), when it
// gives neither. Every pass settles it.
inline SettledFace component_face(std::int32_t residual, const ComponentFailure& smallest) {
    const bool unloaded_failure = residual != 0;
    return {{face_kind(residual, smallest.factor < model::NO_FAILURE_FACTOR),
             unloaded_failure ? model::NO_FAILURE_FACTOR : smallest.factor,
             model::FailureMode{unloaded_failure ? 0 : smallest.mode.number}},
            1};
}

}  // namespace velmora::criteria

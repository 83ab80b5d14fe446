#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/results.hpp"

namespace velmora::model {

// Every ply has a lower and an upper face.
inline constexpr int MAX_FACES = 2 * PLY_CAPACITY;

// What a criterion finds at one ply face on its own: the factor on the
// mechanical stresses at which that face reaches the failure surface, the
// very value the criterion compares in its search for the smallest.
struct FaceFactor {
    float factor = NO_FAILURE_FACTOR;      // NO_FAILURE_FACTOR when the face gives none
    FailureMode mode = FailureMode::none;  // maximum stress only: the component of `factor`
    // The residual stresses alone fail the face; `factor` is then NO_FAILURE_FACTOR.
    bool residual_failure = false;
};

// The factor of every face of plies 1 to `ply_count`, indexed [ply][face].
struct FaceFactors {
    int ply_count = 0;
    OneBased<OneBased<FaceFactor, 2>, PLY_CAPACITY> faces;
};

// Faces whose factors differ only in the last bits of single precision, such
// as the mirror-image plies of a symmetric laminate, fail together: a face
// fails at the minimum when its factor exceeds the minimum by no more than
// this fraction of it.
inline constexpr double FAILING_FACE_TOLERANCE = 1.0e-5;

struct FailingFace {
    int ply = 0;
    int face = 0;
    float factor = NO_FAILURE_FACTOR;      // the face's own factor
    FailureMode mode = FailureMode::none;  // maximum stress only
};

// The faces that fail first, in ply and face order. Without a residual
// failure, the faces within FAILING_FACE_TOLERANCE of the smallest factor
// (none when no face gives a factor); with one, every face whose residual
// stresses alone fail it, `minimum` then being NO_FAILURE_FACTOR.
struct FailingFaces {
    bool residual_failure = false;
    float minimum = NO_FAILURE_FACTOR;  // the smallest face factor
    int count = 0;
    OneBased<FailingFace, MAX_FACES> faces;
};

}  // namespace velmora::model

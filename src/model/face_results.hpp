#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/results.hpp"

#include <cstdint>
#include <span>

namespace velmora::model {

// Every ply has a lower and an upper face.
inline constexpr int MAX_FACES = 2 * PLY_CAPACITY;

// What a criterion finds at one ply face on its own.
enum class FaceKind : std::int32_t {
    none = 0,      // the face gives no factor (no mechanical stress, or no admissible one)
    fails = 1,     // the face reaches the failure surface at `factor` x the mechanical stresses
    residual = 2,  // the residual stresses alone fail the face (the one kind with this bit)
};

// The factor is the very value the criterion compares in its search for the
// smallest; NO_FAILURE_FACTOR unless the face fails.
struct FaceResult {
    FaceKind kind = FaceKind::none;
    float factor = NO_FAILURE_FACTOR;
    FailureMode mode = FailureMode::none;  // of a criterion that names modes: the mode of `factor`

    friend bool operator==(const FaceResult&, const FaceResult&) = default;
};

// The result of every face of plies 1 to `ply_count`, indexed [ply][face].
struct FaceResults {
    int ply_count = 0;
    OneBased<OneBased<FaceResult, 2>, PLY_CAPACITY> faces;

    // The two faces of plies 1 to ply_count.
    std::span<const OneBased<FaceResult, 2>> used_plies() const { return faces.first(ply_count); }
};

// Faces whose factors differ only in the last bits of single precision, such
// as the mirror-image plies of a symmetric laminate, fail together: a face
// fails at the minimum when its factor exceeds the minimum by no more than
// this fraction of it.
inline constexpr double FAILING_FACE_TOLERANCE = 1.0e-5;

struct FailingFace {
    int ply = 0;
    int face = 0;
    FaceResult result;  // the face's own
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

    std::span<const FailingFace> used_faces() const { return faces.first(count); }
};

}  // namespace velmora::model

#pragma once

#include "model/limits.hpp"
#include "model/one_based.hpp"
#include "model/results.hpp"
#include "model/vectors.hpp"

#include <cstdint>
#include <span>

namespace velmora::model {

// How a failed ply is degraded: each ply is intact, matrix-failed or
// fiber-failed. Mode-aware: a matrix failure multiplies E22 and G12 by the
// degradation factor, a fiber failure E11, E22 and G12. Total: any failure
// multiplies E11, E22 and G12 by it.
enum class DegradationScheme { mode_aware, total };

inline constexpr float DEFAULT_DEGRADATION = 1.0e-6f;
// The range of d: at least 1e-12, and less than 1.
inline constexpr float MIN_DEGRADATION = 1.0e-12f;

struct ProgressiveSettings {
    DegradationScheme scheme = DegradationScheme::mode_aware;
    float degradation = DEFAULT_DEGRADATION;

    friend bool operator==(const ProgressiveSettings&, const ProgressiveSettings&) = default;
};

// A laminate degraded in progressive failure is formed and solved in double
// precision (about 16 significant digits), its strains refined once. It
// counts as singular when the condition number of its [ABD], scaled to a unit
// diagonal (mechanics::scaled_condition_number), exceeds this. Up to it the
// ply stresses keep a relative error of about 1e-5 at worst, the tolerance
// within which faces fail together; beyond it double precision no longer
// resolves the laminate's softest direction. With d of at least
// MIN_DEGRADATION the plies of common materials stay below it (a
// carbon-epoxy laminate whose plies have all lost their matrix at d = 1e-12
// reaches about 1e13).
inline constexpr double SINGULAR_CONDITION = 1.0e14;

enum class PlyCondition : std::uint8_t { intact, matrix_failed, fiber_failed };
enum class DamageMode : std::uint8_t { matrix, fiber };

// Faces as bits: 1 the lower face, 2 the upper face.
inline constexpr std::uint8_t LOWER_FACE = 1;
inline constexpr std::uint8_t UPPER_FACE = 2;

// A ply failing in an event: which of its faces fail, and the mode.
struct PlyFailure {
    int ply = 0;
    std::uint8_t faces = 0;
    DamageMode mode = DamageMode::matrix;
};

// One event of the sequence: the plies that fail at `factor` (the factor on
// the load case), and the laminate's midplane strains and curvatures at that
// factor before and after they are degraded.
struct ProgressiveEvent {
    float factor = 0.0f;
    int first_failure = 0;  // the event's plies are failures[first_failure .. first_failure + failure_count - 1]
    int failure_count = 0;
    StrainVector before;
    StrainVector after;
};

// Each ply fails at most twice (matrix, then fiber), so a sequence holds at
// most twice as many events and ply failures as the laminate has plies.
inline constexpr int MAX_EVENTS = 2 * PLY_CAPACITY;

// The ply-discount sequence of one laminate under one load case and criterion.
struct ProgressiveResult {
    enum class Ending {
        every_ply_failed,  // every ply failed (fiber-failed in the mode-aware scheme)
        singular,          // the degraded laminate's stiffness cannot be inverted in double precision
                           // (SINGULAR_CONDITION), or its stresses are not finite
        compliance,        // the compliance along the load rose beyond 1/sqrt(d) times the intact one
        no_further_failure // no face of the remaining plies fails at any factor
    };
    Ending ending = Ending::no_further_failure;
    float first_ply_factor = NO_FAILURE_FACTOR;    // the first event's factor: first-ply failure
    float first_fiber_factor = NO_FAILURE_FACTOR;  // the first event with a fiber failure
    float last_ply_factor = NO_FAILURE_FACTOR;     // the final event's factor
    // The intact laminate's midplane strains and curvatures under the
    // temperature and moisture change alone, where the load starts.
    StrainVector initial;
    int event_count = 0;
    OneBased<ProgressiveEvent, MAX_EVENTS> events;
    int failure_count = 0;
    OneBased<PlyFailure, MAX_EVENTS> failures;

    std::span<const ProgressiveEvent> used_events() const { return events.first(event_count); }
    std::span<const PlyFailure> used_failures() const { return failures.first(failure_count); }
};

}  // namespace velmora::model

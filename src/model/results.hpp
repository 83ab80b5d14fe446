#pragma once

#include "model/one_based.hpp"
#include "model/response.hpp"
#include "model/vectors.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace velmora::model {

// A failure mode, known by its number: its place, from 1, in the list of
// modes of the criterion that names it (criteria/criteria_table.hpp says what
// each is). 0 is none: the criterion names no modes, or nothing fails.
struct FailureMode {
    std::int32_t number = 0;

    static const FailureMode none;

    friend constexpr bool operator==(const FailureMode&, const FailureMode&) = default;
};
inline constexpr FailureMode FailureMode::none{0};

// Factor a criterion run starts from; it stays when no ply face gives one.
// Every finite factor, however large, replaces it.
inline constexpr float NO_FAILURE_FACTOR = std::numeric_limits<float>::infinity();

// What one criterion run finds for a load case: the factor on the mechanical
// stresses at which the residual plus factor x mechanical stresses first reach
// the failure surface, and where.
struct CriterionResult {
    enum class Outcome {
        ply_fails,         // `ply` fails at `face` under `factor` x the loads
        no_failure,        // no ply face gives a factor: `factor` is NO_FAILURE_FACTOR
        residual_failure,  // the residual stresses alone fail `ply` at `face`
    };
    Outcome outcome = Outcome::no_failure;
    // The smallest factor found; after a residual failure, the smallest found
    // before the run stopped at the failing face.
    float factor = NO_FAILURE_FACTOR;
    int ply = 0;   // 0 when no ply fails
    int face = 0;  // 1 the lower face, 2 the upper face
    FailureMode mode = FailureMode::none;  // of a criterion that names modes
};

// Mode 1: first-ply failure under the unit loads.
struct FirstPlyResult {
    LaminateResponse residual;      // the temperature and moisture change alone
    LaminateResponse unit;          // the unit loads alone
    CriterionResult at_unit_loads;  // the criterion on the unit loads' stresses
    // Set unless the residual stresses alone fail a ply:
    LoadVector failure_loads;       // factor x unit loads
    LaminateResponse at_failure;    // failure loads with the temperature and moisture change

    bool residual_failure() const { return at_unit_loads.outcome == CriterionResult::Outcome::residual_failure; }
};

inline constexpr int ENVELOPE_POINTS = 2001;

// Failure factors along the four half-axes of the envelope's plane.
struct AxisFactors {
    float first_plus = 0.0f;
    float first_minus = 0.0f;
    float second_plus = 0.0f;
    float second_minus = 0.0f;
};

// One load direction of the envelope: the two resultants at first-ply failure
// and the ply that fails there.
struct EnvelopePoint {
    float first_value = 0.0f;
    float second_value = 0.0f;
    bool residual_failure = false;  // the residual stresses alone fail a ply here
    int failed_ply = 0;
    FailureMode failure_mode = FailureMode::none;  // of a criterion that names modes
};

// Mode 2: the failure envelope of one criterion in the plane of two
// resultants, or why there is none.
struct EnvelopeResult {
    enum class Status {
        found,             // `axis` and `points` hold the envelope
        residual_failure,  // the residual stresses alone fail a ply on a half-axis: no points
        unanalysable,      // a direction cannot be analysed: no points
    };
    Status status = Status::found;
    // Unanalysable: what is not finite, or where no ply fails, in words
    // ("the ply stresses along +Nxx are not finite").
    std::string unanalysable_cause;
    AxisFactors axis;
    OneBased<EnvelopePoint, ENVELOPE_POINTS> points;
};

}  // namespace velmora::model

#include "failure/failure_envelope.hpp"

#include "criteria/prepared_criterion.hpp"
#include "failure/finite_state.hpp"
#include "mechanics/face_stresses.hpp"
#include "mechanics/laminate_response.hpp"
#include "model/limits.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace velmora::failure {

using model::AxisFactors;
using model::CriterionResult;
using model::EnvelopePoint;

namespace {

constexpr int STEPS_PER_EDGE = 500;

float rounded(double value) { return static_cast<float>(value); }

// How a direction cosine or sine gives the load on a resultant along an edge.
enum class LoadSign { as_is, negative };

float load_of(float direction_component, LoadSign sign) {
    switch (sign) {
    case LoadSign::as_is: return direction_component;
    case LoadSign::negative: return -std::fabs(direction_component);
    }
    return direction_component;
}

// The direction angle from asin of the walk position, by quadrant.
float first_quadrant(float a) { return a; }
float second_quadrant(float a) { return rounded(static_cast<double>(model::PI) - static_cast<double>(a)); }
float third_quadrant(float a) { return rounded(static_cast<double>(model::PI) + static_cast<double>(a)); }
float fourth_quadrant(float a) { return rounded(static_cast<double>(model::TWO_PI) - static_cast<double>(a)); }

struct WalkPosition {
    float x = 0.0f;
    float y = 0.0f;
};

// The vertices of the diamond: the four half-axis failure points.
WalkPosition first_plus_vertex(const AxisFactors& axis) { return {axis.first_plus, 0.0f}; }
WalkPosition second_plus_vertex(const AxisFactors& axis) { return {0.0f, axis.second_plus}; }
WalkPosition first_minus_vertex(const AxisFactors& axis) { return {-axis.first_minus, 0.0f}; }
WalkPosition second_minus_vertex(const AxisFactors& axis) { return {0.0f, -axis.second_minus}; }

// One edge of the diamond, from the half-axis vertex it starts at towards the
// next one. The walk takes 500 steps along it; a step's size along each axis
// is the failure factor spanning that side of the edge divided by 500.
struct Edge {
    int last_point;
    WalkPosition (*start)(const AxisFactors& axis);
    LoadSign first_load;
    LoadSign second_load;
    float AxisFactors::*x_span;
    float AxisFactors::*y_span;
    double dx;  // direction of travel along each axis
    double dy;
    float (*angle_of)(float a);
};

// Points 1-500 run from the first resultant's positive vertex towards the
// second's, 501-1000 on to the first's negative vertex, 1001-1500 to the
// second's negative vertex, and 1501-2001 back to the start.
constexpr Edge EDGES[] = {
    {500, first_plus_vertex, LoadSign::as_is, LoadSign::as_is,  //
     &AxisFactors::first_plus, &AxisFactors::second_plus, -1.0, 1.0, first_quadrant},
    {1000, second_plus_vertex, LoadSign::negative, LoadSign::as_is,  //
     &AxisFactors::first_minus, &AxisFactors::second_plus, -1.0, -1.0, second_quadrant},
    {1500, first_minus_vertex, LoadSign::negative, LoadSign::negative,  //
     &AxisFactors::first_minus, &AxisFactors::second_minus, 1.0, -1.0, third_quadrant},
    {model::ENVELOPE_POINTS, second_minus_vertex, LoadSign::as_is, LoadSign::negative,  //
     &AxisFactors::first_plus, &AxisFactors::second_minus, 1.0, 1.0, fourth_quadrant},
};

// Magnitude of a factor divided into the steps of one edge.
float edge_step(float factor) {
    return std::fabs(rounded(static_cast<double>(factor) / static_cast<double>(STEPS_PER_EDGE)));
}

// A half-axis as the words of a message name it: "+Nxx", "-Mxy".
std::string half_axis_name(const model::AnalysisCase& analysis, LoadSign sign, bool first) {
    const int resultant = first ? analysis.envelope.first : analysis.envelope.second;
    // Appended, not `"-" + std::string`: g++ 12 at -O3 reports a false
    // -Wrestrict on that form (GCC bug 105329).
    std::string name(sign == LoadSign::negative ? "-" : "+");
    return name.append(model::RESULTANT_NAMES[resultant]);
}

// The failure a direction names in its point.
void name_failure(const CriterionResult& result, EnvelopePoint& point) {
    point.residual_failure = result.outcome == CriterionResult::Outcome::residual_failure;
    point.failed_ply = result.ply;
    point.failure_mode = result.mode;
}

// Where a load direction lies, for the words of a direction that cannot be
// analysed: a half-axis (`axis_load` +1 or -1 on resultant `resultant`) or
// point `point` of the envelope.
struct Direction {
    int point = 0;
    int resultant = 0;
    float axis_load = 0.0f;
};

std::string describe(const Direction& direction) {
    if (direction.point != 0) return "in load direction " + std::to_string(direction.point) + " of the failure envelope";
    return std::string("along ") + (direction.axis_load < 0.0f ? "-" : "+") +
           std::string(model::RESULTANT_NAMES[direction.resultant]);
}

// What keeps a direction from being analysed.
enum class Trouble { none, stresses_not_finite, no_ply_fails };

struct DirectionResult {
    CriterionResult result;
    Trouble trouble = Trouble::none;
};

std::string cause_of(Trouble trouble, const Direction& direction) {
    if (trouble == Trouble::stresses_not_finite) return "the ply stresses " + describe(direction) + " are not finite";
    return "no ply fails " + describe(direction) + ", whatever the load factor";
}

// What one thread needs of its own to judge a direction.
struct DirectionScratch {
    mechanics::FaceStresses12 stresses;
    criteria::FaceResultLanes faces;
};

// The criterion in one load direction: `first_load` and `second_load` on the
// two chosen resultants, the others zero, on top of the residual stresses.
// The stresses are face_stress's and the criterion's kernel judges them, with
// what the directions share formed once; each thread brings its own scratch.
class DirectionRun {
public:
    DirectionRun(const model::AnalysisCase& analysis, model::FailureCriterion criterion,
                 const model::LaminateStiffness& stiffness, const model::FaceStresses& residual_12)
        : analysis_(analysis),
          stiffness_(stiffness),
          recovery_(mechanics::ply_stress_recovery(analysis.layup, stiffness, mechanics::NO_HYGROTHERMAL_LOADING)),
          criterion_(criterion, analysis.layup, analysis.material_tables(), residual_12) {}

    DirectionResult operator()(float first_load, float second_load, DirectionScratch& scratch) const {
        model::LoadVector loads{};
        loads[analysis_.envelope.first] = first_load;
        loads[analysis_.envelope.second] = second_load;
        const mechanics::HygrothermalLoading& none = mechanics::NO_HYGROTHERMAL_LOADING;
        const model::StrainVector midplane = mechanics::midplane_strains(
            loads, none.thermal_resultants, none.moisture_resultants, stiffness_.abd_inverse);
        if (!mechanics::face_stresses_12(recovery_, midplane, scratch.stresses))
            return {{}, Trouble::stresses_not_finite};
        const CriterionResult result = criterion_.judge(scratch.stresses, scratch.faces);
        if (result.outcome == CriterionResult::Outcome::no_failure) return {result, Trouble::no_ply_fails};
        return {result, Trouble::none};
    }

private:
    const model::AnalysisCase& analysis_;
    const model::LaminateStiffness& stiffness_;
    const mechanics::PlyStressRecovery recovery_;
    const criteria::PreparedCriterion criterion_;
};

// The loads of every envelope point, from the walk along the diamond's edges.
// The walk depends on the four half-axis factors alone, never on what a
// direction finds, so it is taken whole before any direction is judged.
struct Walk {
    float first_load[model::ENVELOPE_POINTS + 1];
    float second_load[model::ENVELOPE_POINTS + 1];
    // The last point with a direction: the walk ends early when its position
    // stays at the origin (both half-axes of an edge fail at zero load).
    int last_point = model::ENVELOPE_POINTS;
    const Edge* stuck_edge = nullptr;  // the edge where it did
};

void take_walk(const AxisFactors& axis, Walk& walk_loads) {
    // Every walk value is held in single precision after each assignment.
    float direction_angle = 0.0f;
    WalkPosition walk{};
    int k = 1;
    for (const Edge& e : EDGES) {
        const float step_x = edge_step(axis.*e.x_span);
        const float step_y = edge_step(axis.*e.y_span);
        const int first_point = k;
        for (; k <= e.last_point; ++k) {
            walk_loads.first_load[k] = load_of(std::cos(direction_angle), e.first_load);
            walk_loads.second_load[k] = load_of(std::sin(direction_angle), e.second_load);

            // The next direction aims at the next position of the walk (after
            // the last point too; that position is not used).
            const WalkPosition from = k == first_point ? e.start(axis) : walk;
            walk.x = rounded(static_cast<double>(from.x) + e.dx * static_cast<double>(step_x));
            walk.y = rounded(static_cast<double>(from.y) + e.dy * static_cast<double>(step_y));
            const float radius = rounded(std::sqrt(static_cast<double>(walk.x) * static_cast<double>(walk.x) +
                                                   static_cast<double>(walk.y) * static_cast<double>(walk.y)));
            if (radius == 0.0f && k < model::ENVELOPE_POINTS) {
                walk_loads.last_point = k;
                walk_loads.stuck_edge = &e;
                return;
            }
            if (walk.y > radius) walk.y = radius;
            direction_angle = e.angle_of(std::asin(rounded(static_cast<double>(walk.y) / static_cast<double>(radius))));
        }
    }
}

// Directions are shared out between the threads in runs of this many.
constexpr std::size_t DIRECTIONS_PER_RANGE = 64;

model::EnvelopeResult unanalysable(std::string cause) {
    model::EnvelopeResult envelope{};
    envelope.status = model::EnvelopeResult::Status::unanalysable;
    envelope.unanalysable_cause = std::move(cause);
    return envelope;
}

}  // namespace

model::EnvelopeResult failure_envelope(const model::AnalysisCase& analysis, model::FailureCriterion criterion,
                                       const model::LaminateStiffness& stiffness, parallel::WorkPool& pool) {
    if (auto cause = criteria::criterion_fault(criterion, analysis.layup, analysis.material_tables()))
        return unanalysable(std::move(*cause));
    const model::LaminateResponse residual = mechanics::laminate_response(
        analysis.layup, stiffness, model::LoadVector{}, mechanics::hygrothermal_loading(analysis.environment, stiffness));
    if (!detail::all_finite(residual, analysis.layup.ply_count))
        return unanalysable("the stresses of the temperature and moisture change are not finite");
    const DirectionRun run(analysis, criterion, stiffness, residual.stresses_12);

    model::EnvelopeResult envelope{};

    // The four half-axes; a residual failure on any of them ends the analysis.
    struct AxisRun {
        bool on_first;  // the load is on the first resultant, else on the second
        float load;
        float AxisFactors::*factor;
    };
    constexpr AxisRun AXIS_RUNS[] = {{true, 1.0f, &AxisFactors::first_plus},
                                     {true, -1.0f, &AxisFactors::first_minus},
                                     {false, 1.0f, &AxisFactors::second_plus},
                                     {false, -1.0f, &AxisFactors::second_minus}};
    DirectionScratch scratch;
    for (const AxisRun& axis_run : AXIS_RUNS) {
        const int resultant = axis_run.on_first ? analysis.envelope.first : analysis.envelope.second;
        const DirectionResult direction =
            run(axis_run.on_first ? axis_run.load : 0.0f, axis_run.on_first ? 0.0f : axis_run.load, scratch);
        if (direction.trouble != Trouble::none)
            return unanalysable(cause_of(direction.trouble, Direction{0, resultant, axis_run.load}));
        if (direction.result.outcome == CriterionResult::Outcome::residual_failure) {
            envelope.status = model::EnvelopeResult::Status::residual_failure;
            return envelope;
        }
        envelope.axis.*axis_run.factor = direction.result.factor;
    }

    Walk walk;
    take_walk(envelope.axis, walk);

    // Each direction on whichever thread takes it, its point and what keeps
    // it from being analysed in places of its own; the first trouble in
    // point order is the one reported, as if they had run one by one.
    enum class PointTrouble : unsigned char { none, stresses_not_finite, no_ply_fails, loads_not_finite };
    PointTrouble troubles[model::ENVELOPE_POINTS + 1];
    pool.for_each_range(static_cast<std::size_t>(walk.last_point), DIRECTIONS_PER_RANGE,
                        [&](std::size_t begin, std::size_t end, unsigned) {
        DirectionScratch own;
        for (std::size_t index = begin; index < end; ++index) {
            const int k = static_cast<int>(index) + 1;
            const float first_load = walk.first_load[k];
            const float second_load = walk.second_load[k];
            // Whatever the criterion returns is recorded, a residual failure
            // too: its point holds the smallest failure load found before the
            // face that stopped the run.
            const DirectionResult direction = run(first_load, second_load, own);
            if (direction.trouble != Trouble::none) {
                troubles[k] = direction.trouble == Trouble::stresses_not_finite ? PointTrouble::stresses_not_finite
                                                                                : PointTrouble::no_ply_fails;
                continue;
            }
            const CriterionResult& result = direction.result;
            EnvelopePoint& point = envelope.points[k];
            name_failure(result, point);
            // A direction whose residual stresses alone fail a ply before any
            // face gave a factor fails at zero load: its point is the origin.
            const bool fails_unloaded = point.residual_failure && !std::isfinite(result.factor);
            const float factor = fails_unloaded ? 0.0f : result.factor;
            point.first_value = rounded(static_cast<double>(factor) * static_cast<double>(first_load));
            point.second_value = rounded(static_cast<double>(factor) * static_cast<double>(second_load));
            const bool finite = std::isfinite(point.first_value) && std::isfinite(point.second_value);
            troubles[k] = finite ? PointTrouble::none : PointTrouble::loads_not_finite;
        }
    });
    for (int k = 1; k <= walk.last_point; ++k) {
        switch (troubles[k]) {
        case PointTrouble::none: break;
        case PointTrouble::stresses_not_finite:
            return unanalysable(cause_of(Trouble::stresses_not_finite, Direction{k, 0, 0.0f}));
        case PointTrouble::no_ply_fails: return unanalysable(cause_of(Trouble::no_ply_fails, Direction{k, 0, 0.0f}));
        case PointTrouble::loads_not_finite:
            return unanalysable("the failure loads " + describe(Direction{k, 0, 0.0f}) + " are not finite");
        }
    }
    if (walk.stuck_edge != nullptr) {
        const Edge& e = *walk.stuck_edge;
        return unanalysable("the load directions between " + half_axis_name(analysis, e.first_load, true) + " and " +
                            half_axis_name(analysis, e.second_load, false) +
                            " cannot be formed: the failure loads on both half-axes are zero");
    }
    return envelope;
}

model::EnvelopeResult failure_envelope(const model::AnalysisCase& analysis, model::FailureCriterion criterion,
                                       const model::LaminateStiffness& stiffness) {
    parallel::WorkPool this_thread_alone(1);
    return failure_envelope(analysis, criterion, stiffness, this_thread_alone);
}

}  // namespace velmora::failure

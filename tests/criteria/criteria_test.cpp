// Edge cases of the three failure criteria, with the ply stresses filled in
// directly: strengths X+ 1000, X- 800, Y+ 50, Y- 200, S 70 unless a case says
// otherwise, so that every expected factor can be read off by hand. Every
// table runs through every lane width, and with its plies spread over the
// lanes and blocks of a long layup, so that ties and residual failures meet
// in one lane, across lanes and across blocks.

#include "criteria/prepared_criterion.hpp"
#include "mechanics/face_stresses.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

using model::CriterionResult;
using model::FailureMode;
using model::NO_FAILURE_FACTOR;
using Outcome = CriterionResult::Outcome;

constexpr model::Strengths BASE_STRENGTHS{1000.0f, 800.0f, 50.0f, 200.0f, 70.0f};

// Mechanical and residual stresses (SIG11, SIG22, TAU12) of one ply face.
struct FaceLoad {
    int ply;
    int face;
    float s11, s22, s12;
    float r11 = 0.0f, r22 = 0.0f, r12 = 0.0f;
};

// Plies of material 1, unstressed except for the faces given.
struct FilledFaces {
    model::Layup layup{};
    model::MaterialTable materials{};
    model::StrengthTable strengths{};
    model::ParameterTable parameters{};
    model::FaceStresses mechanical{};
    model::FaceStresses residual{};

    // Ply p of the case is ply place(p) of the layup.
    FilledFaces(const std::vector<FaceLoad>& faces, model::Strengths strength, int ply_count, int (*place)(int)) {
        layup.ply_count = ply_count == 0 ? 0 : place(ply_count);
        for (model::Ply& ply : layup.plies) ply.material = 1;
        strengths[1] = strength;
        for (const FaceLoad& f : faces) {
            mechanical[place(f.ply)][f.face] = model::Triple{{f.s11, f.s22, f.s12}};
            residual[place(f.ply)][f.face] = model::Triple{{f.r11, f.r22, f.r12}};
        }
    }
};

// Where the plies of a case go: side by side; 16 plies apart, all in lane 0
// of successive blocks; 17 plies apart, in another lane of each block (the
// third block of a layup of 35 plies is one of 8 lanes).
int side_by_side(int ply) { return ply; }
int one_lane_apart(int ply) { return 16 * (ply - 1) + 1; }
int lanes_apart(int ply) { return 17 * (ply - 1) + 1; }
struct Placement {
    const char* name;
    int (*place)(int);
};
constexpr Placement PLACEMENTS[] = {
    {"side by side", side_by_side}, {"16 plies apart", one_lane_apart}, {"17 plies apart", lanes_apart}};

std::string width_name(mechanics::LaneWidth width) {
    return std::to_string(mechanics::block_lanes(width)) + " lane(s)";
}

// The criterion's run on the faces, `width` lanes at a time.
CriterionResult judged(model::FailureCriterion criterion, const FilledFaces& faces, mechanics::LaneWidth width) {
    const criteria::PreparedCriterion prepared(criterion, faces.layup,
                                               {faces.materials, faces.strengths, faces.parameters}, faces.residual);
    criteria::FaceResultLanes results;
    return prepared.judge(mechanics::side_by_side(faces.mechanical, faces.layup.ply_count), results, width);
}

struct Expected {
    Outcome outcome;
    float factor;
    int ply;
    int face;
    FailureMode mode = FailureMode::none;  // maximum stress only
};

Expected fails(float factor, int ply, int face, FailureMode mode = FailureMode::none) {
    return {Outcome::ply_fails, factor, ply, face, mode};
}
// The residual stresses alone fail `ply` at `face`; `factor_so_far` and
// `mode_so_far` are what the faces before it gave.
Expected residual_failure(int ply, int face, float factor_so_far = NO_FAILURE_FACTOR,
                          FailureMode mode_so_far = FailureMode::none) {
    return {Outcome::residual_failure, factor_so_far, ply, face, mode_so_far};
}
const Expected NO_FAILURE{Outcome::no_failure, NO_FAILURE_FACTOR, 0, 0, FailureMode::none};

struct CriterionCase {
    std::string name;
    std::vector<FaceLoad> faces;
    Expected expected;
    int ply_count = 3;
};

using model::FailureCriterion;

// Runs a table through one criterion, in every lane width and placement.
// The maximum stress factors are exact quotients; the quadratic criteria
// agree with the hand values to a few units in the last place.
void check_cases(FailureCriterion criterion, const std::vector<CriterionCase>& cases,
                 model::Strengths strength = BASE_STRENGTHS) {
    for (const mechanics::LaneWidth width : mechanics::LANE_WIDTHS) {
        for (const Placement& placement : PLACEMENTS) {
            for (const CriterionCase& c : cases) {
                SCOPED_TRACE(c.name + ", " + width_name(width) + ", " + placement.name);
                const FilledFaces faces(c.faces, strength, c.ply_count, placement.place);
                const CriterionResult result = judged(criterion, faces, width);
                EXPECT_EQ(result.outcome, c.expected.outcome);
                if (criterion == FailureCriterion::maximum_stress)
                    EXPECT_EQ(result.factor, c.expected.factor);
                else
                    EXPECT_FLOAT_EQ(result.factor, c.expected.factor);
                EXPECT_EQ(result.ply, c.expected.ply == 0 ? 0 : placement.place(c.expected.ply));
                EXPECT_EQ(result.face, c.expected.face);
                EXPECT_EQ(result.mode, c.expected.mode);
            }
        }
    }
}

float above(float value) { return std::nextafter(value, std::numeric_limits<float>::infinity()); }
float below(float value) { return std::nextafter(value, -std::numeric_limits<float>::infinity()); }

// ---- maximum stress -------------------------------------------------------

TEST(FailureMaxStress, EdgeCases) {
    constexpr FailureMode fiber = criteria::MaximumStress::FIBER;
    constexpr FailureMode matrix = criteria::MaximumStress::MATRIX;
    constexpr FailureMode shear = criteria::MaximumStress::SHEAR;
    check_cases(FailureCriterion::maximum_stress, {
        {"fiber tension", {{1, 1, 10.0f, 0, 0}}, fails(100.0f, 1, 1, fiber)},
        {"fiber compression takes X-", {{1, 1, -10.0f, 0, 0}}, fails(80.0f, 1, 1, fiber)},
        {"transverse tension", {{2, 2, 0, 2.0f, 0}}, fails(25.0f, 2, 2, matrix)},
        {"transverse compression", {{1, 1, 0, -4.0f, 0}}, fails(50.0f, 1, 1, matrix)},
        {"shear of either sign", {{3, 1, 0, 0, -2.0f}}, fails(35.0f, 3, 1, shear)},
        {"residual shear narrows the margin", {{1, 1, 0, 0, 1.0f, 0, 0, 20.0f}}, fails(50.0f, 1, 1, shear)},
        {"negative shear against positive residual", {{1, 1, 0, 0, -1.0f, 0, 0, 20.0f}}, fails(90.0f, 1, 1, shear)},
        {"compressive residual delays tension", {{1, 1, 10.0f, 0, 0, -200.0f}}, fails(120.0f, 1, 1, fiber)},
        {"residual at the strength passes and gives zero", {{1, 1, 0, 1.0f, 0, 0, 50.0f}}, fails(0.0f, 1, 1, matrix)},
        {"residual compression of exactly X- passes", {{1, 1, -1.0f, 0, 0, -800.0f}}, fails(0.0f, 1, 1, fiber)},
        {"residuals of exactly X+, Y- and -S pass", {{2, 1, 0, 0, -1.0f, 1000.0f, -200.0f, -70.0f}},
         fails(0.0f, 2, 1, shear)},
        {"residual compression beyond X- fails", {{1, 1, -1.0f, 0, 0, below(-800.0f)}}, residual_failure(1, 1)},
        {"residual tension beyond Y+ fails", {{1, 2, 1.0f, 0, 0, 0, above(50.0f)}}, residual_failure(1, 2)},
        {"negative residual shear beyond S fails", {{2, 1, 1.0f, 0, 0, 0, 0, -70.5f}}, residual_failure(2, 1)},
        {"residual failure on an unstressed face", {{1, 1, 0, 0, 0, 1001.0f}}, residual_failure(1, 1)},
        // Ply 3 face 2 would give the factor 1 if the run went on.
        {"residual failure at ply 3 ends the run and keeps the minimum of plies 1 and 2",
         {{1, 2, 0, 4.0f, 0}, {2, 1, 20.0f, 0, 0}, {3, 1, 1.0f, 0, 0, 0, 0, 71.0f}, {3, 2, 1000.0f, 0, 0}},
         residual_failure(3, 1, 12.5f, matrix)},
        {"SIG11 wins a tie within a face", {{2, 1, 10.0f, 0.5f, 0}}, fails(100.0f, 2, 1, fiber)},
        {"SIG22 wins a tie over TAU12", {{2, 1, 0, 0.5f, 0.7f}}, fails(100.0f, 2, 1, matrix)},
        {"face 1 wins a tie over face 2", {{2, 1, 0, 0, 0.7f}, {2, 2, 10.0f, 0, 0}}, fails(100.0f, 2, 1, shear)},
        {"the lower ply wins a tie", {{1, 2, 0, 0, 0.7f}, {2, 1, 10.0f, 0, 0}}, fails(100.0f, 1, 2, shear)},
        {"a strictly smaller later factor wins", {{1, 1, 10.0f, 0, 0}, {3, 2, 0, 0, 0.71f}},
         fails(static_cast<float>(70.0 / static_cast<double>(0.71f)), 3, 2, shear)},
        {"only plies in range are examined", {{1, 1, 10.0f, 0, 0}, {2, 1, 0, 0, 0, 5000.0f}},
         fails(100.0f, 1, 1, fiber), 1},
        {"no face carries mechanical stress", {}, NO_FAILURE},
        {"residual stresses alone give no factor", {{1, 1, 0, 0, 0, 900.0f, -150.0f, 60.0f}}, NO_FAILURE},
        {"no ply at all", {}, NO_FAILURE, 0},
    });
}

// ---- the quadratic criteria ----------------------------------------------

TEST(FailureTsaiHill, EdgeCases) {
    check_cases(FailureCriterion::tsai_hill, {
        // No residual stress: the factor is 1 / sqrt(a).
        {"uniaxial fiber tension", {{1, 1, 10.0f, 0, 0}}, fails(100.0f, 1, 1)},
        {"fiber compression takes X-", {{1, 2, -10.0f, 0, 0}}, fails(80.0f, 1, 2)},
        {"transverse compression takes Y-", {{2, 1, 0, -2.0f, 0}}, fails(100.0f, 2, 1)},
        {"pure shear", {{3, 2, 0, 0, -1.0f}}, fails(70.0f, 3, 2)},
        // s11 = s22 = 10: a = 1/X^2 - 1/X^2 + 100/Y^2 + ... -> only the Y term.
        {"equal biaxial stresses", {{1, 1, 10.0f, 10.0f, 0}}, fails(5.0f, 1, 1)},
        // sigma1 = -400 with X = X+ = 1000 (s11 = 0 selects the tensile
        // strength): R^2 + R - 2100 = 0.
        {"zero s11 selects X+ despite compressive residual", {{1, 1, 0, 1.0f, 0, -400.0f}},
         fails(static_cast<float>((-1.0 + std::sqrt(8401.0)) / 2.0), 1, 1)},
        {"residual shear halfway: factor to the surface", {{1, 1, 0, 0, 1.0f, 0, 0, 35.0f}}, fails(35.0f, 1, 1)},
        // c > 0: outside the surface before loading, even though the load
        // would bring the face back inside.
        // sigma2 = 210 - R: the roots 10 and 410 are both positive.
        {"residual outside the surface", {{1, 1, 0, -1.0f, 0, 0, 210.0f}}, residual_failure(1, 1)},
        {"residual failure on an unstressed face", {{1, 1, 0, 0, 0, 0, 0, 71.0f}}, residual_failure(1, 1)},
        // Ply 3 would give the factor 10 if the run went on.
        {"residual failure ends the run and keeps the minimum so far",
         {{1, 1, 10.0f, 0, 0}, {2, 2, 0, 0, 0, 0, 51.0f}, {3, 1, 100.0f, 0, 0}}, residual_failure(2, 2, 100.0f)},
        // A face with a tiny stress has a factor far above one million; it is
        // an ordinary candidate and does not stop the search.
        {"a huge factor is an ordinary candidate", {{1, 1, 1.0e-5f, 0, 0}, {2, 1, 10.0f, 0, 0}}, fails(100.0f, 2, 1)},
        {"a huge factor alone is the result", {{2, 2, 0, 1.0e-6f, 0}}, fails(5.0e7f, 2, 2)},
        {"face 1 wins a tie over face 2", {{2, 1, 10.0f, 0, 0}, {2, 2, 10.0f, 0, 0}}, fails(100.0f, 2, 1)},
        {"the lower ply wins a tie", {{1, 2, 3.0f, 0.5f, 0.7f}, {2, 1, 3.0f, 0.5f, 0.7f}},
         fails(static_cast<float>(1.0 / std::sqrt(9.0e-6 - 1.5e-6 + 1.0e-4 + 1.0e-4)), 1, 2)},
        {"no face carries mechanical stress", {}, NO_FAILURE},
        {"residual stresses alone give no factor", {{1, 1, 0, 0, 0, 500.0f, 20.0f, 30.0f}}, NO_FAILURE},
        {"no ply at all", {}, NO_FAILURE, 0},
    });
}

TEST(FailureTsaiHill, NoRealRootWhenTransverseStrengthExceedsTwiceTheLongitudinal) {
    // X 10, Y 100: a = 1/100 - 2/100 + 4/10000 < 0 for s11 = 1, s22 = 2, and
    // with c = -1 the discriminant is negative.
    const model::Strengths weak_fibers{10.0f, 10.0f, 100.0f, 100.0f, 1000.0f};
    check_cases(FailureCriterion::tsai_hill, {{"negative discriminant", {{1, 1, 1.0f, 2.0f, 0}}, residual_failure(1, 1)}},
                weak_fibers);
}

TEST(FailureTsaiHill, StrengthsInPascalDoNotOverflow) {
    // Strengths of order 1e9 make X^2 Y^2 S^2 about 1e50.
    const model::Strengths pascal{1.5e9f, 1.5e9f, 4.0e7f, 2.46e8f, 6.8e7f};
    check_cases(FailureCriterion::tsai_hill, {{"transverse tension", {{1, 1, 0, 2.0e5f, 0}}, fails(200.0f, 1, 1)},
                                     {"fiber tension", {{1, 1, 3.0e6f, 0, 0}}, fails(500.0f, 1, 1)}},
                pascal);
}

TEST(FailureTsaiWu, EdgeCases) {
    check_cases(FailureCriterion::tsai_wu, {
        // Uniaxial stress reaches exactly the strength on its own side.
        {"fiber tension", {{1, 1, 10.0f, 0, 0}}, fails(100.0f, 1, 1)},
        {"fiber compression", {{1, 2, -10.0f, 0, 0}}, fails(80.0f, 1, 2)},
        {"transverse tension", {{2, 1, 0, 1.0f, 0}}, fails(50.0f, 2, 1)},
        {"transverse compression", {{2, 2, 0, -1.0f, 0}}, fails(200.0f, 2, 2)},
        {"shear", {{3, 1, 0, 0, -1.0f}}, fails(70.0f, 3, 1)},
        // F12 = -1/2 sqrt(F11 F22): a = 1.131966e-4, b = 0.0125, worked out by hand.
        {"biaxial with the interaction term", {{1, 1, 10.0f, 1.0f, 0}}, fails(53.794296f, 1, 1)},
        {"residual inside the surface", {{1, 1, 10.0f, 0, 0, 500.0f}}, fails(50.0f, 1, 1)},
        {"residual compression, load in tension", {{1, 1, 10.0f, 0, 0, -400.0f}}, fails(140.0f, 1, 1)},
        // Both roots negative (-10 and -260): the residual state is already
        // past Y+, reported as residual failure, never as a negative factor.
        {"residual outside with two negative roots", {{1, 1, 0, 1.0f, 0, 0, 60.0f}}, residual_failure(1, 1)},
        {"residual outside with two positive roots", {{1, 1, 0, -1.0f, 0, 0, 60.0f}}, residual_failure(1, 1)},
        {"residual failure on an unstressed face", {{2, 2, 0, 0, 0, 0, 0, -71.0f}}, residual_failure(2, 2)},
        // Ply 3 would give the factor 10 if the run went on.
        {"residual failure ends the run and keeps the minimum so far",
         {{1, 1, 0, 2.0f, 0}, {1, 2, 0, 0, 0, -900.0f}, {3, 1, 100.0f, 0, 0}}, residual_failure(1, 2, 25.0f)},
        {"a huge factor is an ordinary candidate", {{1, 1, 0, 0, 1.0e-5f}, {2, 1, 10.0f, 0, 0}}, fails(100.0f, 2, 1)},
        {"face 1 wins a tie over face 2", {{3, 1, 0, -1.0f, 0}, {3, 2, 0, -1.0f, 0}}, fails(200.0f, 3, 1)},
        {"the lower ply wins a tie", {{1, 2, 0, 0.5f, 0}, {2, 1, 0, 0.5f, 0}}, fails(100.0f, 1, 2)},
        {"no face carries mechanical stress", {}, NO_FAILURE},
        {"residual stresses alone give no factor", {{1, 1, 0, 0, 0, 500.0f, 20.0f, 30.0f}}, NO_FAILURE},
        {"no ply at all", {}, NO_FAILURE, 0},
    });
}

TEST(FailureTsaiWu, EqualStrengthsGiveTheInverseRootOfA) {
    // F1 = F2 = 0 and F12 = -F11 / 2: equal biaxial stress gives a = F11.
    const model::Strengths equal{100.0f, 100.0f, 100.0f, 100.0f, 50.0f};
    check_cases(FailureCriterion::tsai_wu, {{"equal biaxial", {{1, 1, 1.0f, 1.0f, 0}}, fails(100.0f, 1, 1)},
                                   {"shear", {{1, 1, 0, 0, 2.0f}}, fails(25.0f, 1, 1)}},
                equal);
}

// ---- the criteria side by side ---------------------------------------------

TEST(FailureCriterionChoice, EachCriterionJudgesByItsOwnRule) {
    // Biaxial s11 = 10, s22 = 1: maximum stress 50 (SIG22), Tsai-Hill and
    // Tsai-Wu each a factor of their own.
    const FilledFaces faces({{1, 1, 10.0f, 1.0f, 0}}, BASE_STRENGTHS, 3, side_by_side);
    const mechanics::LaneWidth wide = mechanics::LaneWidth::wide;
    const CriterionResult max_stress = judged(FailureCriterion::maximum_stress, faces, wide);
    const CriterionResult tsai_hill = judged(FailureCriterion::tsai_hill, faces, wide);
    const CriterionResult tsai_wu = judged(FailureCriterion::tsai_wu, faces, wide);
    EXPECT_EQ(max_stress.factor, 50.0f);
    EXPECT_EQ(max_stress.mode, criteria::MaximumStress::MATRIX);
    EXPECT_NE(max_stress.factor, tsai_hill.factor);
    EXPECT_NE(max_stress.factor, tsai_wu.factor);
    EXPECT_NE(tsai_hill.factor, tsai_wu.factor);
    EXPECT_EQ(tsai_hill.mode, FailureMode::none);
    EXPECT_EQ(tsai_wu.mode, FailureMode::none);
}

}  // namespace
}  // namespace velmora

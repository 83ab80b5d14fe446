// Edge cases of the three failure criteria, with the ply stresses filled in
// directly: strengths X+ 1000, X- 800, Y+ 50, Y- 200, S 70 unless a case says
// otherwise, so that every expected factor can be read off by hand.

#include "failure/max_stress_criterion.hpp"
#include "failure/tsai_hill_criterion.hpp"
#include "failure/tsai_wu_criterion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr FailureStrengths BASE_STRENGTHS{1000.0f, 800.0f, 50.0f, 200.0f, 70.0f};
constexpr int PREVIOUS_PLY = 42;

// Mechanical and residual stresses (SIG11, SIG22, TAU12) of one ply face.
struct FaceLoad {
    int ply;
    int face;
    float s11, s22, s12;
    float r11 = 0.0f, r22 = 0.0f, r12 = 0.0f;
};

struct CriterionInput {
    int ply_count = 3;
    StrengthTable strengths{};
    OneBased<int, MAX_PLIES> material{};
    FaceStresses stresses{};
    FaceStresses residuals{};
    float load_factor = -1.0f;
    int failed_ply = PREVIOUS_PLY;
    FailureMode failure_mode = FailureMode::shear;

    explicit CriterionInput(const std::vector<FaceLoad>& faces, FailureStrengths strength = BASE_STRENGTHS) {
        strengths[1] = strength;
        for (int k = 1; k <= MAX_PLIES; ++k) material[k] = 1;
        for (const FaceLoad& f : faces) {
            stresses[f.ply][f.face] = Triple{{f.s11, f.s22, f.s12}};
            residuals[f.ply][f.face] = Triple{{f.r11, f.r22, f.r12}};
        }
    }
    void max_stress() {
        max_stress_criterion(ply_count, load_factor, strengths, stresses, residuals, failure_mode, material,
                             failed_ply);
    }
    void tsai_hill() {
        tsai_hill_criterion(ply_count, load_factor, strengths, stresses, residuals, material, failed_ply);
    }
    void tsai_wu() {
        tsai_wu_criterion(ply_count, load_factor, strengths, stresses, residuals, material, failed_ply);
    }
};

struct Expected {
    float load_factor;
    int failed_ply;
    FailureMode failure_mode = FailureMode::none;  // maximum stress only
};

struct CriterionCase {
    std::string name;
    std::vector<FaceLoad> faces;
    Expected expected;
};

float above(float value) { return std::nextafter(value, std::numeric_limits<float>::infinity()); }
float below(float value) { return std::nextafter(value, -std::numeric_limits<float>::infinity()); }

// ---- maximum stress -------------------------------------------------------

TEST(FailureMaxStress, EdgeCases) {
    const std::vector<CriterionCase> cases = {
        {"fiber tension", {{1, 1, 10.0f, 0, 0}}, {100.0f, 1, FailureMode::fiber}},
        {"fiber compression takes X-", {{1, 1, -10.0f, 0, 0}}, {80.0f, 1, FailureMode::fiber}},
        {"transverse tension", {{2, 2, 0, 2.0f, 0}}, {25.0f, 2, FailureMode::matrix}},
        {"transverse compression", {{1, 1, 0, -4.0f, 0}}, {50.0f, 1, FailureMode::matrix}},
        {"shear of either sign", {{3, 1, 0, 0, -2.0f}}, {35.0f, 3, FailureMode::shear}},
        {"residual shear narrows the margin", {{1, 1, 0, 0, 1.0f, 0, 0, 20.0f}}, {50.0f, 1, FailureMode::shear}},
        {"negative shear against positive residual", {{1, 1, 0, 0, -1.0f, 0, 0, 20.0f}}, {90.0f, 1, FailureMode::shear}},
        {"compressive residual delays tension", {{1, 1, 10.0f, 0, 0, -200.0f}}, {120.0f, 1, FailureMode::fiber}},
        {"residual at the strength passes and gives zero", {{1, 1, 0, 1.0f, 0, 0, 50.0f}}, {0.0f, 1, FailureMode::matrix}},
        {"residual compression of exactly X- passes", {{1, 1, -1.0f, 0, 0, -800.0f}}, {0.0f, 1, FailureMode::fiber}},
        {"residual compression beyond X- fails", {{1, 1, -1.0f, 0, 0, below(-800.0f)}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY, FailureMode::shear}},
        {"residual tension beyond Y+ fails", {{1, 1, 1.0f, 0, 0, 0, above(50.0f)}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY, FailureMode::shear}},
        {"negative residual shear beyond S fails", {{1, 1, 1.0f, 0, 0, 0, 0, -70.5f}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY, FailureMode::shear}},
        {"residual failure on an unstressed face", {{1, 1, 0, 0, 0, 1001.0f}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY, FailureMode::shear}},
        {"residual failure at ply 3 keeps the minimum of plies 1 and 2",
         {{1, 2, 0, 4.0f, 0}, {2, 1, 20.0f, 0, 0}, {3, 1, 1.0f, 0, 0, 0, 0, 71.0f}},
         {12.5f, RESIDUAL_FAILURE_PLY, FailureMode::matrix}},
        {"SIG11 wins a tie within a face", {{2, 1, 10.0f, 0.5f, 0}}, {100.0f, 2, FailureMode::fiber}},
        {"SIG22 wins a tie over TAU12", {{2, 1, 0, 0.5f, 0.7f}}, {100.0f, 2, FailureMode::matrix}},
        {"face 1 wins a tie over face 2", {{2, 1, 0, 0, 0.7f}, {2, 2, 10.0f, 0, 0}}, {100.0f, 2, FailureMode::shear}},
        {"the lower ply wins a tie", {{1, 2, 0, 0, 0.7f}, {2, 1, 10.0f, 0, 0}}, {100.0f, 1, FailureMode::shear}},
        {"a strictly smaller later factor wins", {{1, 1, 10.0f, 0, 0}, {3, 2, 0, 0, 0.71f}}, {static_cast<float>(70.0 / static_cast<double>(0.71f)), 3, FailureMode::shear}},
        {"no mechanical stress keeps the previous ply and mode", {}, {NO_FAILURE_FACTOR, PREVIOUS_PLY, FailureMode::shear}},
    };
    for (const CriterionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CriterionInput input(c.faces);
        input.max_stress();
        EXPECT_EQ(input.load_factor, c.expected.load_factor);
        EXPECT_EQ(input.failed_ply, c.expected.failed_ply);
        EXPECT_EQ(input.failure_mode, c.expected.failure_mode);
    }
}

TEST(FailureMaxStress, ResidualCodeFromAnEarlierRunDoesNotStopTheSearch) {
    CriterionInput input({{2, 1, 10.0f, 0, 0}});
    input.failed_ply = RESIDUAL_FAILURE_PLY;
    input.max_stress();
    EXPECT_EQ(input.load_factor, 100.0f);
    EXPECT_EQ(input.failed_ply, 2);
}

TEST(FailureMaxStress, OnlyPliesInRangeAreExamined) {
    CriterionInput input({{1, 1, 10.0f, 0, 0}, {2, 1, 0, 0, 0, 5000.0f}});
    input.ply_count = 1;
    input.max_stress();
    EXPECT_EQ(input.load_factor, 100.0f);
    EXPECT_EQ(input.failed_ply, 1);
}

// ---- the quadratic criteria ----------------------------------------------

// Runs the table through one of the quadratic criteria; factors agree with
// the hand values to a few units in the last place.
template <typename Run>
void check_quadratic_cases(const std::vector<CriterionCase>& cases, Run run,
                           FailureStrengths strength = BASE_STRENGTHS) {
    for (const CriterionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CriterionInput input(c.faces, strength);
        run(input);
        EXPECT_FLOAT_EQ(input.load_factor, c.expected.load_factor);
        EXPECT_EQ(input.failed_ply, c.expected.failed_ply);
        EXPECT_EQ(input.failure_mode, FailureMode::shear) << "the quadratic criteria leave the mode alone";
    }
}

TEST(FailureTsaiHill, EdgeCases) {
    const std::vector<CriterionCase> cases = {
        // No residual stress: the factor is 1 / sqrt(a).
        {"uniaxial fiber tension", {{1, 1, 10.0f, 0, 0}}, {100.0f, 1}},
        {"fiber compression takes X-", {{1, 2, -10.0f, 0, 0}}, {80.0f, 1}},
        {"transverse compression takes Y-", {{2, 1, 0, -2.0f, 0}}, {100.0f, 2}},
        {"pure shear", {{3, 2, 0, 0, -1.0f}}, {70.0f, 3}},
        // s11 = s22 = 10: a = 1/X^2 - 1/X^2 + 100/Y^2 + ... -> only the Y term.
        {"equal biaxial stresses", {{1, 1, 10.0f, 10.0f, 0}}, {5.0f, 1}},
        // sigma1 = -400 with X = X+ = 1000 (s11 = 0 selects the tensile
        // strength): R^2 + R - 2100 = 0.
        {"zero s11 selects X+ despite compressive residual", {{1, 1, 0, 1.0f, 0, -400.0f}},
         {static_cast<float>((-1.0 + std::sqrt(8401.0)) / 2.0), 1}},
        {"residual shear halfway: factor to the surface", {{1, 1, 0, 0, 1.0f, 0, 0, 35.0f}}, {35.0f, 1}},
        // c > 0: outside the surface before loading, even though the load
        // would bring the face back inside.
        // sigma2 = 210 - R: the roots 10 and 410 are both positive.
        {"residual outside the surface", {{1, 1, 0, -1.0f, 0, 0, 210.0f}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY}},
        {"residual failure on an unstressed face", {{1, 1, 0, 0, 0, 0, 0, 71.0f}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY}},
        {"early return keeps the minimum so far",
         {{1, 1, 10.0f, 0, 0}, {2, 2, 0, 0, 0, 0, 51.0f}, {3, 1, 100.0f, 0, 0}}, {100.0f, RESIDUAL_FAILURE_PLY}},
        // A face with a tiny stress has a factor far above one million; it is
        // an ordinary candidate and does not stop the search.
        {"a huge factor is an ordinary candidate", {{1, 1, 1.0e-5f, 0, 0}, {2, 1, 10.0f, 0, 0}}, {100.0f, 2}},
        {"a huge factor alone is the result", {{2, 2, 0, 1.0e-6f, 0}}, {5.0e7f, 2}},
        {"the lower ply wins a tie", {{1, 2, 3.0f, 0.5f, 0.7f}, {2, 1, 3.0f, 0.5f, 0.7f}}, {static_cast<float>(1.0 / std::sqrt(9.0e-6 - 1.5e-6 + 1.0e-4 + 1.0e-4)), 1}},
        {"no mechanical stress keeps the previous ply", {}, {NO_FAILURE_FACTOR, PREVIOUS_PLY}},
    };
    check_quadratic_cases(cases, [](CriterionInput& input) { input.tsai_hill(); });
}

TEST(FailureTsaiHill, NoRealRootWhenTransverseStrengthExceedsTwiceTheLongitudinal) {
    // X 10, Y 100: a = 1/100 - 2/100 + 4/10000 < 0 for s11 = 1, s22 = 2, and
    // with c = -1 the discriminant is negative.
    const FailureStrengths weak_fibers{10.0f, 10.0f, 100.0f, 100.0f, 1000.0f};
    check_quadratic_cases({{"negative discriminant", {{1, 1, 1.0f, 2.0f, 0}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY}}},
                          [](CriterionInput& input) { input.tsai_hill(); }, weak_fibers);
}

TEST(FailureTsaiHill, StrengthsInPascalDoNotOverflow) {
    // Strengths of order 1e9 make X^2 Y^2 S^2 about 1e50.
    const FailureStrengths pascal{1.5e9f, 1.5e9f, 4.0e7f, 2.46e8f, 6.8e7f};
    check_quadratic_cases({{"transverse tension", {{1, 1, 0, 2.0e5f, 0}}, {200.0f, 1}},
                           {"fiber tension", {{1, 1, 3.0e6f, 0, 0}}, {500.0f, 1}}},
                          [](CriterionInput& input) { input.tsai_hill(); }, pascal);
}

TEST(FailureTsaiWu, EdgeCases) {
    const std::vector<CriterionCase> cases = {
        // Uniaxial stress reaches exactly the strength on its own side.
        {"fiber tension", {{1, 1, 10.0f, 0, 0}}, {100.0f, 1}},
        {"fiber compression", {{1, 2, -10.0f, 0, 0}}, {80.0f, 1}},
        {"transverse tension", {{2, 1, 0, 1.0f, 0}}, {50.0f, 2}},
        {"transverse compression", {{2, 2, 0, -1.0f, 0}}, {200.0f, 2}},
        {"shear", {{3, 1, 0, 0, -1.0f}}, {70.0f, 3}},
        // F12 = -1/2 sqrt(F11 F22): a = 1.131966e-4, b = 0.0125, worked out by hand.
        {"biaxial with the interaction term", {{1, 1, 10.0f, 1.0f, 0}}, {53.794296f, 1}},
        {"residual inside the surface", {{1, 1, 10.0f, 0, 0, 500.0f}}, {50.0f, 1}},
        {"residual compression, load in tension", {{1, 1, 10.0f, 0, 0, -400.0f}}, {140.0f, 1}},
        // Both roots negative (-10 and -260): the residual state is already
        // past Y+, reported as residual failure, never as a negative factor.
        {"residual outside with two negative roots", {{1, 1, 0, 1.0f, 0, 0, 60.0f}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY}},
        {"residual outside with two positive roots", {{1, 1, 0, -1.0f, 0, 0, 60.0f}}, {NO_FAILURE_FACTOR, RESIDUAL_FAILURE_PLY}},
        {"early return keeps the minimum so far",
         {{1, 1, 0, 2.0f, 0}, {1, 2, 0, 0, 0, -900.0f}, {3, 1, 100.0f, 0, 0}}, {25.0f, RESIDUAL_FAILURE_PLY}},
        {"a huge factor is an ordinary candidate", {{1, 1, 0, 0, 1.0e-5f}, {2, 1, 10.0f, 0, 0}}, {100.0f, 2}},
        {"the lower ply wins a tie", {{1, 2, 0, 0.5f, 0}, {2, 1, 0, 0.5f, 0}}, {100.0f, 1}},
        {"no mechanical stress keeps the previous ply", {}, {NO_FAILURE_FACTOR, PREVIOUS_PLY}},
    };
    check_quadratic_cases(cases, [](CriterionInput& input) { input.tsai_wu(); });
}

TEST(FailureTsaiWu, EqualStrengthsGiveTheInverseRootOfA) {
    // F1 = F2 = 0 and F12 = -F11 / 2: equal biaxial stress gives a = F11.
    const FailureStrengths equal{100.0f, 100.0f, 100.0f, 100.0f, 50.0f};
    check_quadratic_cases({{"equal biaxial", {{1, 1, 1.0f, 1.0f, 0}}, {100.0f, 1}},
                           {"shear", {{1, 1, 0, 0, 2.0f}}, {25.0f, 1}}},
                          [](CriterionInput& input) { input.tsai_wu(); }, equal);
}

}  // namespace
}  // namespace velmora

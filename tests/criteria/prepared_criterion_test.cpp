// A criterion prepared once for many stress fields on the same residual
// stresses gives the same results in every lane width as one face at a time,
// to the bit, for every field: the run's outcome, factor, failed ply and face
// and maximum stress mode, and every face's own result. Fields are drawn so
// that every way a face is settled occurs many times: unloaded faces,
// residual failures (before any load, or with no real root), the usual root,
// faces whose quadratic needs both roots, equal factors on several faces, and
// factors beyond single precision.

#include "criteria/prepared_criterion.hpp"

#include "support/criteria.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace velmora {
namespace {

using model::CriterionResult;
using model::FailureCriterion;
using Outcome = CriterionResult::Outcome;

// Three materials: carbon/epoxy in MPa, a laminate whose fibers are weaker
// than its matrix (its Tsai-Hill quadratic can lose its real roots), and
// carbon/epoxy in Pa, whose strength products exceed single precision.
struct Materials {
    model::MaterialTable elastic{};
    model::StrengthTable strengths{};
    model::ParameterTable parameters{};

    Materials() {
        elastic[1] = {181000.0f, 10300.0f, 0.28f, 7170.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f};
        elastic[2] = {1000.0f, 1000.0f, 0.3f, 500.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125f};
        elastic[3] = {181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.0f, 0.0f, 0.0f, 0.0f, 0.125e-3f};
        strengths[1] = {1500.0f, 1200.0f, 40.0f, 246.0f, 68.0f};
        strengths[2] = {10.0f, 10.0f, 100.0f, 100.0f, 1000.0f};
        strengths[3] = {1.5e9f, 1.5e9f, 4.0e7f, 2.46e8f, 6.8e7f};
    }
    model::MaterialTables tables() const { return {elastic, strengths, parameters}; }
};

// One stress component: mostly of the size of the strengths, sometimes zero,
// tiny or huge, sometimes repeating the previous value so that factors tie.
class StressDraw {
public:
    explicit StressDraw(std::uint32_t seed) : random_(seed) {}

    float operator()(float scale) {
        const int kind = pick_(random_);
        float value = 0.0f;
        if (kind < 25)
            value = 0.0f;
        else if (kind < 30)
            value = last_;
        else if (kind < 33)
            value = 1.0e-30f * scale;
        else if (kind < 36)
            value = 1.0e20f * scale;
        else
            value = size_(random_) * scale;
        if (sign_(random_) == 0) value = -value;
        last_ = value;
        return value;
    }

private:
    std::mt19937 random_;
    std::uniform_int_distribution<int> pick_{0, 99};
    std::uniform_int_distribution<int> sign_{0, 1};
    std::uniform_real_distribution<float> size_{0.0f, 1.3f};
    float last_ = 1.0f;
};

struct Field {
    model::Layup layup{};
    model::FaceStresses mechanical{};
    model::FaceStresses residual{};
};

// A field of `ply_count` plies; an unloaded one has no mechanical stress.
Field draw_field(int ply_count, StressDraw& draw, std::mt19937& random, bool unloaded = false) {
    Field field;
    field.layup.ply_count = ply_count;
    std::uniform_int_distribution<int> material(1, 3);
    for (int ply = 1; ply <= ply_count; ++ply) {
        const int m = material(random);
        field.layup.plies[ply].material = m;
        const float scale = m == 3 ? 1.0e8f : 100.0f;
        for (int face = 1; face <= 2; ++face) {
            for (int i = 1; i <= 3; ++i) {
                field.mechanical[ply][face][i] = unloaded ? 0.0f : draw(scale);
                // Residual stresses mostly inside the strengths.
                field.residual[ply][face][i] = draw(scale) * 0.4f;
            }
        }
    }
    return field;
}

std::string describe(const CriterionResult& r) {
    return "outcome " + std::to_string(static_cast<int>(r.outcome)) + " factor " + std::to_string(r.factor) +
           " (bits " + std::to_string(std::bit_cast<std::uint32_t>(r.factor)) + ") ply " + std::to_string(r.ply) +
           " face " + std::to_string(r.face) + " mode " + std::to_string(r.mode.number);
}

bool same(const CriterionResult& a, const CriterionResult& b) {
    return a.outcome == b.outcome && std::bit_cast<std::uint32_t>(a.factor) == std::bit_cast<std::uint32_t>(b.factor) &&
           a.ply == b.ply && a.face == b.face && a.mode == b.mode;
}

bool same_faces(const criteria::FaceResultLanes& a, const criteria::FaceResultLanes& b, int ply_count) {
    for (int ply = 1; ply <= ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            const model::FaceResult x = a.at(ply, face);
            const model::FaceResult y = b.at(ply, face);
            if (x.kind != y.kind || x.mode != y.mode ||
                std::bit_cast<std::uint32_t>(x.factor) != std::bit_cast<std::uint32_t>(y.factor))
                return false;
        }
    }
    return true;
}

class EveryLaneWidthAgrees : public ::testing::TestWithParam<FailureCriterion> {};

TEST_P(EveryLaneWidthAgrees, WithOneFaceAtATimeOnEveryField) {
    const FailureCriterion criterion = GetParam();
    const Materials materials;
    std::mt19937 random(1234 + static_cast<unsigned>(criterion.number));
    StressDraw draw(99 + static_cast<unsigned>(criterion.number));
    int outcomes[3] = {};
    int mismatches = 0;
    for (const int ply_count : {1, 3, 8, 9, 24, 60}) {
        for (int trial = 0; trial < 300; ++trial) {
            const Field field = draw_field(ply_count, draw, random, trial % 10 == 0);
            // Several stress fields on the same residual stresses, as in an
            // envelope: the first one drawn above and three more.
            const criteria::PreparedCriterion prepared(criterion, field.layup, materials.tables(), field.residual);
            for (int more = 0; more < 4; ++more) {
                const Field other = more == 0 ? field : draw_field(ply_count, draw, random);
                const mechanics::FaceStresses12 stresses = mechanics::side_by_side(other.mechanical, ply_count);
                criteria::FaceResultLanes one_faces;
                const CriterionResult one = prepared.judge(stresses, one_faces, mechanics::LaneWidth::one);
                ++outcomes[static_cast<int>(one.outcome)];
                for (const mechanics::LaneWidth width : {mechanics::LaneWidth::eight, mechanics::LaneWidth::wide}) {
                    criteria::FaceResultLanes faces;
                    const CriterionResult got = prepared.judge(stresses, faces, width);
                    if ((!same(one, got) || !same_faces(one_faces, faces, ply_count)) && ++mismatches <= 10)
                        ADD_FAILURE() << ply_count << " plies, trial " << trial << "." << more << ", "
                                      << mechanics::block_lanes(width) << " lanes: one at a time "
                                      << describe(one) << ", in lanes " << describe(got);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Every outcome occurred often enough to count (no failure: mostly the
    // unloaded fields).
    EXPECT_GT(outcomes[static_cast<int>(Outcome::ply_fails)], 500);
    EXPECT_GT(outcomes[static_cast<int>(Outcome::residual_failure)], 100);
    EXPECT_GT(outcomes[static_cast<int>(Outcome::no_failure)], 10);
}

INSTANTIATE_TEST_SUITE_P(Criteria, EveryLaneWidthAgrees, ::testing::ValuesIn(testing::every_criterion()),
                         [](const ::testing::TestParamInfo<FailureCriterion>& param) {
                             std::string name = testing::criterion_name(param.param);
                             for (char& c : name)
                                 if (c == '_') c = 'X';
                             return name;
                         });

// Faces whose quadratics need both roots (a <= 0 or c = 0) take the full
// pass. Tsai-Hill on fibers weaker than the matrix (X 10, Y 100, S 1000)
// builds each kind exactly; the factor must be the smaller admissible root,
// whichever of the two it is, in every lane width, beside usual faces.
TEST(PreparedCriterion, FacesNeedingBothRootsTakeTheSmallerAdmissibleRoot) {
    const Materials materials;
    struct Case {
        const char* name;
        model::Triple mechanical;
        model::Triple residual;
        Outcome outcome;
        float factor;  // bit for bit: a zero is +0
    };
    const Case cases[] = {
        // c = 0 (a residual SIG11 of exactly X), b < 0: the roots are 0 (the
        // second) and 20 (the first).
        {"on the surface, loading outwards", {{-1.0f, 0.0f, 0.0f}}, {{10.0f, 0.0f, 0.0f}}, Outcome::ply_fails, 0.0f},
        // c = 0, b > 0: the roots are 0 (the first) and -20 (the second).
        {"on the surface, loading inwards", {{1.0f, 0.0f, 0.0f}}, {{10.0f, 0.0f, 0.0f}}, Outcome::ply_fails, 0.0f},
        // a < 0 with c < 0: no real root without residual stress.
        {"a < 0, no real root", {{1.0f, 2.0f, 0.0f}}, {{0.0f, 0.0f, 0.0f}}, Outcome::residual_failure,
         model::NO_FAILURE_FACTOR},
    };
    for (const mechanics::LaneWidth width : mechanics::LANE_WIDTHS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(mechanics::block_lanes(width)) + " lane(s)");
            // The face is ply 1's upper face; ply 12's lower face, in
            // another lane, is a usual one with the factor X / 1 = 10.
            Field field;
            field.layup.ply_count = 20;
            for (int ply = 1; ply <= 20; ++ply) field.layup.plies[ply].material = 2;
            field.mechanical[1][2] = c.mechanical;
            field.residual[1][2] = c.residual;
            field.mechanical[12][1] = model::Triple{{1.0f, 0.0f, 0.0f}};
            const criteria::PreparedCriterion prepared(FailureCriterion::tsai_hill, field.layup, materials.tables(),
                                                       field.residual);
            criteria::FaceResultLanes faces;
            const CriterionResult got = prepared.judge(mechanics::side_by_side(field.mechanical, 20), faces, width);
            EXPECT_EQ(got.outcome, c.outcome);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.factor), std::bit_cast<std::uint32_t>(c.factor));
            EXPECT_EQ(got.ply, 1);
            EXPECT_EQ(got.face, 2);
            EXPECT_EQ(faces.at(12, 1).kind, model::FaceKind::fails);
            EXPECT_FLOAT_EQ(faces.at(12, 1).factor, 10.0f);
        }
    }
}

}  // namespace
}  // namespace velmora

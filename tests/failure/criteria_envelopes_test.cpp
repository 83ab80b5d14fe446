// The envelopes of several criteria for one case: the chosen one first and
// unchanged, the others as their own runs would find them, and a criterion
// without an envelope a value like any other.

#include "failure/criteria_envelopes.hpp"
#include "failure/failure_envelope.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"
#include "support/criteria.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

using model::AnalysisCase;
using model::CriterionEnvelope;
using model::EnvelopeResult;
using model::FailureCriterion;
using testing::carbon_epoxy;
using testing::make_case;

void expect_same_points(const EnvelopeResult& a, const EnvelopeResult& b) {
    for (int k = 1; k <= model::ENVELOPE_POINTS; ++k) {
        const model::EnvelopePoint& p = a.points[k];
        const model::EnvelopePoint& q = b.points[k];
        ASSERT_TRUE(p.first_value == q.first_value && p.second_value == q.second_value &&
                    p.failed_ply == q.failed_ply && p.residual_failure == q.residual_failure &&
                    p.failure_mode == q.failure_mode)
            << "point " << k;
    }
}

TEST(CriteriaEnvelopes, ChosenFirstThenTheOthersAsTheirOwnRunsFindThem) {
    for (const FailureCriterion chosen : testing::every_criterion()) {
        SCOPED_TRACE(testing::criterion_name(chosen));
        AnalysisCase analysis = make_case({0, 45, -45, 90, 90, -45, 45, 0});
        testing::set_environment(analysis, 177.0f, 21.0f, 0.5f);
        analysis.mode = model::AnalysisMode::failure_envelope;
        analysis.criterion = chosen;
        analysis.envelope = {1, 6};
        const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
        const EnvelopeResult chosen_envelope = failure::failure_envelope(analysis, stiffness);

        const auto envelopes =
            failure::envelopes_of_criteria(analysis, stiffness, chosen_envelope, testing::every_criterion());
        ASSERT_EQ(envelopes[0].criterion, chosen);
        std::vector<FailureCriterion> others;
        for (const FailureCriterion c : testing::every_criterion())
            if (c != chosen) others.push_back(c);
        ASSERT_EQ(envelopes.size(), others.size() + 1);
        for (std::size_t i = 0; i < others.size(); ++i) EXPECT_EQ(envelopes[i + 1].criterion, others[i]);
        for (const CriterionEnvelope& envelope : envelopes) {
            ASSERT_EQ(envelope.envelope.status, EnvelopeResult::Status::found);
            expect_same_points(envelope.envelope, failure::failure_envelope(analysis, envelope.criterion, stiffness));
        }
    }
}

TEST(CriteriaEnvelopes, AnotherCriterionWithoutAnEnvelopeIsAValue) {
    struct Case {
        const char* name;
        AnalysisCase analysis;
        FailureCriterion without;
        EnvelopeResult::Status status;
    };
    std::vector<Case> cases;
    {
        // One 60-degree ply of weak fibers: Tsai-Hill finds no real root on
        // the +Nxx half-axis (a residual failure there); maximum stress and
        // Tsai-Wu fail it under load.
        model::Material material = carbon_epoxy();
        material.thickness = 1.0f;
        AnalysisCase analysis = make_case({60.0f}, material, {10.0f, 10.0f, 100.0f, 100.0f, 1000.0f});
        analysis.envelope = {1, 2};
        cases.push_back({"Tsai-Hill fails on a half-axis before any load", analysis, FailureCriterion::tsai_hill,
                         EnvelopeResult::Status::residual_failure});
    }
    {
        // Compressive and shear strengths of 1e30 on a cross-ply: maximum
        // stress and Tsai-Hill find (huge) factors in every direction; the
        // Tsai-Wu coefficients F11 and F66 underflow single precision.
        AnalysisCase analysis =
            make_case({0, 90, 90, 0}, carbon_epoxy(), {1500.0e6f, 1.0e30f, 40.0e6f, 1.0e30f, 1.0e30f});
        analysis.envelope = {1, 2};
        cases.push_back({"Tsai-Wu cannot be analysed", analysis, FailureCriterion::tsai_wu,
                         EnvelopeResult::Status::unanalysable});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.analysis.mode = model::AnalysisMode::failure_envelope;
        c.analysis.criterion = FailureCriterion::maximum_stress;
        const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(c.analysis);
        const EnvelopeResult chosen = failure::failure_envelope(c.analysis, stiffness);
        ASSERT_EQ(chosen.status, EnvelopeResult::Status::found);
        const auto envelopes =
            failure::envelopes_of_criteria(c.analysis, stiffness, chosen, model::DIALOGUE_CRITERIA);
        for (const CriterionEnvelope& envelope : envelopes) {
            const bool marked = envelope.criterion == c.without;
            EXPECT_EQ(envelope.envelope.status, marked ? c.status : EnvelopeResult::Status::found)
                << testing::criterion_name(envelope.criterion);
            // Only an envelope that cannot be analysed says why.
            EXPECT_EQ(envelope.envelope.unanalysable_cause.empty(),
                      envelope.envelope.status != EnvelopeResult::Status::unanalysable);
        }
    }
}

}  // namespace
}  // namespace velmora

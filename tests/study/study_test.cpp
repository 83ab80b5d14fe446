/*
 * Checks the study layer on a small carbon plate built in code. Validation tests each spoil one
 * field of a fresh copy of the study and compare only the first problem found, with its key and
 * message. They also check that the number of results a run asks for is bounded. The analysis
 * tests use a recording sink to check that load cases reach it in pieces, that pieces add up to
 * each case analysed alone, and that a laminate no criterion can judge stops the study before the
 * sink gets any of it.
 */
#include "study/study_analysis.hpp"
#include "study/validation.hpp"

#include "parallel/work_pool.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace velmora;

// Carbon/epoxy, SI units.
model::NamedMaterial carbon() {
    model::NamedMaterial named;
    named.name = "carbon";
    // The material's values are given in the order of its fields; the validation cases below spoil
    // single fields by name, such as e11, nu12, beta22, alpha22 and thickness.
    named.material = {181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.0f, 0.006f, 0.125e-3f};
    named.strengths = {1500e6f, 1500e6f, 40e6f, 246e6f, 68e6f};
    return named;
}

// A [0/45/-45/90]s plate of carbon under tension and shear, built in code.
model::Study plate_study() {
    model::Study study;
    study.materials.push_back(carbon());
    model::StudyLaminate plate;
    plate.name = "plate";
    // Eight plies, listed symmetric. Problem keys count plies from 1, so the first ply is
    // "plies[1]" and index 2 is "plies[3]".
    for (const float angle : {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f})
        plate.plies.push_back({0, angle});
    study.laminates.push_back(plate);
    study.environment.stress_free_temperature = 177.0f;
    study.environment.service_temperature = 21.0f;
    // Set by hand to agree with the two temperatures: 21 − 177 = −156.
    study.environment.delta_temperature = -156.0f;
    model::LoadCase tension;
    tension.name = "tension";
    tension.loads[1] = 400e3f;
    tension.loads[3] = 20e3f;
    // The single load case is index 0, named "load_cases[1]" in problem keys, because keys count
    // from 1 as for plies.
    study.load_cases.push_back(tension);
    return study;
}

// A sound study gives an empty list, compared as a whole so any stray problem fails the test.
TEST(Validate, ASoundStudyHasNoProblem) { EXPECT_EQ(study::validate(plate_study()), std::vector<study::Problem>{}); }

// Each fault of a study built in code is found and named by its key, as a
// case file would write it.
TEST(Validate, NamesEachFaultByItsKey) {
    // Captured by the temperature and load cases, which need a value that is not finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(model::Study&)> spoil;
        // The key and message expected as the first problem, written in the terms a case file
        // uses.
        study::Problem expected;
    } cases[] = {
        {"a modulus", [](model::Study& s) { s.materials[0].material.e11 = -1.0f; },
         {"materials.carbon.E1", "must be positive and finite"}},
        {"Poisson's ratio", [](model::Study& s) { s.materials[0].material.nu12 = 20.0f; },
         {"materials.carbon.nu12",
          "its square must be below E1/E2 (the stiffness is otherwise not positive definite)"}},
        {"a strength", [](model::Study& s) { s.materials[0].strengths.sig12 = 0.0f; },
         {"materials.carbon.S", "must be positive and finite"}},
        {"an expansion", [](model::Study& s) { s.materials[0].material.beta22 = std::numeric_limits<float>::infinity(); },
         {"materials.carbon.beta2", "must be finite"}},
        // A value not given is a fault only where the analysis needs it.
        {"an expansion not given under a change of temperature",
         [](model::Study& s) { s.materials[0].material.alpha22 = model::NOT_GIVEN; },
         {"laminates.plate.plies[1]", "material \"carbon\" gives no alpha2, which the change of temperature in "
                                      "[environment] needs"}},
        {"a ply thickness not given", [](model::Study& s) { s.materials[0].material.thickness = model::NOT_GIVEN; },
         {"laminates.plate.plies[1]", "material \"carbon\" gives no ply_thickness, which every ply needs; give it "
                                      "there, or as the laminate's `ply_thickness`"}},
        {"a laminate's ply thickness", [](model::Study& s) { s.laminates[0].ply_thickness = -1.0f; },
         {"laminates.plate.ply_thickness", "must be positive and finite"}},
        {"a parameter no criterion takes", [](model::Study& s) { s.materials[0].parameters.set("p99", 1.0f); },
         {"materials.carbon.p99", "no criterion takes this parameter"}},
        {"a ply's material", [](model::Study& s) { s.laminates[0].plies[2].material = 1; },
         {"laminates.plate.plies[3]", "names material 1, and the study has 1"}},
        {"a ply's angle", [](model::Study& s) { s.laminates[0].plies[0].angle_degrees = 400.0f; },
         {"laminates.plate.plies[1]", "an angle lies between -360 and 360 degrees"}},
        {"no plies", [](model::Study& s) { s.laminates[0].plies.clear(); },
         {"laminates.plate.plies", "the laminate has no plies"}},
        {"a temperature", [nan](model::Study& s) { s.environment.service_temperature = nan; },
         {"environment.service_temperature", "must be finite"}},
        {"the criteria's order", [](model::Study& s) { std::swap(s.criteria[0], s.criteria[1]); },
         {"analysis.criteria[2]", "the criteria are listed in the order of the table, each once"}},
        {"the degradation", [](model::Study& s) { s.progressive.degradation = 1.0f; },
         {"analysis.degradation", "must be at least 1e-12 and less than 1 (a small factor such as 1e-6)"}},
        {"an envelope's plane", [](model::Study& s) { s.first_ply_envelope = model::FirstPlyEnvelopeRequest{{2, 2}}; },
         {"envelope.resultants", "must name two different resultants"}},
        {"envelope directions", [](model::Study& s) { s.last_ply_envelope = model::LastPlyEnvelopeRequest{{1, 2}, {}, 4}; },
         {"last_ply_envelope.directions",
          "must be a whole number from 5 to 3601 (a direction every tenth of a degree)"}},
        {"a load", [nan](model::Study& s) { s.load_cases[0].loads[5] = nan; },
         {"load_cases[1].Myy", "must be finite"}},
        {"an ultimate factor", [](model::Study& s) { s.load_cases[0].ultimate_factor = 0.0f; },
         {"load_cases[1].ultimate_factor", "must be a number from 0.001 to 1000"}},
        {"a load case's name", [](model::Study& s) { s.load_cases.push_back(s.load_cases[0]); },
         {"load_cases[2].name",
          "load case \"tension\" is named twice (first as load_cases[1]); every load case needs a name of its own"}},
        {"no load case", [](model::Study& s) { s.load_cases.clear(); }, {"load_cases", "the study gives no load case"}},
        // The criteria's own checks: Tsai-Wu's coefficients must fit single precision.
        {"Tsai-Wu's strengths", [](model::Study& s) { s.materials[0].strengths = {3e22f, 3e22f, 3e22f, 3e22f, 3e22f}; },
         {"laminates.plate", "the strengths of material \"carbon\" are outside the range the Tsai-Wu coefficients "
                             "can hold (F11 underflows single precision)"}},
    };
    // Each case spoils a fresh plate_study, so faults never combine. Only the front problem is
    // compared, so one spoiled field may also raise later problems without failing the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Study study = plate_study();
        c.spoil(study);
        const std::vector<study::Problem> problems = study::validate(study);
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front(), c.expected);
    }
}

// A run computes at most 3000000 results: laminates x load cases x criteria.
TEST(Validate, BoundsTheResultsOfTheRun) {
    model::Study study = plate_study();
    // Ten laminates by 100000 load cases by the study's three criteria gives exactly 3000000
    // results, the largest a run may ask for, so no problem is expected.
    study.laminates.resize(10, study.laminates[0]);
    study.load_cases.resize(100'000, study.load_cases[0]);
    EXPECT_EQ(study::size_problems(study), std::vector<study::Problem>{});
    // One more load case gives 10 × 100001 × 3 = 3000030, the first count past the bound, and
    // exactly one problem describes it.
    study.load_cases.push_back(study.load_cases[0]);
    const std::vector<study::Problem> size = study::size_problems(study);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(study::describe(size[0]),
              "the study asks for 3000030 results (laminates x load cases x criteria); a run computes at most 3000000: "
              "split the laminates or the load cases over several runs");
}

// Collects what a sink is given.
struct Recorder final : study::ResultSink {
    // The index of the first load case of each piece the sink is given, in the order the pieces
    // arrive.
    std::vector<std::size_t> firsts;
    // The pieces joined end to end with append_outcomes, to be compared with the outcomes of one
    // whole analysis.
    model::LoadCaseOutcomes all;
    std::size_t ended = 0;
    // The first argument is not used; only the piece and the index of its first load case are
    // recorded.
    void add(std::size_t, const model::LoadCaseOutcomes& piece, std::size_t first_case) override {
        firsts.push_back(first_case);
        study::append_outcomes(all, piece);
    }
    // Counts end_laminate calls, so a test can tell which laminates were finished before a
    // failure.
    void end_laminate(std::size_t, const model::LaminateStudyResult&) override { ++ended; }
};

// Past one piece of load cases, the sequences of the second piece keep their
// own events: the collected outcomes of a load case are those of the same
// load case analysed alone, and the governing result is the lowest margin.
TEST(AnalyseLaminate, PiecesAddUpToTheLoadCasesAnalysedAlone) {
    model::Study study = plate_study();
    const model::LoadCase base = study.load_cases[0];
    study.load_cases.clear();
    // Three cases more than one piece, so the second piece holds three load cases.
    const std::size_t count = study::LOAD_CASE_PIECE + 3;
    for (std::size_t i = 0; i < count; ++i) {
        model::LoadCase c = base;
        c.name = "case " + std::to_string(i);
        // The second load varies with i mod 7. For example, i = 3 scales it by 1 + 3/8 = 1.375,
        // giving 550e3, so neighbouring cases differ.
        c.loads[1] = base.loads[1] * (1.0f + static_cast<float>(i % 7) / 8.0f);
        // One progressive case in each piece, index 1 in the first and count − 2 in the second, so
        // event sequences in both pieces are checked.
        c.progressive = i == 1 || i == count - 2;
        study.load_cases.push_back(c);
    }
    // Two workers, so the results collected from the pieces do not depend on a single thread's
    // order.
    parallel::WorkPool pool(2);
    Recorder recorder;
    const model::LaminateStudyResult result = study::analyse_laminate(study, 0, pool, recorder);
    // Two pieces, starting at load cases 0 and LOAD_CASE_PIECE.
    EXPECT_EQ(recorder.firsts, (std::vector<std::size_t>{0, study::LOAD_CASE_PIECE}));
    EXPECT_EQ(recorder.ended, 1u);
    const std::size_t criteria = study.criteria.size();
    // One result for each load case and criterion.
    ASSERT_EQ(recorder.all.results.size(), count * criteria);
    EXPECT_EQ(result.result_count, count * criteria);
    // The pictured cases are exactly the two progressive ones, in load-case order.
    EXPECT_EQ(result.pictured_cases, (std::vector<std::size_t>{1, count - 2}));

    // The overload without a sink keeps all outcomes together. Its event and failure counts must
    // equal those collected piece by piece.
    const study::LaminateOutcomes held = study::analyse_laminate(study, 0, pool);
    EXPECT_EQ(held.outcomes.events.size(), recorder.all.events.size());
    EXPECT_EQ(held.outcomes.failures.size(), recorder.all.failures.size());

    // Each progressive case is analysed again as a study of its own, so its outcomes can be
    // compared with those it has inside the full run.
    for (const std::size_t k : {std::size_t{1}, count - 2}) {
        model::Study alone = study;
        alone.load_cases = {study.load_cases[k]};
        const study::LaminateOutcomes single = study::analyse_laminate(alone, 0, pool);
        for (std::size_t c = 0; c < criteria; ++c) {
            SCOPED_TRACE("load case " + std::to_string(k) + ", criterion " + std::to_string(c));
            // Results are ordered by load case, then criterion. With three criteria, case k = 1
            // and criterion c = 2 sit at index 1 × 3 + 2 = 5.
            const model::KeptResult from_all = model::kept_result(held.outcomes, k * criteria + c, 0);
            // Alone, the load case is index 0, so its results are indexed by the criterion only.
            const model::KeptResult by_itself = model::kept_result(single.outcomes, c, 0);
            EXPECT_EQ(from_all.outcome.results[0].reserve_factor, by_itself.outcome.results[0].reserve_factor);
            ASSERT_EQ(from_all.outcome.events.size(), by_itself.outcome.events.size());
            // A progressive case must record events, so the event-by-event comparison below never
            // passes on two empty lists.
            ASSERT_FALSE(from_all.outcome.events.empty());
            for (std::size_t e = 0; e < from_all.outcome.events.size(); ++e)
                EXPECT_EQ(from_all.outcome.events[e].factor, by_itself.outcome.events[e].factor);
            ASSERT_EQ(from_all.outcome.failures.size(), by_itself.outcome.failures.size());
            for (std::size_t f = 0; f < from_all.outcome.failures.size(); ++f)
                EXPECT_EQ(from_all.outcome.failures[f].ply, by_itself.outcome.failures[f].ply);
        }
    }
    // The governing result of the laminate must be the one that governing_result picks from all
    // the results held together.
    const std::optional<std::size_t> lowest = model::governing_result(held.outcomes.results);
    ASSERT_TRUE(lowest && result.governing);
    EXPECT_EQ(result.governing->index, *lowest);
}

// A laminate that a criterion cannot judge ends the study naming the
// laminate, before the sink is given anything of it.
TEST(AnalyseStudy, NamesTheLaminateACriterionCannotJudge) {
    model::Study study = plate_study();
    model::StudyLaminate second = study.laminates[0];
    second.name = "heavy";
    model::NamedMaterial odd = carbon();
    odd.name = "odd";
    // Strengths of 1e-20 make 1/(Xt·Xc) = 1e40, past the float maximum of about 3.4e38, so
    // Tsai-Wu's F11 overflows.
    odd.strengths = {1e-20f, 1e-20f, 1e-20f, 1e-20f, 1e-20f};
    study.materials.push_back(odd);
    // Only the second laminate, "heavy", uses the odd material, through its fourth ply, so "plate"
    // is analysed first without fault.
    second.plies[3].material = 1;
    study.laminates.push_back(second);
    // A single worker keeps the laminates in order, so "plate" is finished before "heavy" fails.
    parallel::WorkPool pool(1);
    Recorder recorder;
    try {
        study::analyse_study(study, pool, recorder);
        FAIL() << "the study was analysed";
    } catch (const study::LaminateError& error) {
        // The error carries the laminate's name apart from the message, which names only the
        // material.
        EXPECT_EQ(error.laminate, "heavy");
        EXPECT_EQ(error.kind(), model::ErrorKind::unanalysable);
        EXPECT_EQ(std::string(error.what()), "the strengths of material \"odd\" are outside the range the Tsai-Wu "
                                             "coefficients can hold (F11 overflows single precision); the case "
                                             "cannot be analysed");
    }
    // "plate" was ended and its one piece given from load case 0, and "heavy" gave the sink
    // nothing.
    EXPECT_EQ(recorder.ended, 1u);
    EXPECT_EQ(recorder.firsts, std::vector<std::size_t>{0});
}

}  // namespace

// Progressive failure of laminates whose degraded stiffness is
// ill-conditioned, run as a user runs it: the events, factors and endings of
// results.json follow the ply-discount rule as a long-double lamination
// calculation (support/reference_lamination.hpp) works it out.

#include "report/result_document.hpp"
#include "support/program_runner.hpp"
#include "support/reference_lamination.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
namespace reference = testing::reference;
using Json = report::ResultDocument;
using Real = long double;

// The carbon-epoxy of the case files below: each property as typed.
struct Property {
    const char* key;
    const char* text;
};
constexpr Property CARBON[] = {
    {"E1", "181e9"},       {"E2", "10.3e9"},     {"nu12", "0.28"},  {"G12", "7.17e9"},
    {"alpha1", "0.02e-6"}, {"alpha2", "22.5e-6"}, {"beta1", "0"},   {"beta2", "0.006"},
    {"ply_thickness", "0.125e-3"},
    {"Xt", "1500e6"},      {"Xc", "1500e6"},     {"Yt", "40e6"},    {"Yc", "246e6"},    {"S", "68e6"}};

// The same material for the reference, each property the single-precision
// value the program reads it as.
reference::LaminaOf<Real> carbon() {
    Real values[std::size(CARBON)];
    for (std::size_t i = 0; i < std::size(CARBON); ++i)
        values[i] = static_cast<Real>(std::strtof(CARBON[i].text, nullptr));
    const auto [e1, e2, nu12, g12, alpha1, alpha2, beta1, beta2, t, xt, xc, yt, yc, s] = values;
    return {e1, e2, nu12, g12, alpha1, alpha2, beta1, beta2, t, xt, xc, yt, yc, s};
}

struct Case {
    const char* what;
    const char* layup;
    std::vector<double> degrees;  // the layup's plies, bottom first
    float stress_free_temperature, service_temperature;
    float nxx, nyy, nxy;
    const char* degradation;
};

std::string case_file(const Case& c) {
    std::string text = "[materials.carbon]\n";
    for (const Property& property : CARBON) text += std::string(property.key) + " = " + property.text + "\n";
    return text + "\n[laminates.net]\nlayup = \"" + c.layup +
           "\"\nmaterial = \"carbon\"\n\n[environment]\nstress_free_temperature = " +
           std::to_string(c.stress_free_temperature) + "\nservice_temperature = " +
           std::to_string(c.service_temperature) + "\n\n[analysis]\ncriteria = [\"max-stress\", \"tsai-wu\"]\n" +
           "progressive = true\ndegradation = " + c.degradation + "\n\n[[load_cases]]\nname = \"load\"\nNxx = " +
           std::to_string(c.nxx) + "\nNyy = " + std::to_string(c.nyy) + "\nNxy = " + std::to_string(c.nxy) + "\n";
}

const char* ending_name(reference::Ending ending) {
    switch (ending) {
    case reference::Ending::every_ply_failed: return "every_ply_failed";
    case reference::Ending::compliance: return "compliance_limit";
    case reference::Ending::no_further_failure: return "no_further_failure";
    }
    return "";
}

// Once the plies' matrix is gone the fibers alone carry the load: the degraded
// stiffness is close to singular. Cooled by 232 degrees, every ply of the
// angle-ply laminate cracks at once; the fibers of all four then break at one
// factor, in two events of the same factor. The [±30]2s net under Nxx:Nyy =
// 3:1 (the netting ratio, tan^2 30) cracks and then breaks its fibers, all
// together, at the netting load (Nxx + Nyy) = Xt H; at the smallest d its
// cracked stiffness has a condition number near 4e12.
TEST(ProgressiveInDouble, DegradedLaminatesFailAsTheRuleWorkedExactlySays) {
    const std::vector<double> angle_ply{45, -45, 45, -45};
    const std::vector<double> net{30, -30, 30, -30, -30, 30, -30, 30};
    const Case cases[] = {
        {"[45/-45/45/-45] under Nxy, cooled by 232 degrees", "[45/-45/45/-45]", angle_ply, 177.0f, -55.0f, 0.0f, 0.0f,
         50e3f, "1e-6"},
        {"[±30]2s net at d = 1e-6", "[±30]2s", net, 0.0f, 0.0f, 3e3f, 1e3f, 0.0f, "1e-6"},
        {"[±30]2s net at d = 1e-7", "[±30]2s", net, 0.0f, 0.0f, 3e3f, 1e3f, 0.0f, "1e-7"},
        {"[±30]2s net at d = 1e-12, the smallest", "[±30]2s", net, 0.0f, 0.0f, 3e3f, 1e3f, 0.0f, "1e-12"},
    };
    const fs::path folder = testing::make_scratch_folder("progressive-double");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::write_file(folder / "net.toml", case_file(c));
        const std::string command = "cd '" + folder.string() + "' && '" VELMORA_EXECUTABLE
                                    "' analyse net.toml >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const Json results = Json::parse(testing::read_file(folder / "net.results.json"))["laminates"][0]["results"];

        reference::LaminateOf<Real> laminate{{carbon()}, {}};
        for (const double degrees : c.degrees) laminate.layers.push_back({0, degrees});
        const reference::Vec6Of<Real> load{c.nxx, c.nyy, c.nxy, 0, 0, 0};
        const Real delta_temperature =
            static_cast<Real>(c.service_temperature) - static_cast<Real>(c.stress_free_temperature);
        const Real d = static_cast<Real>(std::strtof(c.degradation, nullptr));
        const reference::Criterion criteria[] = {reference::Criterion::maximum_stress, reference::Criterion::tsai_wu};
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(results[i]["criterion"].get<std::string>());
            const reference::Sequence expected = reference::progressive_failure(
                laminate, delta_temperature, 0.0L, load, criteria[i], reference::Scheme::mode_aware, d);
            const Json& got = results[i]["progressive"];
            EXPECT_EQ(got["ending"].get<std::string>(), ending_name(expected.ending));
            ASSERT_EQ(got["events"].size(), expected.events.size());
            for (std::size_t e = 0; e < expected.events.size(); ++e) {
                const reference::PlyFailureEvent& event = expected.events[e];
                const Json& got_event = got["events"][e];
                EXPECT_NEAR(got_event["factor"].get<float>(), event.factor, 2e-6 * event.factor) << "event " << e + 1;
                std::set<std::pair<std::size_t, std::string>> plies, expected_plies;
                for (std::size_t p = 0; p < event.plies.size(); ++p)
                    expected_plies.insert({event.plies[p], event.fiber[p] ? "fiber" : "matrix"});
                for (const Json& ply : got_event["plies"])
                    plies.insert({ply["ply"].get<std::size_t>(), ply["mode"].get<std::string>()});
                EXPECT_EQ(plies, expected_plies) << "event " << e + 1;
            }
            EXPECT_NEAR(got["last_ply_factor"].get<float>(), expected.events.back().factor,
                        2e-6 * expected.events.back().factor);
        }
    }
}

}  // namespace
}  // namespace velmora

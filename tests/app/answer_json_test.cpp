// "Answer.json" from whole runs on the shipped example data: the chosen
// criterion's numbers are the very values behind the console summary and
// "Answer.txt", each criterion's face factors agree with its factor and its
// list of failing faces, and a residual failure is reported there too.

#include "app/run_sequence.hpp"
#include "model/version.hpp"
#include "report/result_document.hpp"
#include "support/program_runner.hpp"
#include "text/console.hpp"
#include "text/layout.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Json = report::ResultDocument;
using testing::make_scratch_folder;
using testing::read_file;

const fs::path EXAMPLES = VELMORA_EXAMPLES_DIR;

struct ExampleRun {
    int status = -1;
    std::string out;
    std::string err;
    fs::path folder;
};

// The README's session on the example files ([0/45/-45/90]s carbon/epoxy,
// cooled from 177 to 21 degrees with 0.5 % moisture, unit Nxx) with the
// criterion numbered `criterion` and the temperatures `temperatures`.
ExampleRun run_example(const std::string& name, int criterion, const std::string& temperatures = "177\n21\n") {
    ExampleRun run;
    run.folder = make_scratch_folder("answer-json-" + name);
    for (const char* file : {"PROPERTY", "FSTRS.DAT", "LAMINATE"}) fs::copy_file(EXAMPLES / file, run.folder / file);
    std::istringstream in("1\ny\ny\ny\ny\ny\ny\n1 0 0 0 0 0\ny\n" + temperatures + "0.5\ny\n" +
                          std::to_string(criterion) + "\n\n");
    std::ostringstream out, err;
    text::Console console{in, out, err};
    run.status = app::run_program(console, run.folder);
    run.out = out.str();
    run.err = err.str();
    return run;
}

Json read_json(const fs::path& path) { return Json::parse(read_file(path)); }

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Records rendered by the program's own layouts, with the file's line ends.
template <typename... Values>
std::string file_records(text::LayoutString<std::type_identity_t<Values>...> layout, const Values&... values) {
    std::string text = text::render_layout<Values...>(layout, values...);
    std::string records;
    for (const char c : text) records += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return records;
}

float real(const Json& value) { return value.get<float>(); }

constexpr const char* LOADS[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
constexpr const char* CRITERIA[] = {"maximum_stress", "tsai_hill", "tsai_wu"};

struct StressTable {
    const char* key;
    const char* components[3];
};
constexpr StressTable STRESS_TABLES[] = {{"stresses_xy", {"sigma_xx", "sigma_yy", "tau_xy"}},
                                         {"stresses_12", {"sigma11", "sigma22", "tau12"}}};

// The face factors of one criterion against its factor and failing faces:
// the smallest is the factor to the bit, and the failing faces are exactly
// those within the stated tolerance of it, in ply and face order.
void expect_consistent_faces(const Json& criterion) {
    const Json& faces = criterion["face_factors"];
    float smallest = INFINITY;
    for (const Json& face : faces)
        if (!face["factor"].is_null() && real(face["factor"]) < smallest) smallest = real(face["factor"]);
    ASSERT_EQ(criterion["outcome"], "ply_fails");
    EXPECT_EQ(bits(smallest), bits(real(criterion["load_factor"])));

    const double tolerance = real(criterion["failing_faces_tolerance"]);
    EXPECT_EQ(tolerance, static_cast<double>(1.0e-5f));
    std::vector<Json> within;
    for (const Json& face : faces)
        if (!face["factor"].is_null() &&
            static_cast<double>(real(face["factor"])) - static_cast<double>(smallest) <= tolerance * static_cast<double>(smallest))
            within.push_back(face);
    ASSERT_EQ(criterion["failing_faces"].size(), within.size());
    for (std::size_t i = 0; i < within.size(); ++i) EXPECT_EQ(criterion["failing_faces"][i], within[i]);
}

TEST(AppAnswerJson, ChosenCriterionGivesTheNumbersOfTheSummaryAndTheReport) {
    for (int chosen = 1; chosen <= 3; ++chosen) {
        const std::string key = CRITERIA[chosen - 1];
        SCOPED_TRACE(key);
        const ExampleRun run = run_example(key, chosen);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string report = read_file(run.folder / "Answer.txt");
        const Json json = read_json(run.folder / "Answer.json");

        EXPECT_EQ(json["version"], std::string(model::PROGRAM_VERSION));
        EXPECT_EQ(json["input"]["criterion"], key);
        const Json& criterion = json["criteria"][key];
        const float factor = real(criterion["load_factor"]);
        const int ply = criterion["first_failure"]["ply"].get<int>();
        // The summary prints exactly these values, rounded.
        EXPECT_NE(run.out.find(text::render_layout("(/,/,'  PLY NUMBER ',I2,' IS PREDICTED TO FAIL IF UNIT',/,"
                                                   "'  LOADS ARE INCREASED BY A FACTOR OF ',E11.3)",
                                                   ply, factor)),
                  std::string::npos)
            << run.out;
        const Json& loads = criterion["failure_loads"];
        const auto six_loads = [&](auto render) {
            return render(real(loads["Nxx"]), real(loads["Nyy"]), real(loads["Nxy"]), real(loads["Mxx"]),
                          real(loads["Myy"]), real(loads["Mxy"]));
        };
        EXPECT_NE(run.out.find(six_loads([](auto... v) { return text::render_layout("(6(E10.3,1X))", v...); })),
                  std::string::npos);
        EXPECT_NE(report.find(six_loads([](auto... v) { return file_records("(6(E10.3,1X))", v...); })),
                  std::string::npos);
        EXPECT_NE(report.find(file_records("(/,/,'   THE PLY PREDICTED TO FAIL FIRST IS PLY NUMBER ',I2)", ply)),
                  std::string::npos);

        // The state at failure is that of these loads, and its stress tables
        // are the report's.
        const Json& at_failure = json["at_failure"];
        EXPECT_EQ(at_failure["criterion"], key);
        EXPECT_EQ(bits(real(at_failure["load_factor"])), bits(factor));
        for (const char* load : LOADS) EXPECT_EQ(bits(real(at_failure["loads"][load])), bits(real(loads[load])));
        const Json& faces = at_failure["plies"];
        ASSERT_EQ(faces.size(), 16u);
        for (std::size_t f = 0; f < faces.size(); f += 2) {
            const Json& lower = faces[f];
            const Json& upper = faces[f + 1];
            for (const StressTable& table : STRESS_TABLES) {
                const char* axes = table.key;
                const char* const* names = table.components;
                const std::string group = file_records(
                    "('--------------------------------------------------------------',/,"
                    "5X,4(2X,E12.5),/,I3,/,5X,4(2X,E12.5))",
                    real(lower["z"]), real(lower[axes][names[0]]), real(lower[axes][names[1]]),
                     real(lower[axes][names[2]]), lower["ply"].get<int>(), real(upper["z"]),
                     real(upper[axes][names[0]]), real(upper[axes][names[1]]), real(upper[axes][names[2]]));
                EXPECT_NE(report.find(group), std::string::npos) << axes << " of ply " << lower["ply"];
            }
        }

        // Every criterion, chosen or not, the dialogue's three first; in the
        // symmetric example the two middle 90 degree plies fail together.
        std::vector<std::string> keys;
        for (const auto& [other, entry] : json["criteria"].items()) {
            SCOPED_TRACE(other);
            keys.push_back(other);
            expect_consistent_faces(entry);
            bool fails[9] = {};
            for (const Json& face : entry["failing_faces"]) fails[face["ply"].get<int>()] = true;
            EXPECT_TRUE(fails[4] && fails[5]);
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"maximum_stress", "tsai_hill", "tsai_wu", "maximum_strain",
                                                  "hoffman", "hashin", "puck"}));
    }
}

// The criteria beyond the dialogue's three judge its materials with their
// parameters' defaults, which Answer.json lists per material beside the
// criterion's factors: the allowable strains are the strengths over the
// moduli, St is 0.378 Yc, Puck's inclinations are those for carbon.
TEST(AppAnswerJson, OtherCriteriaListTheDefaultsOfTheirParameters) {
    const ExampleRun run = run_example("parameters", 3);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = read_json(run.folder / "Answer.json");
    const Json& property = json["input"]["materials"][0];
    const Json& strength = json["input"]["strengths"][0];
    const auto quotient = [&](const char* s, const char* e) {
        return static_cast<float>(static_cast<double>(real(strength[s])) / static_cast<double>(real(property[e])));
    };
    const Json& strain = json["criteria"]["maximum_strain"]["parameters"][0];
    EXPECT_EQ(strain["material"], 1);
    EXPECT_EQ(real(strain["eps1t"]), quotient("sigma11_tension", "E11"));
    EXPECT_EQ(real(strain["eps1c"]), quotient("sigma11_compression", "E11"));
    EXPECT_EQ(real(strain["eps2t"]), quotient("sigma22_tension", "E22"));
    EXPECT_EQ(real(strain["eps2c"]), quotient("sigma22_compression", "E22"));
    EXPECT_EQ(real(strain["gamma12"]), quotient("tau12", "G12"));
    EXPECT_EQ(real(json["criteria"]["hashin"]["parameters"][0]["St"]),
              static_cast<float>(0.378 * static_cast<double>(real(strength["sigma22_compression"]))));
    EXPECT_EQ(real(json["criteria"]["puck"]["parameters"][0]["p_perp_par_plus"]), 0.35f);
    EXPECT_EQ(real(json["criteria"]["puck"]["parameters"][0]["p_perp_par_minus"]), 0.30f);
    EXPECT_FALSE(json["criteria"]["tsai_wu"].contains("parameters"));
    EXPECT_FALSE(json["criteria"]["hoffman"].contains("parameters"));
    // Their modes are their own.
    EXPECT_EQ(json["criteria"]["puck"]["first_failure"]["mode"], "inter_fiber_a");
    EXPECT_EQ(json["criteria"]["hashin"]["first_failure"]["mode"], "matrix_tension");
}

// The example is quasi-isotropic: isotropic in its plane, whichever way its
// curvature is held, and the [ABD] rows are the report's.
TEST(AppAnswerJson, LaminateOfTheExampleIsIsotropicInItsPlane) {
    const ExampleRun run = run_example("laminate", 3);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json json = read_json(run.folder / "Answer.json");
    const Json& constants = json["laminate"]["engineering_constants"]["in_plane"];
    for (const char* version : {"curvature_free", "curvature_restrained"}) {
        SCOPED_TRACE(version);
        const double ex = real(constants[version]["Ex"]);
        const double ey = real(constants[version]["Ey"]);
        const double nu = real(constants[version]["nu_xy"]);
        EXPECT_NEAR(ey, ex, 1.0e-5 * ex);
        EXPECT_NEAR(real(constants[version]["Gxy"]), ex / (2.0 * (1.0 + nu)), 1.0e-5 * ex);
    }
    const Json& laminate = json["laminate"];
    const std::string report = read_file(run.folder / "Answer.txt");
    for (int i = 0; i < 3; ++i) {
        const Json& a = laminate["A"][static_cast<std::size_t>(i)];
        const Json& b = laminate["B"][static_cast<std::size_t>(i)];
        EXPECT_NE(report.find(file_records("(6(E12.5,1X))", real(a[0]), real(a[1]), real(a[2]), real(b[0]),
                                                             real(b[1]), real(b[2]))),
                  std::string::npos)
            << "row " << i + 1 << " of [ABD]";
    }
    const Json& plies = json["input"]["laminate"]["plies"];
    ASSERT_EQ(plies.size(), 8u);
    EXPECT_EQ(real(plies[0]["z_lower"]), -0.0005f);
    EXPECT_EQ(plies[3]["angle_degrees"], 90.0f);
    EXPECT_EQ(json["residual_stresses"].size(), 16u);
}

// Cooled from 900 degrees, the laminate fails before any load: the console
// says so, no "Answer.txt" is written, and "Answer.json" names the faces the
// residual stresses alone fail.
TEST(AppAnswerJson, ResidualFailureIsReportedWithTheFailingFaces) {
    const ExampleRun run = run_example("residual", 1, "900\n21\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("FIRST-PLY FAILURE IS PREDICTED BEFORE"), std::string::npos);
    EXPECT_FALSE(fs::exists(run.folder / "Answer.txt"));
    const Json json = read_json(run.folder / "Answer.json");
    const Json& chosen = json["criteria"]["maximum_stress"];
    EXPECT_EQ(chosen["outcome"], "residual_failure");
    EXPECT_TRUE(chosen["load_factor"].is_null());
    EXPECT_TRUE(chosen["failure_loads"].is_null());
    EXPECT_TRUE(json["at_failure"].is_null());
    ASSERT_FALSE(chosen["failing_faces"].empty());
    for (const Json& face : chosen["failing_faces"]) {
        EXPECT_TRUE(face["residual_failure"].get<bool>());
        EXPECT_TRUE(face["factor"].is_null());
    }
    EXPECT_EQ(chosen["first_failure"]["ply"], chosen["failing_faces"][0]["ply"]);
}

}  // namespace
}  // namespace velmora

/*
 * Tests for parse_case_file, which turns the TOML text of a case file into a Study or throws
 * CaseFileError. Most tests start from one sound file, MATERIALS followed by REST, and change a
 * single fragment of it with with(). Each refusal can then be checked against an exact file, line,
 * column and dotted key path, and refusal() also requires the refusal to be of kind
 * unusable_input. Tests that name a load-case table write it into a scratch folder and pass that
 * folder, which the table's relative path is resolved against. Limits are tested at both edges:
 * nesting depth, value count, file size, envelope directions and ply angles.
 */
#include "cases/case_file.hpp"
#include "cases/case_file_error.hpp"

#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using velmora::input::CaseFileError;
using velmora::input::parse_case_file;
using velmora::model::FailureCriterion;
using velmora::model::Study;

const std::string MATERIALS = R"(
[materials.carbon]
E1 = 1.81e11
E2 = 10.3e9
G12 = 7.17e9
nu12 = 0.28
alpha1 = 0.02e-6
alpha2 = 22.5e-6
beta1 = 0.0
beta2 = 0.006
ply_thickness = 0.125e-3
Xt = 1500e6
Xc = 1_500e6
Yt = 40e6
Yc = 246e6
S = 68e6

[materials.glass]
E1 = 38_600_000_000
E2 = 8.27e9
G12 = 4.14e9
nu12 = 0.26
alpha1 = 8.6e-6
alpha2 = 22.1e-6
beta1 = 0
beta2 = 0.006
ply_thickness = 0.25e-3
Xt = 1062e6
Xc = 610e6
Yt = 31e6
Yc = 118e6
S = 72e6
)";

const std::string REST = R"(
[laminates.quasi]
layup = "[0/±45/90]s"
material = "carbon"

[laminates.hybrid]
layup = "[0/90]"
materials = ["glass", "carbon"]

[laminates.listed]
material = "carbon"
plies = [ {angle = 30}, {angle = -30, material = "glass"}, [45, "glass"], 90 ]

[environment]
stress_free_temperature = 177
service_temperature = 21
moisture_change = 0.5

[analysis]
criteria = ["tsai-wu", "max-stress"]
ultimate_factor = 1.4

[[load_cases]]
name = "take-off"
Nxx = 1e5
Nxy = -2.5e4

[[load_cases]]
name = "gust"
Mxx = 15
ultimate_factor = 2
)";

// The fixed name "case.toml" heads every located message. A relative load-case table path is
// joined to `folder`, so the default "." gives the path ./missing.csv in one message below.
Study parse(const std::string& text, const std::filesystem::path& folder = ".") {
    return parse_case_file(text, "case.toml", folder);
}

// The message of the refusal of a case file, which must be one of unusable
// input; "accepted" when it is read.
std::string refusal(const std::string& text, const std::filesystem::path& folder = ".") {
    // A refusal of another kind is recorded as a failure, but its message is still returned so the
    // caller's own check also runs.
    try {
        parse(text, folder);
    } catch (const CaseFileError& error) {
        EXPECT_EQ(error.kind(), velmora::model::ErrorKind::unusable_input);
        return error.what();
    }
    return "accepted";
}

// `text` with the first `from` replaced.
std::string with_in(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, so callers pick fragments that occur once; "S =
    // 68e6", for example, is carbon's and not glass's.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// A sound file with one line replaced.
std::string with(const std::string& from, const std::string& to) { return with_in(MATERIALS + REST, from, to); }

// Order is kept as written for materials, laminates and load cases. Ply materials are stored as
// indices into that written order of materials.
TEST(CaseFile, ReadsMaterialsLaminatesEnvironmentCriteriaAndLoadCasesInWrittenOrder) {
    const Study study = parse(MATERIALS + REST);
    ASSERT_EQ(study.materials.size(), 2u);
    EXPECT_EQ(study.materials[0].name, "carbon");  // as written, not sorted
    EXPECT_EQ(study.materials[1].name, "glass");
    // The modulus must equal the float nearest the decimal as written, compared through strtof.
    EXPECT_EQ(study.materials[0].material.e11, std::strtof("1.81e11", nullptr));
    EXPECT_EQ(study.materials[0].material.beta22, 0.006f);
    EXPECT_EQ(study.materials[0].strengths.sig11_minus, 1500e6f);
    // 38_600_000_000 must read as 38.6e9 once the separators are dropped.
    EXPECT_EQ(study.materials[1].material.e11, 38.6e9f);
    EXPECT_EQ(study.materials[1].material.thickness, 0.25e-3f);
    EXPECT_EQ(study.materials[1].strengths.sig12, 72e6f);

    ASSERT_EQ(study.laminates.size(), 3u);
    EXPECT_EQ(study.laminates[0].name, "quasi");
    EXPECT_EQ(study.laminates[0].notation, "[0/±45/90]s");
    EXPECT_TRUE(study.laminates[0].symmetric);
    // "[0/±45/90]s" has 4 plies mirrored into 8: 0, 45, -45, 90, 90, -45, 45, 0. The third ply is
    // therefore -45.
    ASSERT_EQ(study.laminates[0].plies.size(), 8u);
    EXPECT_EQ(study.laminates[0].plies[2].angle_degrees, -45.0f);
    // A StudyPly holds a material index and an angle. ["glass", "carbon"] gives the first ply
    // index 1 (glass, the second material written) and the second ply index 0 (carbon).
    EXPECT_EQ(study.laminates[1].plies,
              (std::vector<velmora::model::StudyPly>{{1, 0.0f}, {0, 90.0f}}));
    // Plies without their own material take the laminate's carbon (0). Both {material = "glass"}
    // and [45, "glass"] give glass (1).
    EXPECT_EQ(study.laminates[2].plies,
              (std::vector<velmora::model::StudyPly>{{0, 30.0f}, {1, -30.0f}, {1, 45.0f}, {0, 90.0f}}));
    EXPECT_TRUE(study.laminates[2].notation.empty());

    EXPECT_EQ(study.environment.stress_free_temperature, 177.0f);
    // The change is service minus stress-free temperature: 21 - 177 = -156.
    EXPECT_EQ(study.environment.delta_temperature, -156.0f);
    EXPECT_EQ(study.environment.delta_moisture, 0.5f);
    // In the order of their numbers, whatever the order written.
    EXPECT_EQ(study.criteria, (std::vector<FailureCriterion>{FailureCriterion::maximum_stress, FailureCriterion::tsai_wu}));
    EXPECT_EQ(study.ultimate_factor, 1.4f);
    ASSERT_EQ(study.load_cases.size(), 2u);
    EXPECT_EQ(study.load_cases[0].name, "take-off");
    // Loads are indexed with Nxx at 1 and Nxy at 3, as the table test below also shows. Mxx at 4
    // is not written for take-off, so it is zero.
    EXPECT_EQ(study.load_cases[0].loads[1], 1e5f);
    EXPECT_EQ(study.load_cases[0].loads[3], -2.5e4f);
    EXPECT_EQ(study.load_cases[0].loads[4], 0.0f);
    // Take-off gives no factor of its own and takes the analysis's 1.4; gust keeps its own 2.
    EXPECT_EQ(study.load_cases[0].ultimate_factor, 1.4f);
    EXPECT_EQ(study.load_cases[1].ultimate_factor, 2.0f);
}

// With no [analysis] and no [environment], the file gets all three default criteria in number
// order, the factor 1.5, no criterion parameters, no first-ply envelope and no change of
// temperature or moisture.
TEST(CaseFile, DefaultsToTheDefaultSetTheUsualFactorAndNoChangeOfTemperature) {
    const Study study = parse(MATERIALS + R"(
[laminates.plate]
layup = "[0/90]s"
material = "carbon"
[[load_cases]]
name = "a"
Nxx = 1
)");
    EXPECT_EQ(study.criteria, (std::vector<FailureCriterion>{FailureCriterion::maximum_stress,
                                                              FailureCriterion::tsai_hill, FailureCriterion::tsai_wu}));
    EXPECT_EQ(study.ultimate_factor, 1.5f);
    EXPECT_TRUE(study.materials[0].parameters.empty());
    EXPECT_FALSE(study.first_ply_envelope);
    EXPECT_EQ(study.load_cases[0].ultimate_factor, 1.5f);
    EXPECT_EQ(study.environment.delta_temperature, 0.0f);
    EXPECT_EQ(study.environment.delta_moisture, 0.0f);
}

// Progressive settings given in [analysis] become the default for every load case, which a case
// may override. A [last_ply_envelope] table takes its criterion from the analysis.
TEST(CaseFile, ReadsProgressiveSettingsAndTheLastPlyEnvelope) {
    std::string text = with("ultimate_factor = 1.4",
                             "ultimate_factor = 1.4\nprogressive = true\nscheme = \"total\"\ndegradation = 1e-4\n\n"
                             "[last_ply_envelope]\nresultants = [\"Nxx\", \"Mxy\"]\ndirections = 73");
    // 19 is the length of "ultimate_factor = 2". Gust thus loses its own factor and sets
    // progressive to false instead.
    text.replace(text.find("ultimate_factor = 2"), 19, "progressive = false");
    const Study study = parse(text);
    EXPECT_EQ(study.progressive.scheme, velmora::model::DegradationScheme::total);
    EXPECT_EQ(study.progressive.degradation, 1e-4f);
    EXPECT_TRUE(study.load_cases[0].progressive);   // the analysis default
    EXPECT_FALSE(study.load_cases[1].progressive);  // its own
    ASSERT_TRUE(study.last_ply_envelope);
    // Resultants are numbered in the order Nxx, Nyy, Nxy, Mxx, Myy, Mxy from 1, so Nxx is 1 and
    // Mxy is 6.
    EXPECT_EQ(study.last_ply_envelope->resultants.first, 1);
    EXPECT_EQ(study.last_ply_envelope->resultants.second, 6);
    EXPECT_EQ(study.last_ply_envelope->directions, 73);
    EXPECT_EQ(study.last_ply_envelope->criterion, FailureCriterion::tsai_wu);  // the last criterion of the analysis
    const Study defaults = parse(MATERIALS + REST);
    // Without progressive keys, the settings equal a value-initialised ProgressiveSettings, and no
    // case is progressive.
    EXPECT_EQ(defaults.progressive, velmora::model::ProgressiveSettings{});
    EXPECT_FALSE(defaults.load_cases[0].progressive);
    EXPECT_FALSE(defaults.last_ply_envelope);
}

// Each direction of a last-ply envelope is a whole sequence to the last ply:
// their number is bounded, and a number out of bounds is named where it
// stands.
TEST(CaseFile, TheDirectionsOfAnEnvelopeAreBounded) {
    // The table is inserted before [environment], which puts `directions` on a fixed line. Its
    // value begins at column 14, right after "directions = ".
    const auto envelope = [](const std::string& directions) {
        return with("[environment]", "[last_ply_envelope]\nresultants = [\"Nxx\", \"Nyy\"]\ndirections = " +
                                         directions + "\n[environment]");
    };
    EXPECT_EQ(parse(envelope("5")).last_ply_envelope->directions, 5);
    EXPECT_EQ(parse(envelope("3601")).last_ply_envelope->directions, 3601);
    // Both ends, 5 and 3601, are accepted above. "361.0" and "\"361\"" are refused although their
    // value is in range, because a float or a string is not a whole number.
    for (const std::string bad : {"4", "3602", "100001", "-1", "361.0", "\"361\""}) {
        SCOPED_TRACE(bad);
        try {
            parse(envelope(bad));
            ADD_FAILURE() << "accepted";
        } catch (const CaseFileError& error) {
            const std::string message = error.what();
            // rfind at position 0 is a prefix test: the message must start with the file name.
            EXPECT_EQ(message.rfind("case.toml:", 0), 0u) << message;
            EXPECT_NE(message.find(":14: last_ply_envelope.directions: must be a whole number from 5 to 3601"),
                      std::string::npos)
                << message;
        }
    }
}

// The criteria's parameters are keys of a material, the first-ply envelopes
// a table of their own; any criterion is named by its key or option.
TEST(CaseFile, ReadsTheCriteriasParametersAndTheFirstPlyEnvelopes) {
    std::string text = with("S = 68e6", "S = 68e6\neps1t = 0.009\nSt = 80e6\np_perp_par_plus = 0.3\np_perp_par_minus = 1");
    // Criteria are named in mixed forms: with a hyphen or an underscore, and in upper or lower
    // case.
    text = with_in(text, "\"tsai-wu\", \"max-stress\"", "\"puck\", \"maximum_strain\", \"Hashin\", \"hoffman\"");
    text = with_in(text, "[environment]", "[envelope]\nresultants = [\"Nyy\", \"Mxx\"]\n[environment]");
    const Study study = parse(text);
    const velmora::model::CriterionParameters& carbon = study.materials[0].parameters;
    EXPECT_EQ(carbon.size(), 4);
    EXPECT_EQ(carbon.find("eps1t"), 0.009f);
    EXPECT_EQ(carbon.find("St"), 80e6f);
    EXPECT_EQ(carbon.find("p_perp_par_plus"), 0.3f);
    EXPECT_EQ(carbon.find("p_perp_par_minus"), 1.0f);
    EXPECT_EQ(carbon.find("eps2t"), std::nullopt);
    EXPECT_TRUE(study.materials[1].parameters.empty());
    ASSERT_EQ(study.criteria.size(), 4u);
    // The four criteria are stored by their numbers, not in the order listed. The test fixes only
    // the first and the last number.
    EXPECT_EQ(study.criteria[0].number, 4);  // in the order of the table of criteria
    EXPECT_EQ(study.criteria[3].number, 7);
    ASSERT_TRUE(study.first_ply_envelope);
    // Nyy is resultant 2 and Mxx is resultant 4, in the numbering from Nxx = 1.
    EXPECT_EQ(study.first_ply_envelope->resultants.first, 2);
    EXPECT_EQ(study.first_ply_envelope->resultants.second, 4);
}

TEST(CaseFile, ReadsLoadCasesFromTheTableItNamesBesideTheInlineOnes) {
    const auto folder = velmora::testing::make_scratch_folder("case-file-table");
    velmora::testing::write_file(folder / "loads.csv", "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\nrow1,1,2,3,4,5,6\n");
    // load_case_file is put in front of MATERIALS because a top-level key must come before the
    // first table, as a refusal below spells out.
    const Study study = parse("load_case_file = \"loads.csv\"\n" + MATERIALS + REST, folder);
    // The two inline cases come first and the table's row is appended after them.
    ASSERT_EQ(study.load_cases.size(), 3u);
    EXPECT_EQ(study.load_cases[2].name, "row1");
    // The table's columns run Nxx to Mxy, so Mxy's value 6 lands at loads[6].
    EXPECT_EQ(study.load_cases[2].loads[6], 6.0f);
    EXPECT_EQ(study.load_cases[2].ultimate_factor, 1.4f);  // the case file's factor
}

// `message` is matched as a substring in NamesTheFileLineColumnAndKeyOfEveryBadInput. In
// TextTooDeepOrTooLargeIsRefusedBeforeItIsParsed it must instead be the exact start of the
// refusal.
struct Bad {
    std::string what;   // the change to a sound file
    std::string text;   // the whole file
    std::string message;
};

TEST(CaseFile, NamesTheFileLineColumnAndKeyOfEveryBadInput) {
    const std::vector<Bad> cases = {
        {"a typo in a key", with("nu12 = 0.28", "nu21 = 0.28"),
         "case.toml:6:1: materials.carbon.nu21: unknown key; the keys allowed here are E1, E2, G12, nu12"},
        {"an unknown table", with("[environment]", "[environmnet]"),
         "environmnet: unknown key; the keys allowed here are material_files, materials, laminates, environment, analysis"},
        {"a missing property", with("G12 = 7.17e9\n", ""), "case.toml:2:1: materials.carbon.G12: is missing"},
        {"a text for a number", with("E2 = 10.3e9", "E2 = \"10.3e9\""),
         "case.toml:4:6: materials.carbon.E2: must be a number"},
        {"a negative modulus", with("E2 = 10.3e9", "E2 = -10.3e9"),
         "case.toml:4:6: materials.carbon.E2: must be positive and finite"},
        {"a zero thickness", with("ply_thickness = 0.125e-3", "ply_thickness = 0"),
         "materials.carbon.ply_thickness: must be positive and finite"},
        {"an infinite strength", with("Yt = 40e6", "Yt = inf"), "materials.carbon.Yt: must be positive and finite"},
        {"a Poisson ratio that is not physical", with("nu12 = 0.28", "nu12 = 5"),
         "case.toml:6:8: materials.carbon.nu12: its square must be below E1/E2"},
        {"an expansion that is not finite", with("alpha2 = 22.5e-6", "alpha2 = nan"),
         "materials.carbon.alpha2: must be finite"},
        {"an unknown material", with("material = \"carbon\"\n\n[laminates.hybrid]", "material = \"carbn\"\n\n[laminates.hybrid]"),
         "case.toml:36:12: laminates.quasi.material: no material is named \"carbn\"; the materials are \"carbon\", \"glass\""},
        {"a malformed layup", with("[0/±45/90]s", "[0/±45//90]s"),
         "case.toml:35:17: laminates.quasi.layup: malformed layup \"[0/±45//90]s\": expected an angle or '(' "
         "(character 8)"},
        {"a ply count that does not match", with("materials = [\"glass\", \"carbon\"]", "materials = [\"glass\"]"),
         "laminates.hybrid.materials: names 1 materials for a layup of 2 plies"},
        {"no material for the plies", with("layup = \"[0/90]\"\nmaterials = [\"glass\", \"carbon\"]", "layup = \"[0/90]\""),
         "laminates.hybrid.material: is missing"},
        {"both a layup and plies", with("layup = \"[0/90]\"", "layup = \"[0/90]\"\nplies = [0]"),
         "laminates.hybrid: give the plies either as `layup` (notation) or as `plies` (a list), not both"},
        {"an angle that is not finite", with("[45, \"glass\"]", "[inf, \"glass\"]"),
         "laminates.listed.plies[3]: the angle is not finite"},
        {"one temperature only", with("stress_free_temperature = 177\n", ""),
         "environment.stress_free_temperature: is missing; a temperature change needs both temperatures"},
        {"an unknown criterion", with("\"tsai-wu\", \"max-stress\"", "\"tsai-wu\", \"max-strss\""),
         "analysis.criteria[2]: unknown criterion \"max-strss\"; the criteria are max-stress, tsai-hill, tsai-wu"},
        {"a criterion twice", with("\"tsai-wu\", \"max-stress\"", "\"tsai-wu\", \"tsai-wu\""),
         "analysis.criteria[2]: \"tsai-wu\" is listed twice"},
        {"a factor of safety below zero", with("ultimate_factor = 1.4", "ultimate_factor = -1.4"),
         "analysis.ultimate_factor: must be a number from 0.001 to 1000"},
        {"a factor of safety whose margins overflow", with("ultimate_factor = 1.4", "ultimate_factor = 1e-40"),
         "case.toml:53:19: analysis.ultimate_factor: must be a number from 0.001 to 1000"},
        {"a load case's factor beyond the range", with("ultimate_factor = 2", "ultimate_factor = 1001"),
         "load_cases[2].ultimate_factor: must be a number from 0.001 to 1000"},
        {"a load that is not finite", with("Nxx = 1e5", "Nxx = -inf"),
         "case.toml:57:7: load_cases[1].Nxx: must be finite"},
        {"a load case without a name", with("name = \"gust\"\n", ""), "load_cases[2].name: is missing"},
        {"a resultant that is not one", with("Mxx = 15", "Mzz = 15"),
         "load_cases[2].Mzz: unknown key; the keys allowed here are name, Nxx, Nyy, Nxy, Mxx, Myy, Mxy, ultimate_factor"},
        {"two load cases of one name", with("name = \"gust\"", "name = \"take-off\""),
         "case.toml:61:8: load_cases[2].name: load case \"take-off\" is named twice (first at case.toml:56:8); "
         "every load case needs a name of its own"},
        {"a laminate without plies", with("layup = \"[0/90]\"\n", ""),
         "laminates.hybrid: the laminate has no plies; give them as `layup` (notation) or as `plies` (a list)"},
        {"the table named under a table", with("[environment]\n", "[environment]\nload_case_file = \"loads.csv\"\n"),
         "case.toml:47:1: environment.load_case_file: unknown key; the keys allowed here are stress_free_temperature, "
         "service_temperature, moisture_change; `load_case_file` is a key of the top level: write it before the first "
         "table"},
        {"a table path holding NUL", "load_case_file = \"loads.csv\\u0000other\"\n" + MATERIALS + REST,
         "case.toml:1:18: load_case_file: a path cannot hold the character NUL (\\u0000)"},
        {"a slash left out of a layup", with("[0/±45/90]s", "[45/0/-4590]3s"),
         "case.toml:35:16: laminates.quasi.layup: malformed layup \"[45/0/-4590]3s\": an angle lies between -360 and "
         "360 degrees (character 7)"},
        {"an angle beyond a turn", with("[45, \"glass\"]", "[360.5, \"glass\"]"),
         "case.toml:44:61: laminates.listed.plies[3]: an angle lies between -360 and 360 degrees"},
        {"a table that does not exist", "load_case_file = \"missing.csv\"\n" + MATERIALS + REST,
         "cannot read the load-case table ./missing.csv: it does not exist or is not a regular file"},
        {"text that is not TOML", with("[environment]", "[environment"), "case.toml:46:13: not a valid TOML file"},
        {"no load case", MATERIALS + "[laminates.a]\nlayup = \"[0]\"\nmaterial = \"carbon\"\n",
         "the case file gives no load case"},
        {"no laminate", MATERIALS + "[[load_cases]]\nname = \"a\"\n", "laminates: is missing"},
        {"a scheme that does not exist", with("ultimate_factor = 1.4", "scheme = \"partial\""),
         "analysis.scheme: must be \"mode-aware\" or \"total\""},
        {"a degradation of 1", with("ultimate_factor = 1.4", "degradation = 1"),
         "analysis.degradation: must be at least 1e-12 and less than 1"},
        {"a degradation below 1e-12", with("ultimate_factor = 1.4", "degradation = 1e-40"),
         "case.toml:53:15: analysis.degradation: must be at least 1e-12 and less than 1"},
        {"progressive as a text", with("ultimate_factor = 2", "progressive = \"yes\""),
         "load_cases[2].progressive: must be true or false"},
        {"an allowable strain of zero", with("S = 68e6", "S = 68e6\neps1t = 0"),
         "case.toml:17:9: materials.carbon.eps1t: must be positive and finite"},
        {"an infinite allowable shear strain", with("S = 68e6", "S = 68e6\ngamma12 = inf"),
         "case.toml:17:11: materials.carbon.gamma12: must be positive and finite"},
        {"a negative transverse shear strength", with("S = 68e6", "S = 68e6\nSt = -80e6"),
         "case.toml:17:6: materials.carbon.St: must be positive and finite"},
        {"an inclination parameter above 1", with("S = 68e6", "S = 68e6\np_perp_par_plus = 1.5"),
         "case.toml:17:19: materials.carbon.p_perp_par_plus: must lie above 0 and at most 1"},
        {"an inclination parameter of zero", with("S = 68e6", "S = 68e6\np_perp_par_minus = 0"),
         "case.toml:17:20: materials.carbon.p_perp_par_minus: must lie above 0 and at most 1"},
        {"an inclination parameter that is not a number", with("S = 68e6", "S = 68e6\np_perp_par_minus = nan"),
         "materials.carbon.p_perp_par_minus: must lie above 0 and at most 1"},
        {"a parameter as a text", with("S = 68e6", "S = 68e6\neps2c = \"0.02\""),
         "materials.carbon.eps2c: must be a number"},
        {"one resultant for the first-ply envelopes", with("[environment]", "[envelope]\nresultants = [\"Nxx\"]\n[environment]"),
         "envelope.resultants: must name two resultants"},
        {"the same resultant twice for the first-ply envelopes",
         with("[environment]", "[envelope]\nresultants = [\"Mxy\", \"Mxy\"]\n[environment]"),
         "envelope.resultants: must name two different resultants"},
        {"a criterion for the first-ply envelopes",
         with("[environment]", "[envelope]\nresultants = [\"Nxx\", \"Nyy\"]\ncriterion = \"puck\"\n[environment]"),
         "envelope.criterion: unknown key; the keys allowed here are resultants"},
        {"one resultant for an envelope",
         with("[environment]", "[last_ply_envelope]\nresultants = [\"Nxx\"]\n[environment]"),
         "last_ply_envelope.resultants: must name two resultants"},
        {"an unknown resultant",
         with("[environment]", "[last_ply_envelope]\nresultants = [\"Nxx\", \"Nzz\"]\n[environment]"),
         "last_ply_envelope.resultants[2]: unknown resultant \"Nzz\""},
    };
    // SCOPED_TRACE names the change, so a failing message shows which case broke.
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = refusal(c.text);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// `depth` parts: "a.a.a".
std::string dotted(int depth) {
    std::string key = "a";
    for (int i = 1; i < depth; ++i) key += ".a";
    return key;
}

// Nesting and size are bounded before the text is parsed, which would
// otherwise run out of stack (a key or a header 50 000 parts deep) or take
// many times the file's size in memory. What is quoted or commented out does
// not nest.
TEST(CaseFile, TextTooDeepOrTooLargeIsRefusedBeforeItIsParsed) {
    // Only the start of the message is fixed: the location before it must be exact.
    const std::string deep = "keys, tables and arrays are nested more than 32 levels deep";
    const std::string not_deep = "unknown key";
    const std::vector<Bad> cases = {
        {"a dotted key 50 000 deep", dotted(50000) + " = 1\n", "case.toml:1:65: " + deep},
        {"a header 50 000 deep", "[" + dotted(50000) + "]\n", "case.toml:1:66: " + deep},
        {"an array of tables as deep", "[[" + dotted(32) + "]]\n", "case.toml:1:65: " + deep},
        {"a key below a header", "[" + dotted(30) + "]\n" + dotted(3) + " = 1\n", "case.toml:2:5: " + deep},
        {"arrays in arrays", "x = " + std::string(40, '[') + std::string(40, ']') + "\n", "case.toml:1:36: " + deep},
        {"inline tables in inline tables", [] {
             std::string t = "x = ";
             for (int i = 0; i < 20; ++i) t += "{a=";
             return t + "1" + std::string(20, '}') + "\n";
         }(), "case.toml:1:51: " + deep},
        {"arrays over lines, with comments", "\n\nx = [ # a comment [[[[\n" + std::string(31, '[') + "\n]]]]\n",
         "case.toml:4:31: " + deep},
        {"a key 32 deep", dotted(32) + " = 1\n", "case.toml:1:1: a: " + not_deep},
        {"dots and brackets in quotes and comments",
         "\"" + dotted(100) + "\" = '" + std::string(100, '[') + "'\n# " + dotted(100) +
             "\ny = \"\"\"\n" + std::string(100, '{') + "\\\"\"\"\"\n",
         "case.toml:1:1: " + dotted(100) + ": " + not_deep},
        {"more than 2 000 000 values", [] {
             // 2 000 001 zeros, each written as "0,", push the count past 2 000 000. The reported
             // column falls inside this one long line.
             std::string t = "x = [";
             for (int i = 0; i < 2000001; ++i) t += "0,";
             return t + "]\n";
         }(), "case.toml:1:4000004: the case file holds more than 2000000 tables and values; load cases in bulk "
              "belong in a load-case table (`load_case_file`)"},
        {"a file beyond 16 MiB", std::string(16 * 1024 * 1024 + 1, '#'),
         "case.toml: the case file is larger than 16 MiB; load cases in bulk belong in a load-case table"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing a prefix keeps the exact location checked while the advice that may follow it
        // is left free.
        EXPECT_EQ(refusal(c.text).substr(0, c.message.size()), c.message);
    }
}

// A ply turned by 180 degrees is the same ply: every angle is read into
// (-90, 90], exactly, from the notation and from a list of plies alike.
TEST(CaseFile, AnglesAreTurnedIntoHalfATurnExactly) {
    // Each angle is brought into (-90, 90] by whole half turns. Worked: 270 → 90, 135 → -45, -135
    // → 45, 202.5 → 22.5, -179.75 → 0.25, 359.875 → -0.125, and -90 → 90, since -90 lies outside
    // the half-open range.
    const Study study = parse(MATERIALS + R"(
[laminates.written]
layup = "[0/-90/180/270/135/-135/360/-360/22.5/-67.5/202.5/-0]"
material = "carbon"
[laminates.listed]
material = "carbon"
plies = [-90, 180.0, 270, -179.75, 359.875, -0.0, 90]
[[load_cases]]
name = "a"
Nxx = 1
)");
    std::vector<float> written, listed;
    for (const auto& ply : study.laminates[0].plies) written.push_back(ply.angle_degrees);
    for (const auto& ply : study.laminates[1].plies) listed.push_back(ply.angle_degrees);
    EXPECT_EQ(written, (std::vector<float>{0, 90, 0, 90, -45, 45, 0, 0, 22.5f, -67.5f, 22.5f, 0}));
    EXPECT_EQ(listed, (std::vector<float>{90, 0, 90, 0.25f, -0.125f, 0, 90}));
    // A written "-0" or "-0.0" must come out as positive zero, so signbit is checked on every zero
    // angle.
    for (const auto* laminate : {&study.laminates[0], &study.laminates[1]})
        for (const auto& ply : laminate->plies) EXPECT_FALSE(ply.angle_degrees == 0.0f && std::signbit(ply.angle_degrees));
    // The notation is kept as written.
    EXPECT_EQ(study.laminates[0].notation, "[0/-90/180/270/135/-135/360/-360/22.5/-67.5/202.5/-0]");
}

// A repeated name is refused where it is repeated, naming where it was
// first given: in the case file or in its table.
TEST(CaseFile, ARepeatedLoadCaseNameIsPlacedInItsFile) {
    const auto folder = velmora::testing::make_scratch_folder("case-file-repeated-name");
    const std::string header = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n";
    // The table is named in messages by its full path in the scratch folder, so the expected
    // messages are built from that same string.
    const std::string table = (folder / "loads.csv").string();
    const struct {
        std::string rows;
        std::string message;
    } cases[] = {
        {header + "row1,1,0,0,0,0,0\n\ntake-off,1,0,0,0,0,0\n",
         table + ":4:1: field name: load case \"take-off\" is named twice (first at case.toml:57:8)"},
        {header + "row1,1,0,0,0,0,0\nrow2,1,0,0,0,0,0\nrow1,2,0,0,0,0,0\n",
         table + ":4:1: field name: load case \"row1\" is named twice (first at " + table + ":2:1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // The same file is rewritten for each case before the case file is read.
        velmora::testing::write_file(folder / "loads.csv", c.rows);
        EXPECT_EQ(refusal("load_case_file = \"loads.csv\"\n" + MATERIALS + REST, folder).substr(0, c.message.size()),
                  c.message);
    }
}

TEST(CaseFile, ARowOfTheLoadCaseTableIsNamedByItsFileAndLine) {
    const auto folder = velmora::testing::make_scratch_folder("case-file-bad-table");
    velmora::testing::write_file(folder / "loads.csv", "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\nrow1,1,2,3,4,5,6\nrow2,1,2,3\n");
    const std::string message = refusal("load_case_file = \"loads.csv\"\n" + MATERIALS + REST, folder);
    // The row "row2,1,2,3" is 10 characters long. The missing Mxx is placed at column 10, its last
    // character.
    EXPECT_NE(message.find("loads.csv:3:10: field Mxx: the row ends before this field"), std::string::npos) << message;
}

}  // namespace

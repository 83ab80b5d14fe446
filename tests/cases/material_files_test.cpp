/*
 * Checks how material files named in a case file are read into a `Study`. The first test parses
 * each library under the examples folder through a generated case file and compares every value
 * read with the `CITED` table. The `Library` fixture writes a small scratch library, parses case
 * text as if it sat beside it, and turns a `CaseFileError` into its message. The later tests use
 * it to check the order of materials, refusals of values an analysis needs, and bad libraries
 * reported at their file, line and column.
 */
#include "cases/case_file.hpp"
#include "cases/case_file_error.hpp"
#include "model/study.hpp"

#include "support/program_runner.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velmora::input::CaseFileError;
using velmora::input::parse_case_file;
using velmora::model::Study;

const fs::path EXAMPLES = VELMORA_EXAMPLES_DIR;

// The values each library material's source gives, transcribed from the
// source cited in the library file, in the units the library uses. A key the
// source does not give is absent.
using Values = std::map<std::string, float>;
// Keyed by library file, then by material name. The second file lists no beta keys, so its
// materials must read back with both betas absent.
const std::map<std::string, std::map<std::string, Values>> CITED = {
    {"textbook-laminae.toml",
     {{"graphite/epoxy",
       {{"E1", 181e9f}, {"E2", 10.3e9f}, {"G12", 7.17e9f}, {"nu12", 0.28f}, {"alpha1", 0.02e-6f},
        {"alpha2", 22.5e-6f}, {"beta1", 0.0f}, {"beta2", 0.006f}, {"Xt", 1500e6f}, {"Xc", 1500e6f},
        {"Yt", 40e6f}, {"Yc", 246e6f}, {"S", 68e6f}}},
      {"glass/epoxy",
       {{"E1", 38.6e9f}, {"E2", 8.27e9f}, {"G12", 4.14e9f}, {"nu12", 0.26f}, {"alpha1", 8.6e-6f},
        {"alpha2", 22.1e-6f}, {"beta1", 0.0f}, {"beta2", 0.006f}, {"Xt", 1062e6f}, {"Xc", 610e6f},
        {"Yt", 31e6f}, {"Yc", 118e6f}, {"S", 72e6f}}}}},
    {"failure-exercise-laminae.toml",
     {{"AS4/3501-6",
       {{"E1", 126e9f}, {"E2", 11e9f}, {"G12", 6.6e9f}, {"nu12", 0.28f}, {"alpha1", -1e-6f}, {"alpha2", 26e-6f},
        {"Xt", 1950e6f}, {"Xc", 1480e6f}, {"Yt", 48e6f}, {"Yc", 200e6f}, {"S", 79e6f}}},
      {"T300/BSL914C",
       {{"E1", 138e9f}, {"E2", 11e9f}, {"G12", 5.5e9f}, {"nu12", 0.28f}, {"alpha1", -1e-6f}, {"alpha2", 26e-6f},
        {"Xt", 1500e6f}, {"Xc", 900e6f}, {"Yt", 27e6f}, {"Yc", 200e6f}, {"S", 80e6f}}},
      {"E-glass/LY556",
       {{"E1", 53.48e9f}, {"E2", 17.7e9f}, {"G12", 5.83e9f}, {"nu12", 0.278f}, {"alpha1", 8.6e-6f},
        {"alpha2", 26.4e-6f}, {"Xt", 1140e6f}, {"Xc", 570e6f}, {"Yt", 35e6f}, {"Yc", 114e6f}, {"S", 72e6f}}},
      {"E-glass/MY750",
       {{"E1", 45.6e9f}, {"E2", 16.2e9f}, {"G12", 5.83e9f}, {"nu12", 0.278f}, {"alpha1", 8.6e-6f},
        {"alpha2", 26.4e-6f}, {"Xt", 1280e6f}, {"Xc", 800e6f}, {"Yt", 40e6f}, {"Yc", 145e6f}, {"S", 73e6f}}}}},
};

// Every value of a material as read, by key; NaN where it is not given.
Values read_values(const velmora::model::NamedMaterial& named) {
    const auto& m = named.material;
    const auto& s = named.strengths;
    // `ply_thickness` is read too, but `CITED` never lists it, so the comparison also requires
    // that no library material gives a ply thickness.
    Values values = {{"E1", m.e11},     {"E2", m.e22},     {"G12", m.g12},    {"nu12", m.nu12},
                     {"alpha1", m.alpha11}, {"alpha2", m.alpha22}, {"beta1", m.beta11}, {"beta2", m.beta22},
                     {"ply_thickness", m.thickness}, {"Xt", s.sig11_plus}, {"Xc", s.sig11_minus},
                     {"Yt", s.sig22_plus}, {"Yc", s.sig22_minus}, {"S", s.sig12}};
    // Dropping NaN entries turns absent keys into missing map entries. Map equality then checks
    // the key set and each float exactly.
    std::erase_if(values, [](const auto& entry) { return std::isnan(entry.second); });
    return values;
}

// A case file whose one laminate holds one ply of each of `materials`.
std::string case_using(const std::string& library, const std::vector<std::string>& materials,
                       const std::string& more = "") {
    std::string plies;
    // Joins one zero-degree ply per name, e.g. {"a", "b"} gives `[0, "a"], [0, "b"]`.
    for (const std::string& name : materials) plies += (plies.empty() ? "" : ", ") + ("[0, \"" + name + "\"]");
    // The laminate gives its own `ply_thickness`, so materials that give none are not refused.
    // `more` lands between the `material_files` line and the laminate.
    return "material_files = [\"" + library + "\"]\n" + more + "\n[laminates.each]\nply_thickness = 0.125e-3\nplies = [" +
           plies + "]\n\n[[load_cases]]\nname = \"a\"\nNxx = 1\n";
}

// Each library value is the one its source gives, and a value the source
// does not give is left out.
TEST(MaterialFiles, TheLibrariesHoldTheValuesTheirSourcesGive) {
    for (const auto& [file, materials] : CITED) {
        std::vector<std::string> names;
        for (const auto& [name, values] : materials) names.push_back(name);
        // Every material of the file is named in a ply, because the study keeps only library
        // materials that a laminate uses.
        const Study study =
            parse_case_file(case_using("materials/" + file, names), "case.toml", EXAMPLES);
        // Equal sizes show that no material was dropped or duplicated before the per-material
        // comparison.
        ASSERT_EQ(study.materials.size(), materials.size()) << file;
        for (const auto& named : study.materials) {
            SCOPED_TRACE(file + ": " + named.name);
            EXPECT_EQ(read_values(named), materials.at(named.name));
            // Library materials are expected to carry no extra parameters.
            EXPECT_TRUE(named.parameters.empty());
        }
    }
}

struct Library {
    fs::path folder;
    explicit Library(const std::string& name) : folder(velmora::testing::make_scratch_folder(name)) {
        velmora::testing::write_file(folder / "lib.toml", R"(# two materials
[materials.carbon]
E1 = 181e9
E2 = 10.3e9
G12 = 7.17e9
nu12 = 0.28
Xt = 1500e6
Xc = 1500e6
Yt = 40e6
Yc = 246e6
S = 68e6

[materials.glass]
E1 = 38.6e9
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
)");
    }
    // Material files resolve against the scratch folder, and errors name `case.toml` in it.
    Study parse(const std::string& text) const { return parse_case_file(text, (folder / "case.toml").string(), folder); }
    // Returns "accepted" instead of throwing, so a substring check against an expected message
    // fails visibly when parsing succeeds.
    std::string refusal(const std::string& text) const {
        try {
            parse(text);
        } catch (const CaseFileError& error) {
            return error.what();
        }
        return "accepted";
    }
};

const std::string OWN_STEEL_LIKE = R"(
[materials.own]
E1 = 100e9
E2 = 100e9
G12 = 40e9
nu12 = 0.3
alpha1 = 1e-6
alpha2 = 1e-6
beta1 = 0
beta2 = 0
ply_thickness = 1e-3
Xt = 1e9
Xc = 1e9
Yt = 1e9
Yc = 1e9
S = 1e9
)";

// The study holds the case file's own materials, then the library's that a
// laminate uses, and the plies name them in that order.
TEST(MaterialFiles, TheStudyHoldsItsOwnMaterialsAndTheLibrarysItUses) {
    const Library library("material-files-used");
    const Study study = library.parse("material_files = [\"lib.toml\"]\n" + OWN_STEEL_LIKE +
                                      "\n[laminates.l]\nlayup = \"[0/90/45]\"\nmaterials = [\"glass\", \"own\", "
                                      "\"glass\"]\n\n[[load_cases]]\nname = \"a\"\nNxx = 1\n");
    // Carbon is unused and left out. The case file's own material comes first, at index 0, and
    // glass follows at 1.
    ASSERT_EQ(study.materials.size(), 2u);
    EXPECT_EQ(study.materials[0].name, "own");
    EXPECT_EQ(study.materials[1].name, "glass");
    EXPECT_EQ(study.laminates[0].plies[0].material, 1);
    EXPECT_EQ(study.laminates[0].plies[1].material, 0);
    EXPECT_EQ(study.laminates[0].plies[2].material, 1);
    // Glass keeps the library's ply thickness because laminate `l` gives none.
    EXPECT_EQ(study.materials[1].material.thickness, 0.25e-3f);
}

// A value the library leaves out is taken by nothing: the analysis that
// needs it is refused naming the material and the key, the one that does not
// takes no contribution from it, and the laminate's ply thickness stands in
// for a material's.
TEST(MaterialFiles, AValueLeftOutIsRefusedWhereAnAnalysisNeedsIt) {
    const Library library("material-files-not-given");
    const std::string laminate = "\n[laminates.l]\nlayup = \"[0/90]\"\nmaterial = \"carbon\"\n";
    const std::string loads = "\n[[load_cases]]\nname = \"a\"\nNxx = 1\n";
    const std::string files = "material_files = [\"lib.toml\"]\n";
    const std::string where = (library.folder / "case.toml").string();
    EXPECT_EQ(library.refusal(files + laminate + loads),
              where + ":3:1: laminates.l: material \"carbon\" (" + (library.folder / "lib.toml").string() +
                  ":2:1) gives no ply_thickness, which every ply needs; give it there, or as the laminate's "
                  "`ply_thickness`");
    const std::string thick = laminate + "ply_thickness = 0.2e-3\n";
    // Cooling from 120 to 20 needs `alpha1`, which carbon lacks. The message is matched as a
    // substring.
    EXPECT_NE(library.refusal(files + thick + "\n[environment]\nstress_free_temperature = 120\nservice_temperature = 20\n" + loads)
                  .find("gives no alpha1, which the change of temperature in [environment] needs"),
              std::string::npos);
    EXPECT_NE(library.refusal(files + thick + "\n[environment]\nmoisture_change = 0.5\n" + loads)
                  .find("gives no beta1, which the moisture_change in [environment] needs"),
              std::string::npos);
    // Without a change of temperature or moisture nothing is missing.
    const Study study = library.parse(files + thick + loads);
    ASSERT_EQ(study.materials.size(), 1u);
    // The study keeps NaN for the value left out.
    EXPECT_TRUE(std::isnan(study.materials[0].material.alpha11));
    const velmora::model::AnalysisCase analysis = velmora::model::analysis_case_of(study, study.laminates[0]);
    // In the analysis case the missing expansion coefficients contribute zero. Carbon is read at
    // index 1 here, although it is entry 0 of the study.
    EXPECT_EQ(analysis.materials[1].alpha11, 0.0f);
    EXPECT_EQ(analysis.materials[1].beta22, 0.0f);
    EXPECT_EQ(analysis.materials[1].thickness, 0.2e-3f);
    // Two plies of the laminate's 0.2e-3 give 0.4e-3.
    EXPECT_EQ(analysis.layup.total_thickness, 0.4e-3f);
}

TEST(MaterialFiles, BadLibrariesAreRefusedWhereTheyAre) {
    const Library library("material-files-bad");
    // `other.toml` redefines glass, `laminates.toml` has a top-level key a material file does not
    // allow, and `broken.toml` has an unclosed table header.
    velmora::testing::write_file(library.folder / "other.toml", "[materials.glass]\nE1 = 1\n");
    velmora::testing::write_file(library.folder / "laminates.toml", "[laminates.x]\nlayup = \"[0]\"\n");
    velmora::testing::write_file(library.folder / "broken.toml", "[materials.x\n");
    const std::string lib = (library.folder / "lib.toml").string();
    const std::string other = (library.folder / "other.toml").string();
    const std::string rest = "\n[laminates.l]\nlayup = \"[0]\"\nmaterial = \"glass\"\n\n[[load_cases]]\nname = \"a\"\nNxx = 1\n";
    // Each pair is case text and a substring expected in the refusal. For the broken file only the
    // file and line prefix is fixed. The columns 19 and 18 point at the first quote after
    // `material_files = [` and after `material_files = `.
    const std::vector<std::pair<std::string, std::string>> cases = {
        // A name defined twice names both files and lines.
        {"material_files = [\"lib.toml\", \"other.toml\"]\n" + rest,
         other + ":1:1: materials.glass: the material \"glass\" is defined twice (first at " + lib + ":13:1)"},
        {"material_files = [\"lib.toml\"]\n" + std::string(OWN_STEEL_LIKE).replace(1, 15, "[materials.carbon]") + rest,
         lib + ":2:1: materials.carbon: the material \"carbon\" is defined twice (first at " +
             (library.folder / "case.toml").string() + ":3:1)"},
        {"material_files = [\"laminates.toml\"]\n" + rest,
         (library.folder / "laminates.toml").string() + ":1:2: laminates: unknown key; the keys allowed here are materials"},
        {"material_files = [\"broken.toml\"]\n" + rest, (library.folder / "broken.toml").string() + ":1:"},
        {"material_files = [\"missing.toml\"]\n" + rest,
         ":1:19: material_files[1]: cannot read the material file " + (library.folder / "missing.toml").string()},
        {"material_files = \"lib.toml\"\n" + rest, ":1:18: material_files: must be a list of file names"},
        {"material_files = [\"lib.toml\"]\n[laminates.l]\nlayup = \"[0]\"\nmaterial = \"glas\"\n",
         "laminates.l.material: no material is named \"glas\"; the materials are \"carbon\", \"glass\""},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const std::string refusal = library.refusal(text);
        // The check is a substring search, and the full refusal is printed when it fails.
        EXPECT_NE(refusal.find(message), std::string::npos) << refusal;
    }
}

}  // namespace

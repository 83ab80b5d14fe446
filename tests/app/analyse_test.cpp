// `velmora analyse` as a user runs it: a case file's factors are the
// dialogue's own, bit for bit; bad input ends with status 2 and nothing
// written; the results name the governing case.

#include "model/results.hpp"
#include "report/result_document.hpp"
#include "support/program_runner.hpp"
#include "support/rendering.hpp"
#include "support/study_case.hpp"
#include "support/xml_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Json = report::ResultDocument;
using testing::make_scratch_folder;
using testing::read_file;
using testing::write_file;

using testing::run_in;

// A material as its properties are typed: the same decimal texts go into the
// dialogue's data files and into the case file.
struct MaterialText {
    std::string name;
    // The stiffness, expansion and swelling texts and the ply thickness, in the order
    // write_data_files puts them on one PROPERTY line; case_file_of gives each its own key.
    std::string e1, e2, nu12, g12, alpha1, alpha2, beta1, beta2, thickness;
    // The five strengths: one FSTRS.DAT line per material in the dialogue's files, and the Xt, Xc,
    // Yt, Yc and S keys in the case file.
    std::string xt, xc, yt, yc, s;
};
// Kept as texts, not doubles, so the dialogue and the case-file reader parse the very same decimal
// string for every property.
const MaterialText CARBON{"carbon", "1.81e11", "10.3e9", "0.28",   "7.17e9", "0.02e-6", "22.5e-6", "0.0", "0.006",
                          "0.125e-3", "1500e6", "1500e6", "40e6", "246e6",  "68e6"};
const MaterialText GLASS{"glass", "38.6e9", "8.27e9", "0.26",  "4.14e9", "8.6e-6", "22.1e-6", "0.0", "0.006",
                         "0.25e-3", "1062e6", "610e6",  "31e6", "118e6", "72e6"};

// One laminate case, described once and written both ways: as the dialogue's data files and
// keyboard answers, and as a case file.
struct Equivalent {
    const char* what;
    std::vector<MaterialText> materials;
    std::vector<std::pair<int, std::string>> plies;  // material number from 1, angle as typed
    // Stress-free temperature first, service temperature second, the order both the dialogue
    // answers and the [environment] keys use.
    std::string temperatures[2];
    std::string moisture;
    // Nxx, Nyy, Nxy, Mxx, Myy, Mxy: case_file_of pairs them with its key names by index, and the
    // dialogue gets them on one line in this order.
    std::string loads[6];
};

// The dialogue's data files of the case.
void write_data_files(const Equivalent& c, const fs::path& folder) {
    // Each data file opens with the number of materials, then one line per material in the order
    // of `materials`, so material number 1 is the first entry.
    std::string property = std::to_string(c.materials.size()) + "\n";
    std::string strengths = std::to_string(c.materials.size()) + "\n";
    for (const MaterialText& m : c.materials) {
        property += m.e1 + " " + m.e2 + " " + m.nu12 + " " + m.g12 + " " + m.alpha1 + " " + m.alpha2 + " " + m.beta1 +
                    " " + m.beta2 + " " + m.thickness + "\n";
        strengths += m.xt + " " + m.xc + " " + m.yt + " " + m.yc + " " + m.s + "\n";
    }
    // The laminate file holds "N", the ply count, then a "material angle" line per ply; the angle
    // goes in exactly as typed.
    std::string laminate = "N\n" + std::to_string(c.plies.size()) + "\n";
    for (const auto& [material, angle] : c.plies) laminate += std::to_string(material) + " " + angle + "\n";
    write_file(folder / "PROPERTY", property);
    write_file(folder / "FSTRS.DAT", strengths);
    write_file(folder / "LAMINATE", laminate);
}

// The dialogue's Answer.json for the case: the factor of each criterion, the
// dialogue's three and every other one it reports.
std::map<std::string, float> dialogue_factors(const Equivalent& c, const fs::path& folder) {
    // The data files are written into the same folder the dialogue then runs in.
    write_data_files(c, folder);
    // The six loads go on one line, then the two temperatures and the moisture change each on its
    // own line; the other answers are the dialogue's menu and confirmation replies.
    std::string answers = "1\ny\ny\ny\ny\ny\ny\n";
    for (const std::string& load : c.loads) answers += load + " ";
    answers += "\ny\n" + c.temperatures[0] + "\n" + c.temperatures[1] + "\n" + c.moisture + "\ny\n3\n\n";
    const testing::ProgramRun run = testing::run_velmora(folder, answers);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const Json answer = Json::parse(read_file(folder / "Answer.json"));
    std::map<std::string, float> factors;
    // Every key under "criteria" becomes an entry; a null load factor becomes -1, so the key still
    // takes part in the count and the later lookup.
    for (const auto& [key, entry] : answer["criteria"].items()) {
        const Json& factor = entry["load_factor"];
        factors[key] = factor.is_null() ? -1.0f : factor.get<float>();
    }
    // Seven criteria: the caller then asks analyse for each key found here, so a missing or extra
    // key would change what analyse is asked for.
    EXPECT_EQ(factors.size(), 7u);
    return factors;
}

// The same case as a TOML case file: a [materials.NAME] table per material, the laminate "plate"
// as [angle, "material"] pairs, the environment and one load case named "dialogue".
std::string case_file_of(const Equivalent& c) {
    std::string text;
    for (const MaterialText& m : c.materials)
        text += "[materials." + m.name + "]\nE1 = " + m.e1 + "\nE2 = " + m.e2 + "\nnu12 = " + m.nu12 + "\nG12 = " + m.g12 +
                "\nalpha1 = " + m.alpha1 + "\nalpha2 = " + m.alpha2 + "\nbeta1 = " + m.beta1 + "\nbeta2 = " + m.beta2 +
                "\nply_thickness = " + m.thickness + "\nXt = " + m.xt + "\nXc = " + m.xc + "\nYt = " + m.yt +
                "\nYc = " + m.yc + "\nS = " + m.s + "\n\n";
    text += "[laminates.plate]\nplies = [";
    // material - 1 turns the dialogue's numbering from 1 into an index into materials; the angle
    // is left unquoted so it is read as a number, and TOML accepts the trailing comma after the
    // last pair.
    for (const auto& [material, angle] : c.plies)
        text += "[" + angle + ", \"" + c.materials[static_cast<std::size_t>(material - 1)].name + "\"], ";
    text += "]\n\n[environment]\nstress_free_temperature = " + c.temperatures[0] +
            "\nservice_temperature = " + c.temperatures[1] + "\nmoisture_change = " + c.moisture +
            "\n\n[[load_cases]]\nname = \"dialogue\"\n";
    // Same order as Equivalent::loads, so loads[i] is written under KEYS[i].
    constexpr const char* KEYS[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
    for (int i = 0; i < 6; ++i) text += std::string(KEYS[i]) + " = " + c.loads[i] + "\n";
    return text;
}

TEST(Analyse, AFactorIsTheDialoguesOwnBitForBit) {
    // A symmetric carbon laminate under Nxx, an unsymmetric two-material layup under in-plane
    // loads, and a two-material laminate under moments alone, each with its own temperatures and
    // moisture change.
    const std::vector<Equivalent> cases = {
        {"the example laminate",
         {CARBON},
         {{1, "0"}, {1, "45"}, {1, "-45"}, {1, "90"}, {1, "90"}, {1, "-45"}, {1, "45"}, {1, "0"}},
         {"177", "21"},
         "0.5",
         {"1", "0", "0", "0", "0", "0"}},
        {"two materials, unsymmetric, in-plane loads",
         {CARBON, GLASS},
         {{1, "0"}, {2, "45"}, {1, "-30"}, {2, "90"}, {1, "15"}},
         {"120", "20"},
         "0.3",
         {"1000", "-500", "200", "0", "0", "0"}},
        {"two materials, moments",
         {GLASS, CARBON},
         {{1, "0"}, {2, "22.5"}, {2, "-67.5"}, {1, "90"}, {1, "90"}, {2, "-67.5"}, {2, "22.5"}, {1, "0"}},
         {"20", "80"},
         "0",
         {"0", "0", "0", "3", "-1", "0.5"}},
    };
    for (const Equivalent& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = make_scratch_folder("analyse-equivalent");
        // The dialogue runs first; its factors are what the analyse run in the same folder must
        // reproduce.
        const std::map<std::string, float> expected = dialogue_factors(c, folder);
        write_file(folder / "case.toml", case_file_of(c));
        std::string every_criterion;
        // One --criterion flag per key the dialogue reported, e.g. seven flags for seven keys, so
        // analyse produces one result per criterion and the entry count can be compared with the
        // map's size.
        for (const auto& [key, factor] : expected) every_criterion += " --criterion " + key;
        const testing::ProgramRun run = run_in(folder, "analyse case.toml" + every_criterion);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const Json results = Json::parse(read_file(folder / "case.results.json"));
        const Json& entries = results["laminates"][0]["results"];
        ASSERT_EQ(entries.size(), expected.size());
        for (const Json& entry : entries) {
            const std::string key = entry["criterion"].get<std::string>();
            SCOPED_TRACE(key);
            // Each entry must have status "fails" before its reserve factor is compared; the float
            // comparison that follows is exact, with no tolerance.
            ASSERT_EQ(entry["status"], "fails");
            EXPECT_EQ(entry["reserve_factor"].get<float>(), expected.at(key));
        }
    }
}

// Two load cases: tension with ultimate factor 1.5 and shear with 2. Other tests edit this text by
// find and replace on its exact substrings, so those substrings must stay as they are.
const std::string CASE = std::string("# a carbon plate, two load cases\n") + testing::CARBON_MATERIAL + R"(
[laminates.quasi]
layup = "[0/±45/90]s"
material = "carbon"

[environment]
stress_free_temperature = 177
service_temperature = 21
moisture_change = 0.5

[[load_cases]]
name = "tension"
Nxx = 100e3
ultimate_factor = 1.5

[[load_cases]]
name = "shear"
Nxy = 50e3
ultimate_factor = 2
)";

TEST(Analyse, WritesTheTableTheDocumentAndTheSummary) {
    const fs::path folder = make_scratch_folder("analyse-results");
    write_file(folder / "plate.toml", CASE);
    // The output folder does not exist yet: the run makes it.
    const testing::ProgramRun run = run_in(folder, "analyse plate.toml -o out --criterion tsai-wu --criterion max-stress");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string table = read_file(folder / "out" / "plate.results.csv");
    std::istringstream lines(table);
    std::string header, row;
    std::getline(lines, header);
    // The header keeps a trailing \r because the table's rows end in CR LF and getline strips only
    // the LF.
    EXPECT_EQ(header,
              "laminate,load_case,criterion,ultimate_factor,status,reserve_factor,margin_of_safety,ply,face,mode,"
              "first_fiber_factor,first_fiber_margin,last_ply_factor,last_ply_margin,events,ending\r");
    int rows = 0;
    while (std::getline(lines, row)) ++rows;
    EXPECT_EQ(rows, 4);  // 2 load cases x the 2 criteria asked for
    const Json document = Json::parse(read_file(folder / "out" / "plate.results.json"));
    // The criteria asked for as tsai-wu and max-stress appear in the document as maximum_stress
    // and tsai_wu, in that order.
    EXPECT_EQ(document["input"]["criteria"], Json::parse(R"(["maximum_stress", "tsai_wu"])"));
    const Json& laminate = document["laminates"][0];
    const Json& governing = laminate["governing"];
    // The lowest margin of the four results governs.
    float lowest = 1e30f;
    for (const Json& entry : laminate["results"]) {
        const float margin = entry["margin_of_safety"].get<float>();
        lowest = std::min(lowest, margin);
        // Margin = reserve factor / ultimate factor - 1, worked in double and cast to float; e.g.
        // a reserve factor of 3 under tension (1.5) gives a margin of 1. The comparison is exact.
        EXPECT_EQ(margin, static_cast<float>(static_cast<double>(entry["reserve_factor"].get<float>()) /
                                                 (entry["load_case"] == "tension" ? 1.5 : 2.0) -
                                             1.0));
    }
    EXPECT_EQ(governing["margin_of_safety"].get<float>(), lowest);
    // The summary on standard output names the same load case the document calls governing.
    EXPECT_NE(run.out.find("governing: load case \"" + governing["load_case"].get<std::string>() + "\" under "),
              std::string::npos)
        << run.out;
    // "[0/±45/90]s" expands to eight plies: 0, +45, -45, 90 and their mirror image.
    EXPECT_NE(run.out.find("laminate quasi [0/±45/90]s: 8 plies"), std::string::npos) << run.out;
}

// One refused run: the text written as case.toml, the command line after the program name, the
// expected exit status and a piece of the expected error text.
struct BadRun {
    const char* what;
    std::string case_text;
    std::string arguments;
    int status;
    std::string message;
};

TEST(Analyse, BadInputEndsWithAMessageAndWritesNothing) {
    // Status 2 for input refused before any analysis, 1 for a case that reads but cannot be
    // analysed (an [ABD] that cannot be inverted, strengths out of the Tsai-Wu coefficients'
    // range).
    const std::vector<BadRun> cases = {
        {"a typo in a key", std::string(CASE).replace(CASE.find("nu12"), 4, "nu_12"), "analyse case.toml", 2,
         "velmora: case.toml:6:1: materials.carbon.nu_12: unknown key; the keys allowed here are"},
        {"a malformed layup", std::string(CASE).replace(CASE.find("[0/±45/90]s"), std::string("[0/±45/90]s").size(), "[0/±45/90)s"),
         "analyse case.toml", 2,
         "velmora: case.toml:19:19: laminates.quasi.layup: malformed layup \"[0/±45/90)s\": expected '/' or ']' "
         "(character 10)"},
        {"a missing case file", CASE, "analyse other.toml", 2,
         "velmora: cannot read the case file other.toml: it does not exist or is not a regular file"},
        {"an unknown criterion", CASE, "analyse case.toml --criterion buckling", 2, "velmora: unknown criterion buckling"},
        {"no case file", CASE, "analyse", 2, "velmora: analyse needs a case file"},
        {"-C with analyse", CASE, "-C . analyse case.toml", 2, "velmora: -C is for the dialogue"},
        {"an output folder whose parent does not exist", CASE, "analyse case.toml -o nowhere/results", 2,
         "velmora: cannot make the output folder nowhere/results: no such folder: nowhere"},
        {"an output folder that is a file", CASE, "analyse case.toml -o case.toml", 2,
         "velmora: not a folder: case.toml"},
        {"an output folder made for a run that ends without results",
         std::string(CASE).replace(CASE.find("ply_thickness = 0.125e-3"), 24, "ply_thickness = 1e-30"),
         "analyze case.toml -o new", 1, "velmora: laminate quasi: the laminate stiffness matrix [ABD] cannot be inverted"},
        {"an output that would replace the load-case table",
         "load_case_file = \"case.results.csv\"\n" + CASE, "analyse case.toml", 2,
         "velmora: the result file ./case.results.csv would replace the input case.results.csv"},
        {"strengths the Tsai-Wu coefficients cannot hold",
         std::string(CASE).replace(CASE.find("Xt = 1500e6\nXc = 1500e6\nYt = 40e6\nYc = 246e6\nS = 68e6"), 53,
                                   "Xt = 1e23\nXc = 1e23\nYt = 1e23\nYc = 1e23\nS = 1e23"),
         "analyse case.toml", 1,
         "velmora: laminate quasi: the strengths of material \"carbon\" are outside the range the Tsai-Wu "
         "coefficients can hold (F11 underflows single precision)"},
        {"a laminate that cannot be inverted",
         std::string(CASE).replace(CASE.find("ply_thickness = 0.125e-3"), 24, "ply_thickness = 1e-30"),
         "analyse case.toml", 1, "velmora: laminate quasi: the laminate stiffness matrix [ABD] cannot be inverted"},
    };
    for (const BadRun& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = make_scratch_folder("analyse-bad");
        write_file(folder / "case.toml", c.case_text);
        // A case.results.csv is in place before each run; it must come out unchanged, so a refused
        // run neither replaces nor removes an earlier result. One case also names it as its
        // load-case file.
        write_file(folder / "case.results.csv", "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\nx,1,0,0,0,0,0\n");
        std::vector<std::string> names_before;
        // The folder's names before and after, sorted since directory_iterator gives no order, so
        // any file or folder the run leaves, such as an -o folder, shows up as a difference.
        for (const auto& entry : fs::directory_iterator(folder)) names_before.push_back(entry.path().filename());
        const testing::ProgramRun run = run_in(folder, c.arguments);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        std::vector<std::string> names_after;
        for (const auto& entry : fs::directory_iterator(folder)) names_after.push_back(entry.path().filename());
        std::sort(names_before.begin(), names_before.end());
        std::sort(names_after.begin(), names_after.end());
        EXPECT_EQ(names_after, names_before);
        EXPECT_EQ(read_file(folder / "case.results.csv"), "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\nx,1,0,0,0,0,0\n");
    }
}

// Each load case followed to the last ply gets its load-strain picture and
// each laminate its envelope picture, in a folder beside the results; the
// pictures an earlier run drew for a load case since dropped go, the user's
// own files stay, and every picture renders.
TEST(Analyse, DrawsThePicturesOfTheProgressiveCases) {
    const fs::path folder = make_scratch_folder("analyse-pictures");
    std::string text = CASE;
    // 22 is the length of "ultimate_factor = 1.5\n"; the replacement makes the tension case
    // progressive and leaves shear as it was.
    text.replace(text.find("ultimate_factor = 1.5\n"), 22, "ultimate_factor = 1.5\nprogressive = true\n");
    // A third load case, bending and twisting, also progressive, and a last-ply envelope in the
    // Nxx-Nxy plane over 37 directions.
    text += "\n[[load_cases]]\nname = \"bend/twist\"\nMxx = 20\nMxy = 5\nprogressive = true\n"
            "\n[last_ply_envelope]\nresultants = [\"Nxx\", \"Nxy\"]\ndirections = 37\n";
    write_file(folder / "plate.toml", text);
    const fs::path pictures = folder / "plate.pictures";
    // The pictures folder exists before the run, holding a picture for a load case the case file
    // no longer has and a file of the user's own.
    fs::create_directory(pictures);
    write_file(pictures / "load-strain.quasi.dropped.svg", "<svg/>");
    write_file(pictures / "notes.txt", "mine");

    const testing::ProgramRun run = run_in(folder, "analyse plate.toml");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Three pictures: a load-strain picture for each of the two progressive cases and one envelope
    // picture for the laminate; the shear case is not progressive and gets none.
    EXPECT_NE(run.out.find("pictures: 3 pictures in ./plate.pictures"), std::string::npos) << run.out;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pictures)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"last-ply-envelope.quasi.svg", "load-strain.quasi.bend_twist.svg",
                                               "load-strain.quasi.tension.svg", "notes.txt"}));
    EXPECT_EQ(read_file(pictures / "notes.txt"), "mine");
    for (const std::string& name : names) {
        if (!name.ends_with(".svg")) continue;
        SCOPED_TRACE(name);
        const std::string svg = read_file(pictures / name);
        // An empty string means no problem: each SVG must be well-formed XML and must render to a
        // PNG.
        EXPECT_EQ(testing::xml_problem(svg), "");
        EXPECT_EQ(testing::render_svg(pictures / name, folder / "picture.png"), "");
    }
    // Bending alone is drawn by the strains its curvatures give at the faces.
    EXPECT_NE(read_file(pictures / "load-strain.quasi.bend_twist.svg").find("curvature along the moments × H/2"),
              std::string::npos);
}

// The cells of a comma-separated table by column name, rows ending with CR LF.
std::map<std::string, std::vector<std::string>> columns_of(const std::string& text) {
    // Splits on every comma with no quoting, so a cell holding a comma would shift its row's
    // columns.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Dropped so the last cell of each CR LF row compares equal to the other table's.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Starts with one empty cell, so "a,,b" gives three cells and an empty line gives one.
        std::vector<std::string> cells{""};
        for (const char ch : line) {
            if (ch == ',') cells.emplace_back(); else cells.back() += ch;
        }
        rows.push_back(cells);
    }
    std::map<std::string, std::vector<std::string>> columns;
    // Column name to its cells from top to bottom; rows.at(0) throws on empty text, and a row
    // shorter than the header makes at(c) throw rather than read past its end.
    for (std::size_t c = 0; c < rows.at(0).size(); ++c)
        for (std::size_t r = 1; r < rows.size(); ++r) columns[rows[0][c]].push_back(rows[r].at(c));
    return columns;
}

// A case file's first-ply envelopes are the dialogue's: every column of the
// dialogue's "Envelop.csv" (of its three criteria) holds the same cells in the
// case file's table, the modes by their keys; the other criteria have their
// columns beside them, and each laminate its picture.
TEST(Analyse, FirstPlyEnvelopesAreTheDialoguesOwn) {
    const Equivalent c{"the example laminate",
                       {CARBON},
                       {{1, "0"}, {1, "45"}, {1, "-45"}, {1, "90"}, {1, "90"}, {1, "-45"}, {1, "45"}, {1, "0"}},
                       {"177", "21"},
                       "0.5",
                       {"1", "0", "0", "0", "0", "0"}};
    const fs::path folder = make_scratch_folder("analyse-envelopes");
    write_data_files(c, folder);
    // The dialogue's own run for the same laminate and environment writes Envelop.csv into the
    // folder.
    const testing::ProgramRun dialogue = testing::run_velmora(folder, "2\ny\ny\ny\ny\ny\ny\n1\n2\n177\n21\n0.5\ny\n3\n\n");
    ASSERT_EQ(dialogue.exit_status, 0) << dialogue.err;
    // The case file asks for all seven criteria and first-ply envelopes in the Nxx-Nyy plane.
    write_file(folder / "case.toml", case_file_of(c) +
                                         "\n[analysis]\ncriteria = [\"max-stress\", \"tsai-hill\", \"tsai-wu\", "
                                         "\"max-strain\", \"hoffman\", \"hashin\", \"puck\"]\n"
                                         "\n[envelope]\nresultants = [\"Nxx\", \"Nyy\"]\n");
    const testing::ProgramRun run = run_in(folder, "analyse case.toml");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("first-ply envelopes in the Nxx-Nyy plane by 7 criteria"), std::string::npos) << run.out;

    const auto expected = columns_of(read_file(folder / "Envelop.csv"));
    const auto written = columns_of(read_file(folder / "case.first-ply-envelopes.csv"));
    // 41 columns in all: seven groups of five or six columns after laminate and point.
    EXPECT_EQ(written.size(), 2 + 6 + 5 + 5 + 6 + 5 + 6 + 6u);  // laminate, point and each criterion's group
    // One row per envelope point, each naming the single laminate "plate".
    EXPECT_EQ(written.at("laminate"), std::vector<std::string>(model::ENVELOPE_POINTS, "plate"));
    for (const auto& [name, cells] : expected) {
        SCOPED_TRACE(name);
        std::vector<std::string> keys = cells;
        // Mode columns are compared after lowercasing the dialogue's cells, since the case file's
        // table holds modes as lowercase keys.
        if (name.ends_with("_mode"))
            for (std::string& cell : keys)
                for (char& ch : cell) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(written.at(name), keys);
    }
    // Four criteria of the case file's table, each with status "fails" at every envelope point.
    for (const std::string group : {"max_strain", "hoffman", "hashin", "puck"})
        EXPECT_EQ(written.at(group + "_status"), std::vector<std::string>(model::ENVELOPE_POINTS, "fails")) << group;

    const Json document = Json::parse(read_file(folder / "case.results.json"));
    const Json& envelopes = document["laminates"][0]["first_ply_envelopes"];
    EXPECT_EQ(envelopes["resultants"], Json::parse(R"(["Nxx", "Nyy"])"));
    ASSERT_EQ(envelopes["criteria"].size(), 7u);
    // The envelope picture goes into case.pictures, beside the results.
    const std::string picture = read_file(folder / "case.pictures" / "first-ply-envelopes.plate.svg");
    EXPECT_EQ(testing::xml_problem(picture), "");
    for (const char* title : {"Maximum stress", "Tsai-Wu", "Maximum strain", "Hoffman", "Hashin", "Puck"})
        EXPECT_NE(picture.find(title), std::string::npos) << title;
}

TEST(Analyse, HelpDocumentsBothRoutes) {
    const fs::path folder = make_scratch_folder("analyse-help");
    // Both the program-wide --help and analyse --help exit with 0 and print the analyse usage as
    // well as the dialogue's -C option.
    for (const std::string arguments : {"--help", "analyse --help"}) {
        const testing::ProgramRun run = run_in(folder, arguments);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_NE(run.out.find("velmora analyse CASE.toml [-o DIR] [--criterion NAME]..."), std::string::npos);
        EXPECT_NE(run.out.find("-C, --directory DIR"), std::string::npos);
    }
}

}  // namespace
}  // namespace velmora

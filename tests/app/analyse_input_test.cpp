// `velmora analyse` on input it must not take as it is: each is refused with
// a message naming where it is and nothing is written, names are printed so
// that they cannot drive the terminal, and angles a half turn apart give one
// laminate.

#include "report/result_document.hpp"
#include "support/program_runner.hpp"
#include "support/study_case.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
using testing::run_in;
using testing::write_file;

const std::string MATERIAL = testing::CARBON_MATERIAL;

const std::string PLATE = MATERIAL + R"(
[laminates.plate]
layup = "[0/±45/90]s"
material = "carbon"

[environment]
stress_free_temperature = 177
service_temperature = 21

[[load_cases]]
name = "tension"
Nxx = 100e3
)";

// Replaces the first occurrence of from. The expectation flags a missing one, because
// std::string::replace would otherwise throw std::out_of_range on npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Sorted so that the lists taken before and after a run compare equal whatever order the directory
// iteration gives.
std::vector<std::string> entries_of(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// status is 2 when the input itself is refused, and 1 when the input reads but cannot be analysed.
struct Refused {
    const char* what;
    std::string case_text;
    std::string table;  // loads.csv beside the case file, when not empty
    int status;
    std::string message;  // the whole of standard error
};

TEST(AnalyseInput, EachBadInputIsRefusedWhereItIsAndNothingIsWritten) {
    const std::string header = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n";
    const std::string with_table = "load_case_file = \"loads.csv\"\n" + PLATE;
    std::string deep_key = "a";
    // Key k of the chain starts at column 2k - 1. The 33rd key, one past the 32 levels allowed,
    // therefore sits at column 65, and at 66 behind the [ of a table header.
    for (int i = 0; i < 50000; ++i) deep_key += ".a";
    // Each column points at the value or field at fault: 18 is the opening quote of
    // load_case_file's string, 4 is the byte 0xFF after "bad", 3 is the Nxx field after "t,", and
    // 16 is where -4590, character 7 of the layup, begins. Replacing Xt = 1500e6 with 1e-8 puts
    // the strengths 1.5e17 apart.
    const std::vector<Refused> cases = {
        {"a key 50 000 deep (the parser's stack)", deep_key + " = 1\n" + PLATE, "", 2,
         "velmora: case.toml:1:65: keys, tables and arrays are nested more than 32 levels deep\n"},
        {"a table header 50 000 deep (the parser's stack)", PLATE + "[" + deep_key + "]\n", "", 2,
         "velmora: case.toml:28:66: keys, tables and arrays are nested more than 32 levels deep\n"},
        {"a case file beyond 16 MiB", PLATE + std::string(16 * 1024 * 1024, '#'), "", 2,
         "velmora: case.toml: the case file is larger than 16 MiB; load cases in bulk belong in a load-case "
         "table (`load_case_file`)\n"},
        {"a table path holding NUL", "load_case_file = \"loads.csv\\u0000other\"\n" + PLATE, header + "t,1,0,0,0,0,0\n",
         2, "velmora: case.toml:1:18: load_case_file: a path cannot hold the character NUL (\\u0000)\n"},
        {"a table name that is not UTF-8", with_table, header + "ok,1,0,0,0,0,0\nbad\xFF,1,0,0,0,0,0\n", 2,
         "velmora: loads.csv:3:4: field name: the name is not UTF-8 text (byte 0xFF)\n"},
        {"an ultimate factor whose margins overflow", replaced(PLATE, "Nxx = 100e3", "Nxx = 100e3\nultimate_factor = 1e-40"),
         "", 2, "velmora: case.toml:28:19: load_cases[1].ultimate_factor: must be a number from 0.001 to 1000\n"},
        {"Tsai-Wu strengths 1.5e17 apart",
         replaced(PLATE, "Xt = 1500e6", "Xt = 1e-8"), "", 1,
         "velmora: laminate plate: the strengths of material \"carbon\" are too unequal for the Tsai-Wu criterion "
         "to resolve its factors (F1 outweighs the quadratic terms: a compressive and a tensile strength about 5e8 "
         "times apart or more); the case cannot be analysed\n"},
        {"a load so small the laminate fails beyond single precision",
         PLATE + "[[load_cases]]\nname = \"tiny\"\nNxx = 1e-37\n", "", 1,
         "velmora: laminate plate: load case \"tiny\" fails only at a factor, or with a margin of safety, beyond the "
         "range of single precision (3.4e38) (check the size of its loads); the case cannot be analysed\n"},
        {"a slash left out of a layup", replaced(PLATE, "[0/±45/90]s", "[45/0/-4590]3s"), "", 2,
         "velmora: case.toml:18:16: laminates.plate.layup: malformed layup \"[45/0/-4590]3s\": an angle lies between "
         "-360 and 360 degrees (character 7)\n"},
        {"a laminate with no plies", replaced(PLATE, "layup = \"[0/±45/90]s\"\n", ""), "", 2,
         "velmora: case.toml:17:1: laminates.plate: the laminate has no plies; give them as `layup` (notation) or "
         "as `plies` (a list)\n"},
        {"the table named after a table", PLATE + "load_case_file = \"loads.csv\"\n", header + "t,1,0,0,0,0,0\n", 2,
         "velmora: case.toml:28:1: load_cases[1].load_case_file: unknown key; the keys allowed here are name, Nxx, "
         "Nyy, Nxy, Mxx, Myy, Mxy, ultimate_factor, progressive; `load_case_file` is a key of the top level: write it "
         "before the first table\n"},
        {"a name of the case file repeated in the table", with_table, header + "tension,1,0,0,0,0,0\n", 2,
         "velmora: loads.csv:2:1: field name: load case \"tension\" is named twice (first at case.toml:27:8); "
         "every load case needs a name of its own\n"},
        {"a control character in a message", with_table, header + "t,1\x1B[2J\a,0,0,0,0,0\n", 2,
         "velmora: loads.csv:2:3: field Nxx: \"1\\u001b[2J\\u0007\" is not a number\n"},
    };
    // Each case gets a fresh folder. Comparing its entries before and after the run shows that a
    // refusal creates and removes nothing.
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = make_scratch_folder("analyse-input-refused");
        write_file(folder / "case.toml", c.case_text);
        if (!c.table.empty()) write_file(folder / "loads.csv", c.table);
        const std::vector<std::string> before = entries_of(folder);
        // A refusal must also print nothing to standard output; only the one message on standard
        // error is allowed.
        const testing::ProgramRun run = run_in(folder, "analyse case.toml");
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(entries_of(folder), before);
    }
}

// Names may hold any character a TOML string or a table cell can: control
// characters reach the console as \u escapes, bytes that are not UTF-8
// (which only a file name can bring) as U+FFFD, on the console and in the
// JSON document alike, which stays UTF-8.
TEST(AnalyseInput, NamesAreShownSoThatTheyCannotDriveTheTerminal) {
    const fs::path folder = make_scratch_folder("analyse-input-names");
    // The literal is split after \x1B because the hex escape would otherwise take the following a
    // as one of its digits.
    const std::string case_name = "pl\x1B" "ate\xFF.toml";
    write_file(folder / case_name,
               "load_case_file = \"loads.csv\"\n" +
                   replaced(replaced(PLATE, "[laminates.plate]", "[laminates.\"pl\\u0007ate\\u202e\"]"), "\"tension\"",
                            "\"gust \\u001b[2J\\r\""));
    write_file(folder / "loads.csv", "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\nrow\x1B]0;title\a,300e3,0,9e4,0,0,0\n");
    const testing::ProgramRun run = run_in(folder, "analyse '" + case_name + "'");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Any byte below 0x20 other than newline fails the check, so no control character reaches the
    // console, while the bytes of U+FFFD pass.
    for (const char c : run.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    // The 2 load cases are the renamed one in the case file and the one row of the table; the 0xFF
    // in the file name shows as U+FFFD.
    EXPECT_NE(run.out.find("VELMORA 1.0.0: pl\\u001bate\uFFFD.toml: 1 laminate, 2 load cases"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("laminate pl\\u0007ate\\u202e [0/±45/90]s: 8 plies"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("row\\u001b]0;title\\u0007"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("results: ./pl\\u001bate\uFFFD.results.csv"), std::string::npos) << run.out;
    // The JSON document reads back (its reader refuses what is not UTF-8).
    const Json document = Json::parse(read_file(folder / "pl\x1B" "ate\xFF.results.json"));
    // The file name keeps its ESC and shows 0xFF as U+FFFD, while load-case names come back with
    // their raw control characters, so the escaping applies to the console only.
    EXPECT_EQ(document["case_file"], "pl\x1B" "ate\uFFFD.toml");
    EXPECT_EQ(document["input"]["load_cases"][0]["name"], "gust \x1B[2J\r");
    EXPECT_EQ(document["input"]["load_cases"][1]["name"], "row\x1B]0;title\a");
}

// A ply at theta + 180 is the same ply: whatever turn its angles are written
// in, a laminate gives the same results to the bit, with residual stresses,
// under in-plane shear and bending, by every criterion, to the last ply.
TEST(AnalyseInput, AnglesAHalfTurnApartGiveTheSameLaminate) {
    const fs::path folder = make_scratch_folder("analyse-input-angles");
    std::string text = MATERIAL;
    // Each of these layups reduces modulo 180 to [0/90]2s: -90, 270 and -270 become 90, and 180
    // and -180 become 0.
    const std::vector<std::string> layups = {"[0/90]2s", "[0/-90]2s", "[180/90]2s", "[0/270]2s", "[-180/-270]2s"};
    for (std::size_t i = 0; i < layups.size(); ++i)
        text += "[laminates.l" + std::to_string(i) + "]\nlayup = \"" + layups[i] + "\"\nmaterial = \"carbon\"\n";
    // The explicit list is [0/90]2s expanded, with each angle written in another turn, including
    // -360 at the limit of the range.
    text += "[laminates.listed]\nmaterial = \"carbon\"\nplies = [-360, 270, 180, -90, -90, 180, 270, -360]\n";
    text += R"(
[environment]
stress_free_temperature = 177
service_temperature = -55
moisture_change = 0.5

[analysis]
progressive = true

[[load_cases]]
name = "shear"
Nxy = 50e3

[[load_cases]]
name = "shear and bending"
Nxy = -30e3
Mxx = 12
Myy = -4
)";
    write_file(folder / "case.toml", text);
    const testing::ProgramRun run = run_in(folder, "analyse case.toml");
    // Status 0 shows that every laminate was analysed, including the ones written in other turns.
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Each laminate's rows of the results and events tables, without its name.
    const auto rows_by_laminate = [&](const std::string& file) {
        std::map<std::string, std::string> rows;
        std::istringstream lines(read_file(folder / file));
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            const std::size_t comma = line.find(',');
            rows[line.substr(0, comma)] += line.substr(comma) + "\n";
        }
        return rows;
    };
    for (const std::string file : {"case.results.csv", "case.events.csv"}) {
        SCOPED_TRACE(file);
        const std::map<std::string, std::string> rows = rows_by_laminate(file);
        // The six laminates are l0 to l4 and listed, and each must match l0's rows exactly.
        ASSERT_EQ(rows.size(), 6u);
        for (const auto& [laminate, its_rows] : rows) EXPECT_EQ(its_rows, rows.at("l0")) << laminate;
    }
    // The ply angles are echoed as analysed; the notation as written.
    const Json document = Json::parse(read_file(folder / "case.results.json"));
    for (const Json& laminate : document["input"]["laminates"]) {
        std::vector<float> angles;
        for (const Json& ply : laminate["plies"]) angles.push_back(ply["angle_degrees"].get<float>());
        // Every laminate's angles are echoed after reduction to 0 and 90.
        EXPECT_EQ(angles, (std::vector<float>{0, 90, 0, 90, 90, 0, 90, 0})) << laminate["name"];
    }
    // Index 2 is l2 in case-file order, and its notation is echoed as written, without reduction.
    EXPECT_EQ(document["input"]["laminates"][2]["layup"], "[180/90]2s");

    // 360 is accepted, but 450 is refused with status 2, and the message points at its first
    // character, character 6 of the layup.
    write_file(folder / "case.toml", text + "[laminates.beyond]\nlayup = \"[360/450]2s\"\nmaterial = \"carbon\"\n");
    const testing::ProgramRun beyond = run_in(folder, "analyse case.toml");
    EXPECT_EQ(beyond.exit_status, 2);
    EXPECT_NE(beyond.err.find("laminates.beyond.layup: malformed layup \"[360/450]2s\": an angle lies between -360 "
                              "and 360 degrees (character 6)"),
              std::string::npos)
        << beyond.err;
}

}  // namespace
}  // namespace velmora

// Which results `velmora analyse` writes, through the real program: every row
// or each laminate's governing rows ([analysis] results), CSV with or without
// the JSON document ([analysis] formats), rows in load-case order across the
// pieces the load cases are analysed in, and bad values refused naming the
// file, line and field.

#include "files/file_fixtures.hpp"
#include "support/program_runner.hpp"
#include "support/study_case.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::make_scratch_folder;
using testing::read_file;
using testing::run_velmora_command;
using testing::StudyCase;
using testing::study_case_text;
using testing::write_file;

testing::ProgramRun analyse(const fs::path& folder, const std::string& arguments) {
    return run_velmora_command(folder, "", "analyse " + arguments);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The case file with `keys` added to its [analysis] table.
std::string with_analysis_keys(StudyCase c, const std::string& keys) {
    std::string text = study_case_text(c);
    const std::string table = "\n[analysis]\n";
    const std::size_t at = text.find(table);
    if (at == std::string::npos) return text + table + keys;
    return text.insert(at + table.size(), keys);
}

// Load cases of rising Nxx, with a peak at `peak`: the governing case of
// every criterion, and followed to the last ply where `progressive` is.
std::string load_table(std::size_t count, std::size_t peak) {
    std::string table = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor,progressive\n";
    for (std::size_t i = 0; i < count; ++i) {
        const double nxx = i == peak ? 400e3 : 1e3 + static_cast<double>(i % 1000);
        table += "case " + std::to_string(i) + "," + std::to_string(nxx) + ",0,2e3,0,0,0,," +
                 (i == peak || i == 3 ? "true" : "") + "\n";
    }
    return table;
}

// One run of every row, then the same case with governing rows only and with
// CSV only: the summary stays the same; the governing table is the header and
// the rows of the full table that the summary names, in load-case order; the
// JSON document's results shrink to the same rows; CSV only leaves the
// table as it was and removes the earlier JSON document. The load cases are
// more than one piece, the governing one in the second.
TEST(AnalyseStreaming, GoverningRowsAndFormatsKeepTheFullRunsRows) {
    const fs::path folder = make_scratch_folder("analyse-streaming");
    const std::size_t count = 20000;
    const std::size_t peak = 17000;
    write_file(folder / "loads.csv", load_table(count, peak));
    StudyCase c;
    c.load_case_file = "loads.csv";
    write_file(folder / "case.toml", study_case_text(c));
    const testing::ProgramRun all = analyse(folder, "case.toml");
    ASSERT_EQ(all.exit_status, 0) << all.err;
    const std::string all_table = read_file(folder / "case.results.csv");
    const std::string all_document = read_file(folder / "case.results.json");
    const std::string all_events = read_file(folder / "case.events.csv");
    const std::vector<std::string> rows = lines_of(all_table);
    ASSERT_EQ(rows.size(), 1 + 3 * count);
    for (std::size_t i = 0; i < count; i += 997)
        EXPECT_EQ(rows[1 + 3 * i].rfind("plate,case " + std::to_string(i) + ",", 0), 0u) << i;
    EXPECT_NE(all.out.find("governing: load case \"case 17000\""), std::string::npos) << all.out;

    write_file(folder / "case.toml", with_analysis_keys(c, "results = \"governing\"\n"));
    const testing::ProgramRun governing = analyse(folder, "case.toml");
    ASSERT_EQ(governing.exit_status, 0) << governing.err;
    EXPECT_EQ(governing.out, all.out);
    const std::vector<std::string> kept = lines_of(read_file(folder / "case.results.csv"));
    // Each criterion's first-ply and last-ply governing case is the peak.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0], rows[0]);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(kept[1 + k], rows[1 + 3 * peak + k]);
    const std::string document = read_file(folder / "case.results.json");
    EXPECT_LT(document.size(), all_document.size() / 2);  // the input's load cases stay
    EXPECT_EQ(document.find("\"load_case\": \"case 3\""), std::string::npos);
    EXPECT_NE(document.find("\"load_case\": \"case 17000\""), std::string::npos);
    const std::string events = read_file(folder / "case.events.csv");
    EXPECT_EQ(events.find("case 3,"), std::string::npos);
    EXPECT_NE(events.find("plate,case 17000,"), std::string::npos);
    EXPECT_NE(all_events.find("plate,case 3,"), std::string::npos);

    write_file(folder / "case.toml", with_analysis_keys(c, "formats = [\"csv\"]\n"));
    const testing::ProgramRun csv_only = analyse(folder, "case.toml");
    ASSERT_EQ(csv_only.exit_status, 0) << csv_only.err;
    EXPECT_EQ(read_file(folder / "case.results.csv"), all_table);
    EXPECT_EQ(read_file(folder / "case.events.csv"), all_events);
    EXPECT_FALSE(fs::exists(folder / "case.results.json"));
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("spool"), std::string::npos) << entry.path();
}

TEST(AnalyseStreaming, BadResultsAndFormatsAreRefusedAndNothingIsWritten) {
    const struct {
        const char* keys;
        const char* message;
    } cases[] = {
        {"results = \"some\"\n", "analysis.results: must be \"all\" or \"governing\"\n"},
        {"results = 1\n", "analysis.results: "},
        {"formats = [\"csv\", \"xml\"]\n",
         "analysis.formats[2]: unknown format \"xml\"; the formats are csv, json\n"},
        {"formats = [\"csv\", \"csv\"]\n", "analysis.formats[2]: \"csv\" is listed twice\n"},
        {"formats = [\"json\"]\n", "analysis.formats: must hold \"csv\""},
        {"formats = []\n", "analysis.formats: must be a list of formats"},
        {"formats = \"csv\"\n", "analysis.formats: must be a list of formats"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const fs::path folder = make_scratch_folder("analyse-streaming-bad");
        write_file(folder / "case.toml", with_analysis_keys(StudyCase{}, c.keys));
        const testing::ProgramRun run = analyse(folder, "case.toml");
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err.rfind("velmora: case.toml:", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(std::string(": ") + c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder / "case.results.csv"));
    }
}

}  // namespace
}  // namespace velmora

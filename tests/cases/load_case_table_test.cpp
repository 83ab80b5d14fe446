/*
 * Tests for read_load_case_table, which reads a CSV table of load cases and appends them to a
 * vector, or throws CaseFileError of kind unusable_input. It takes either a whole text or a
 * stream, and the stream form can also report each case's line. A LoadCase of defaults supplies
 * the factor and the progressive flag wherever the table leaves them out. Columns are found by
 * header name in any order, case, quoting or unit suffix. Errors are placed by file, line, column
 * and field. Limits on table size and on the count of load cases are tested at their edges.
 */
#include "cases/case_file_error.hpp"
#include "cases/load_case_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using velmora::input::CaseFileError;
using velmora::input::read_load_case_table;
using velmora::model::LoadCase;

// The defaults LoadCase carries only the factor and the progressive flag that rows leave empty or
// have no column for.
std::vector<LoadCase> read(const std::string& text, float default_factor = 1.5f, bool progressive = false) {
    LoadCase defaults;
    defaults.ultimate_factor = default_factor;
    defaults.progressive = progressive;
    std::vector<LoadCase> cases;
    read_load_case_table(text, "loads.csv", defaults, cases);
    return cases;
}

// Blank lines are skipped but still counted, the cells " 1e5 " and "+1" are read as numbers, and
// the byte-order mark does not become part of the first column name.
TEST(LoadCaseTable, ReadsRowsAsExported) {
    // A byte-order mark, CR LF, blanks around cells, an empty line.
    const auto cases = read("\xEF\xBB\xBFname,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\r\n"
                            "take-off, 1e5 ,0,-2.5e4,0,0,0\r\n"
                            "\r\n"
                            "gust,-8e4,+1,0,15,0,1e-3\r\n");
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].name, "take-off");
    EXPECT_EQ(cases[0].loads[1], 1e5f);
    EXPECT_EQ(cases[0].loads[3], -2.5e4f);
    EXPECT_EQ(cases[1].loads[2], 1.0f);
    EXPECT_EQ(cases[1].loads[6], 1e-3f);
    EXPECT_EQ(cases[1].ultimate_factor, 1.5f);
}

TEST(LoadCaseTable, TakesAnUltimateFactorColumnWithEmptyCellsForTheDefault) {
    // The empty cell of row b falls back to the default 1.25 passed here.
    const auto cases = read("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor\n"
                            "a,1,0,0,0,0,0,2\n"
                            "b,1,0,0,0,0,0,\n",
                            1.25f);
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].ultimate_factor, 2.0f);
    EXPECT_EQ(cases[1].ultimate_factor, 1.25f);
}

TEST(LoadCaseTable, TakesAProgressiveColumnAfterTheFactor) {
    const auto cases = read("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor,progressive\n"
                            "a,1,0,0,0,0,0,,true\n"
                            "b,1,0,0,0,0,0,2,false\n"
                            "c,1,0,0,0,0,0,,\n",
                            1.5f, true);
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_TRUE(cases[0].progressive);
    EXPECT_FALSE(cases[1].progressive);
    EXPECT_TRUE(cases[2].progressive);  // the case file's default
    // A progressive column may come without an ultimate_factor column. The factor then stays at
    // the default, 1.5.
    const auto alone = read("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,progressive\na,1,0,0,0,0,0,true\n");
    EXPECT_TRUE(alone[0].progressive);
    EXPECT_EQ(alone[0].ultimate_factor, 1.5f);
}

// Headers as spreadsheets and post-processors write them: columns in any
// order and case, units in brackets, quoted cells. Each is read as the plain
// table is.
TEST(LoadCaseTable, ReadsTheColumnsByTheirNames) {
    const auto plain = read("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor,progressive\n"
                            "a b,1,2,3,4,5,6,2,true\n");
    // Each variant must read as `plain` does: reordered columns, names differing only in case or
    // wrapped in blanks, unit suffixes in brackets, and quoted headers and cells.
    const std::vector<std::string> variants = {
        "Mxy,Myy,Mxx,Nxy,Nyy,Nxx,name,progressive,ultimate_factor\n6,5,4,3,2,1,a b,true,2\n",
        " NAME , nxx,NYY,nXy,Mxx,Myy,Mxy,Ultimate_Factor,PROGRESSIVE \r\na b,1,2,3,4,5,6,2,true\r\n",
        "name,Nxx [N/mm],Nyy [N/mm] ,Nxy[N/mm],Mxx [N],Myy [N],Mxy [N],ultimate_factor [-],progressive\n"
        "a b,1,2,3,4,5,6,2,true\n",
        "\"name\",\"Nxx [N/m]\",\"Nyy\",\"Nxy\",\"Mxx\",\"Myy\",\"Mxy\",\"ultimate_factor\",\"progressive\"\n"
        "\"a b\",\"1\", \"2\" ,3,4,5,6,\"2\",\"true\"\n",
    };
    for (const std::string& text : variants) {
        SCOPED_TRACE(text);
        const auto cases = read(text);
        ASSERT_EQ(cases.size(), 1u);
        EXPECT_EQ(cases[0].name, plain[0].name);
        EXPECT_EQ(cases[0].loads, plain[0].loads);
        EXPECT_EQ(cases[0].ultimate_factor, plain[0].ultimate_factor);
        EXPECT_EQ(cases[0].progressive, plain[0].progressive);
    }
    // A quoted name holds commas and quotes; blanks inside the quotes are kept.
    const auto quoted = read("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n\" wing, \"\"root\"\" \",1,0,0,0,0,0\n\"\"\"\",1,0,0,0,0,0\n");
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(quoted[0].name, " wing, \"root\" ");
    EXPECT_EQ(quoted[1].name, "\"");
}

TEST(LoadCaseTable, FactorsAtTheEndsOfTheirRangeAndNamesInUtf8AreRead) {
    // The factor limits 1e-3 and 1000 are both accepted, and a name with 2-, 3- and 4-byte UTF-8
    // sequences is kept as written.
    const auto cases = read("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor\n"
                            "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x9B\xAB,1,0,0,0,0,0,1e-3\n"
                            "b,1,0,0,0,0,0,1000\n");
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].name, "caf\u00E9 \u2014 \U0001F6EB");
    EXPECT_EQ(cases[0].ultimate_factor, 1e-3f);
    EXPECT_EQ(cases[1].ultimate_factor, 1000.0f);
}

// A stream is read block by block: lines across the blocks, a byte-order
// mark and CR LF read as from the whole text.
TEST(LoadCaseTable, AStreamReadsAsTheWholeText) {
    // Names are padded with i % 37 trailing blanks and every third row (i % 3 == 0) leaves
    // progressive empty. The stream must match the whole-text read on all of these, including the
    // final row with no line end.
    std::string text = "\xEF\xBB\xBFname,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,progressive\r\n";
    for (int i = 0; i < 5000; ++i)
        text += "element " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), ' ') + "," +
                std::to_string(i) + ".25,0,-1e3,0,0,7," + (i % 3 ? "true" : "") + "\r\n";
    text += "last,1,2,3,4,5,6,false";  // no line end
    const auto whole = read(text);
    std::istringstream stream(text);
    std::vector<LoadCase> streamed;
    std::vector<std::size_t> lines;
    read_load_case_table(stream, "loads.csv", LoadCase{}, streamed, &lines);
    ASSERT_EQ(streamed.size(), whole.size());
    ASSERT_EQ(streamed.size(), 5001u);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(streamed[i].name, whole[i].name);
        EXPECT_EQ(streamed[i].loads, whole[i].loads);
        EXPECT_EQ(streamed[i].progressive, whole[i].progressive);
        EXPECT_EQ(lines[i], i + 2);
    }
    EXPECT_EQ(streamed.back().loads[6], 6.0f);
}

// A table beyond its largest size is refused as it is read, before it is
// held: here an endless row.
TEST(LoadCaseTable, ATableBeyondItsSizeIsRefusedAsItIsRead) {
    // The stream first yields the header and the start of a row, then 'x' bytes forever, so the
    // second line never ends.
    class Endless : public std::streambuf {
    public:
        Endless() {
            // Exactly 31 bytes are copied, the header and the single 'x' without the literal's
            // terminating NUL.
            std::memcpy(header_, "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\nx", sizeof header_);
            setg(header_, header_, header_ + sizeof header_);
        }

    protected:
        // Each refill supplies another 64 KiB of 'x', so only a size limit checked during reading
        // can stop the read.
        int_type underflow() override {
            std::fill(std::begin(xs_), std::end(xs_), 'x');
            setg(xs_, xs_, xs_ + sizeof xs_);
            return 'x';
        }

    private:
        char header_[31];
        char xs_[1 << 16];
    } endless;
    std::istream in(&endless);
    std::vector<LoadCase> cases;
    try {
        read_load_case_table(in, "loads.csv", LoadCase{}, cases);
        ADD_FAILURE() << "accepted";
    } catch (const CaseFileError& error) {
        // Only the line is given, 2, the line still being read when the limit is reached.
        EXPECT_EQ(std::string(error.what()), "loads.csv:2: the table is larger than 128 MiB; split its load cases over "
                                             "several runs");
    }
}

// A study holds at most a million load cases, inline and in its table.
TEST(LoadCaseTable, RefusesTheLoadCaseBeyondTheMost) {
    // The vector starts with MAX_LOAD_CASES - 1 cases, and the count includes cases already in it,
    // as when inline cases come first.
    std::vector<LoadCase> cases(velmora::input::MAX_LOAD_CASES - 1);
    read_load_case_table("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\na,1,0,0,0,0,0\n", "loads.csv", LoadCase{}, cases);
    EXPECT_EQ(cases.size(), velmora::input::MAX_LOAD_CASES);
    try {
        read_load_case_table("name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n\nb,1,0,0,0,0,0\n", "loads.csv", LoadCase{}, cases);
        ADD_FAILURE() << "accepted";
    } catch (const CaseFileError& error) {
        EXPECT_EQ(std::string(error.what()), "loads.csv:3:1: a study holds at most 1000000 load cases");
    }
}

TEST(LoadCaseTable, ManyRowsInOrder) {
    std::string text = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n";
    for (int i = 0; i < 20000; ++i) text += "e" + std::to_string(i) + "," + std::to_string(i) + ",0,0,0,0,0\n";
    const auto cases = read(text);
    ASSERT_EQ(cases.size(), 20000u);
    EXPECT_EQ(cases[12345].name, "e12345");
    EXPECT_EQ(cases[12345].loads[1], 12345.0f);
}

struct BadTable {
    std::string text;
    std::string message;
};

TEST(LoadCaseTable, NamesTheFileLineColumnAndField) {
    const std::string header = "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n";
    // Columns count bytes of the row from 1. For example, " bad\xFF" puts 0xFF at 5, counting the
    // leading blank. The truncated "caf\xC3" is refused at its lead byte, 4. The overlong
    // "\xC0\xAF" is refused at its first byte. A row cut short is placed at its last character, as
    // "b,1,0,0,0,0" is at 11.
    const std::vector<BadTable> cases = {
        {"", "loads.csv:1: the table is empty"},
        // The header: a missing column, an unknown one, one named twice, a
        // column without a name.
        {"name,Nxx,Nyy,Nxy,Mxx,Myy\n", "loads.csv:1:1: the header has no column Mxy; a table needs the columns"},
        {"Nxx,Nyy,Nxy,Mxx,Myy,Mxy,progressive\n", "loads.csv:1:1: the header has no column name;"},
        {"name,Nxx,Nxy,Myy\n", "the header has no column Nyy, Mxx, Mxy;"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,factor\n",
         "loads.csv:1:30: unknown column \"factor\"; the columns are name, Nxx, Nyy, Nxy, Mxx, Myy, Mxy, "
         "ultimate_factor, progressive"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,Nx [N/mm]\n", "loads.csv:1:30: unknown column \"Nx\""},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,NXX\n", "loads.csv:1:30: the column Nxx is named twice"},
        {"name,Nxx,Nyy,,Nxy,Mxx,Myy,Mxy\n", "loads.csv:1:14: a column has no name"},
        {"name,\"Nxx,Nyy,Nxy,Mxx,Myy,Mxy\n", "loads.csv:1:6: the quote is not closed on its line"},
        // Quoted cells.
        {header + "\"a\"b,1,0,0,0,0,0\n", "loads.csv:2:4: text after a quoted cell's closing quote"},
        {header + "\"gust\n", "loads.csv:2:1: the quote is not closed on its line; a cell cannot hold a line break"},
        {header + "a,\"x\",0,0,0,0,0\n", "loads.csv:2:3: field Nxx: \"x\" is not a number"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,progressive\na,1,0,0,0,0,0,yes\n",
         "loads.csv:2:15: field progressive: \"yes\" is neither true nor false"},
        {header + "a,1,0,0,0,0,0\nb,1,0,0,0,0\n", "loads.csv:3:11: field Mxy: the row ends before this field"},
        {header + "a,1,0,0,0,0,0,7\n", "loads.csv:2:15: the row has more fields than the header"},
        {header + "a,1,x,0,0,0,0\n", "loads.csv:2:5: field Nyy: \"x\" is not a number"},
        {header + "a,1,1.5.2,0,0,0,0\n", "field Nyy: \"1.5.2\" is not a number"},
        {header + "a,1,0,,0,0,0\n", "loads.csv:2:7: field Nxy: the value is missing"},
        {header + "a,1,0,0,inf,0,0\n", "loads.csv:2:9: field Mxx: \"inf\" is not finite"},
        {header + "a,1,0,0,0,nan,0\n", "field Myy: \"nan\" is not finite"},
        {header + "a,1,0,0,0,0,1e39\n", "field Mxy: \"1e39\" is not finite"},
        {header + " ,1,0,0,0,0,0\n", "loads.csv:2:1: field name: the load case has no name"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor\na,1,0,0,0,0,0,0\n",
         "loads.csv:2:15: field ultimate_factor: \"0\" is not a number from 0.001 to 1000"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor\na,1,0,0,0,0,0,-2\n", "not a number from 0.001 to 1000"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor\na,1,0,0,0,0,0,1e-40\n",
         "field ultimate_factor: \"1e-40\" is not a number from 0.001 to 1000"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor\na,1,0,0,0,0,0,1000.5\n", "not a number from 0.001 to 1000"},
        {"name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,ultimate_factor\na,1,0,0,0,0,0,x\n", "\"x\" is not a number from 0.001 to 1000"},
        // Names are UTF-8 text, as the results hold them: the byte is pointed at.
        {header + " bad\xFF\x1B[2J,1,0,0,0,0,0\n", "loads.csv:2:5: field name: the name is not UTF-8 text (byte 0xFF)"},
        {header + "caf\xC3,1,0,0,0,0,0\n", "loads.csv:2:4: field name: the name is not UTF-8 text (byte 0xC3)"},
        {header + "\xC0\xAF,1,0,0,0,0,0\n", "loads.csv:2:1: field name: the name is not UTF-8 text (byte 0xC0)"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            read(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const CaseFileError& error) {
            // Each message must also appear inside the full text of the refusal, whatever advice
            // follows it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_EQ(error.kind(), velmora::model::ErrorKind::unusable_input);
        }
    }
}

}  // namespace

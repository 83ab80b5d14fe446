#include "text/layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace {

using velmora::text::render_layout;

// `count` reals from `first` in steps of `step`.
template <std::size_t Count>
std::array<float, Count> reals(float first, float step) {
    std::array<float, Count> values{};
    for (std::size_t i = 0; i < Count; ++i) values[i] = first + step * static_cast<float>(i);
    return values;
}

TEST(Layout, LiteralsSkipsAndRecordBreaks) {
    EXPECT_EQ(render_layout("(/,'   ENTER NUMBER OF MATERIALS')"), "\n   ENTER NUMBER OF MATERIALS\n");
    // Each slash ends a record and the end of the layout ends the last one.
    EXPECT_EQ(render_layout("(/,/)"), "\n\n\n");
    EXPECT_EQ(render_layout("('A',/,/)"), "A\n\n\n");
    EXPECT_EQ(render_layout("(' SAY ''Y'' OR ''N''')"), " SAY 'Y' OR 'N'\n");
    EXPECT_EQ(render_layout("(' ENTER ALL PROPERTIES',' OF INTEREST')"), " ENTER ALL PROPERTIES OF INTEREST\n");
    EXPECT_EQ(render_layout("(20X,' ***SORRY!!***')"), std::string(20, ' ') + " ***SORRY!!***\n");
    EXPECT_EQ(render_layout("(6X,'EPSxx')"), "      EPSxx\n");
}

TEST(Layout, RepeatGroupsCountsAndTrailingSkips) {
    const std::string one_record = std::apply(
        [](auto... v) { return render_layout("(6(E10.3,1X))", v...); }, reals<6>(1.0f, 1.0f));
    EXPECT_EQ(one_record,
              " 0.100E+01  0.200E+01  0.300E+01  0.400E+01  0.500E+01  0.600E+01\n");
    EXPECT_EQ(one_record.size(), 66u);  // 65 columns: the last skip writes nothing

    EXPECT_EQ(render_layout("(I3,1X,4(E10.3),1X,F9.6)", 1, -1.0f, 2.0f, 3.0f, 4.0f, 0.005f),
              "  1 -0.100E+01 0.200E+01 0.300E+01 0.400E+01  0.005000\n");
    EXPECT_EQ(render_layout("(3F10.6)", 1.0f, 2.0f, 3.0f), "  1.000000  2.000000  3.000000\n");
    EXPECT_EQ(render_layout("(3(1X,F10.6),3(F10.6,1X))", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
              "   0.000000   0.000000   0.000000  0.000000   0.000000   0.000000\n");
}

TEST(Layout, FormatReversionRestartsAtTheLastTopLevelGroup) {
    const std::string text = std::apply([](auto... v) { return render_layout("(6(E10.3,1X))", v...); },
                                        reals<36>(1.0f, 1.0f));
    std::istringstream lines(text);
    std::string line;
    int records = 0;
    while (std::getline(lines, line)) {
        ++records;
        EXPECT_EQ(line.size(), 65u);
    }
    EXPECT_EQ(records, 6);

    EXPECT_EQ(std::apply([](auto... v) { return render_layout("(3(3X,E13.6))", v...); }, reals<9>(1.0f, 0.0f)),
              "    0.100000E+01    0.100000E+01    0.100000E+01\n"
              "    0.100000E+01    0.100000E+01    0.100000E+01\n"
              "    0.100000E+01    0.100000E+01    0.100000E+01\n");
    // Without a group, the whole layout is used again.
    EXPECT_EQ(render_layout("('X=',I2)", 1, 2), "X= 1\nX= 2\n");
    // Reversion to a group keeps what precedes it out of later records.
    EXPECT_EQ(render_layout("('HEAD',2(I2))", 1, 2, 3, 4), "HEAD 1 2\n 3 4\n");
    // (Values given to a layout without data fields stop the compilation:
    // see layout_errors/.)
}

TEST(Layout, OutputStopsAtADataFieldWhenTheValuesRunOut) {
    EXPECT_EQ(render_layout("(/,' FOR MATERIAL NUMBER ',I3,':',/,'   INPUT E11',/)", 2),
              "\n FOR MATERIAL NUMBER   2:\n   INPUT E11\n\n");
    EXPECT_EQ(render_layout("('A',I2,'B',I2,'C')", 7), "A 7B\n");
    EXPECT_EQ(render_layout("(3X,E13.7,3X,E13.7,4X,I2,5X,A6)", 1.0f, -2.0f, 3),
              "   0.1000000E+01   -.2000000E+01     3\n");
    EXPECT_EQ(render_layout("(3X,E13.7,3X,E13.7,4X,I2,5X,A6)", 1.0f, 2.0f, 1111, "MATRIX"),
              "   0.1000000E+01   0.2000000E+01    **     MATRIX\n");
}

// A layout read once and written many times writes, each time, exactly what
// write_layout writes: nothing of one record (values taken, columns, a stop
// at a missing value) carries over to the next.
TEST(Layout, ALayoutReadOnceWritesEachRecordAfresh) {
    using velmora::text::Layout;
    using velmora::text::RecordEnd;
    using velmora::text::write_layout;
    const Layout<float, float, int, std::string_view> point_layout("(3X,E13.7,3X,E13.7,4X,I2,5X,A6)");
    const Layout<int, float, float, float, float, float, float, float> repeated_layout("(I3,1X,4(E10.3),1X,F9.6)");
    std::ostringstream once_read;
    std::ostringstream each_time;
    point_layout.write(once_read, RecordEnd::file, 1.0f, -2.0f, 3);
    write_layout(each_time, RecordEnd::file, "(3X,E13.7,3X,E13.7,4X,I2,5X,A6)", 1.0f, -2.0f, 3);
    point_layout.write(once_read, RecordEnd::file, 0.2429357e6f, 0.0f, 1111, std::string_view("MATRIX"));
    write_layout(each_time, RecordEnd::file, "(3X,E13.7,3X,E13.7,4X,I2,5X,A6)", 0.2429357e6f, 0.0f, 1111, "MATRIX");
    point_layout.write(once_read, RecordEnd::file, -1.5e-30f, 3.4e38f, 12);
    write_layout(each_time, RecordEnd::file, "(3X,E13.7,3X,E13.7,4X,I2,5X,A6)", -1.5e-30f, 3.4e38f, 12);
    repeated_layout.write(once_read, RecordEnd::file, 1, -1.0f, 2.0f, 3.0f, 4.0f, 0.005f, 5.0f, 6.0f);
    write_layout(each_time, RecordEnd::file, "(I3,1X,4(E10.3),1X,F9.6)", 1, -1.0f, 2.0f, 3.0f, 4.0f, 0.005f, 5.0f,
                 6.0f);
    repeated_layout.write(once_read, RecordEnd::file, 3, 1.0f);
    write_layout(each_time, RecordEnd::file, "(I3,1X,4(E10.3),1X,F9.6)", 3, 1.0f);
    EXPECT_EQ(once_read.str(), each_time.str());
    EXPECT_EQ(once_read.str(),
              "   0.1000000E+01   -.2000000E+01     3\r\n"
              "   0.2429357E+06   0.0000000E+00    **     MATRIX\r\n"
              "   -.1500000E-29   0.3400000E+39    12\r\n"
              "  1 -0.100E+01 0.200E+01 0.300E+01 0.400E+01  0.005000\r\n"
              " 0.500E+01 0.600E+01\r\n"
              "  3  0.100E+01\r\n");
}

// A question's layout shows the number of its material or ply where it has
// a field for it, and is written without a value where it has none.
TEST(Layout, AQuestionShowsItsNumberWhereItsLayoutHasAField) {
    const velmora::text::NumberLayout shown("(/,' FOR MATERIAL NUMBER ',I3,':')");
    const velmora::text::NumberLayout unshown("(/,'   INPUT MATERIAL THICKNESS:',/)");
    EXPECT_TRUE(shown.takes_number());
    EXPECT_FALSE(unshown.takes_number());
    std::ostringstream out;
    write_numbered(out, velmora::text::RecordEnd::console, shown, 4);
    write_numbered(out, velmora::text::RecordEnd::console, unshown, 4);
    write_numbered(out, velmora::text::RecordEnd::console, shown, 0);
    EXPECT_EQ(out.str(), "\n FOR MATERIAL NUMBER   4:\n\n   INPUT MATERIAL THICKNESS:\n\n\n FOR MATERIAL NUMBER \n");
}

TEST(Layout, FileRecordsEndWithCarriageReturnAndLineFeed) {
    std::ostringstream out;
    velmora::text::write_layout(out, velmora::text::RecordEnd::file, "('A',/,' B ',I3)", 5);
    EXPECT_EQ(out.str(), "A\r\n B   5\r\n");
}

}  // namespace

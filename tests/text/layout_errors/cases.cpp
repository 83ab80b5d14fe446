// Layouts and values that must not compile. The suite compiles this file once
// for each CASE and looks for the check that stops it (CMakeLists.txt lists
// them); CASE 0 is right and compiles.

#include "text/layout.hpp"

#include <ostream>
#include <string_view>

using velmora::text::Layout;
using velmora::text::RecordEnd;
using velmora::text::write_layout;

void write(std::ostream& out, std::string_view known_only_when_running) {
    (void)known_only_when_running;
#if CASE == 0
    write_layout(out, RecordEnd::file, "(I3,1X,F5.2,E10.3,A3)", 1, 2.0f, 3.0f, "abc");
    const Layout<float, int> layout("(F5.2,I3)");
    layout.write(out, RecordEnd::file, 1.0f);
#elif CASE == 1  // a real where an integer field stands
    write_layout(out, RecordEnd::file, "(I3)", 1.0f);
#elif CASE == 2  // a text where a real field stands
    write_layout(out, RecordEnd::file, "(F5.2)", "abc");
#elif CASE == 3  // a double: every printed real is a stored float
    write_layout(out, RecordEnd::file, "(F5.2)", 1.0);
#elif CASE == 4  // a value that a layout without data fields never takes
    write_layout(out, RecordEnd::file, "(/,' TEXT')", 1);
#elif CASE == 5  // more values than the layout takes: it resumes at a group without fields
    write_layout(out, RecordEnd::file, "('A',I2,2('B'))", 1, 2);
#elif CASE == 6  // an item that is no layout item
    write_layout(out, RecordEnd::file, "(I3,Q5)", 1);
#elif CASE == 7  // a group that does not close
    write_layout(out, RecordEnd::file, "(I3,2(F5.2)", 1);
#elif CASE == 8  // a quoted text that does not end
    write_layout(out, RecordEnd::file, "('ABC,I3)", 1);
#elif CASE == 9  // a data field without a width
    write_layout(out, RecordEnd::file, "(I)", 1);
#elif CASE == 10  // an E field without digits
    write_layout(out, RecordEnd::file, "(E10)", 1.0f);
#elif CASE == 11  // no layout at all
    write_layout(out, RecordEnd::file, "ENTER A NUMBER");
#elif CASE == 12  // a layout that is not known when the program is compiled
    write_layout(out, RecordEnd::file, known_only_when_running);
#elif CASE == 13  // a value of another kind than a layout read once was checked for
    const Layout<float, int> layout("(F5.2,I3)");
    layout.write(out, RecordEnd::file, 1.0f, 2.0f);
#endif
}

#include "text/console.hpp"

#include "text/free_form.hpp"
#include "text/layout.hpp"

namespace velmora::text {

void warn(Console& console, std::string_view what) {
    if (!console.program.empty()) console.err << console.program << ": ";
    console.err << "warning: " << what << '\n';
}

void pause_for_enter(Console& console) {
    for (;;) {
        write_layout(console.out, RecordEnd::console, "('  PRESS ENTER TO CONTINUE')");
        console.out.flush();
        bool empty = false;
        // A line beyond the record bound can never be read to its end: the
        // pause then ends as it does at the end of input.
        if (skip_record(console.in, empty) != ReadOutcome::success || empty) return;
    }
}

}  // namespace velmora::text

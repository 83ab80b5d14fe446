#include "text/console.hpp"

#include "text/layout.hpp"

#include <string>

namespace velmora::text {

void pause_for_enter(Console& console) {
    std::string line;
    for (;;) {
        write_layout(console.out, RecordEnd::console, "('  PRESS ENTER TO CONTINUE')");
        console.out.flush();
        if (!std::getline(console.in, line)) return;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) return;
    }
}

}  // namespace velmora::text

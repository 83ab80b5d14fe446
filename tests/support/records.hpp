#pragma once

// Splitting program output into records, for tests that compare text line by line.

#include <string>
#include <vector>

namespace velmora::testing {

// The records of `text`, each without its `end` ("\n" for the console,
// "\r\n" for files); text after the last end is a record of its own, marked
// "<unterminated>" so that a missing record end shows in a comparison.
inline std::vector<std::string> split_records(const std::string& text, const std::string& end = "\n") {
    std::vector<std::string> records;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type stop = text.find(end, start);
        if (stop == std::string::npos) {
            records.push_back(text.substr(start) + "<unterminated>");
            break;
        }
        records.push_back(text.substr(start, stop - start));
        start = stop + end.size();
    }
    return records;
}

}  // namespace velmora::testing

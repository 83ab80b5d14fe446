#pragma once

namespace velmora {

// How an analysis hands the run back to the program entry.
enum class AnalysisEnding {
    pause,              // one of the normal endings: the pause and the stop follow
    result_file_failed  // the result file could not be written; the message is on standard error
};

}  // namespace velmora

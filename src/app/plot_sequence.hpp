#pragma once

#include "model/analysis_case.hpp"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::app {

// One envelope table to draw and its name in the legend (when none is given,
// the folder of an "Envelop.csv", or else the path as given).
struct PlotInput {
    std::filesystem::path path;
    std::optional<std::string> label;
};

// What velmora-plot is asked to do: draw the envelopes of `inputs` on one
// plot into `output`, of `criterion` or each run's chosen criterion.
struct PlotRequest {
    std::vector<PlotInput> inputs;
    std::filesystem::path output;
    std::optional<model::FailureCriterion> criterion;
    std::optional<std::string> title;
};

// Reads every table, checks that they show the same two resultants and writes
// the picture the way every result file is written. Returns the exit status:
// 0 when the picture is written, 2 for a table that cannot be used
// and 1 when the picture cannot be written; the reason is then one line on
// `err`, starting "velmora-plot: ".
int run_plot(const PlotRequest& request, std::ostream& err);

// The legend name of an input.
std::string label_of(const PlotInput& input);

}  // namespace velmora::app

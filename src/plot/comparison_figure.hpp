#pragma once

#include "plot/envelope_table.hpp"
#include "plot/figure.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velmora::plot {

// An envelope table and the name it has in the legend.
struct LabelledTable {
    std::string label;
    EnvelopeTable table;
};

// The table with its two resultants in the order of `resultants`: the same,
// or with the first and second exchanged in every point when the table has
// them the other way round. The table must hold the same two resultants.
EnvelopeTable oriented(EnvelopeTable table, const model::ResultantPair& resultants);

// The envelopes of several runs on one plot, one colour and dash pattern per
// table, in the order given: of `criterion` in every table, or of each run's
// chosen criterion when none is named. All tables must hold the resultants of
// the first, in the same order (see oriented). `heading` replaces the title's
// heading when given. A table whose envelope is missing or broken by residual
// failures says so in its legend entry.
Figure comparison_figure(const std::vector<LabelledTable>& tables, std::optional<model::FailureCriterion> criterion,
                         const std::optional<std::string>& heading = std::nullopt);

}  // namespace velmora::plot

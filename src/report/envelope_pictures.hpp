#pragma once

#include "drawing/figure.hpp"
#include "model/analysis_case.hpp"
#include "model/results.hpp"
#include "report/envelope_table.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::report {

inline constexpr const char* ENVELOPE_PICTURE_FILE_NAME = "Envelop.svg";

// The pictures of envelope tables: a run's "Envelop.svg" with every
// criterion, and velmora-plot's comparison of several runs. Both draw their
// curves from the table with one function: a criterion's points in order, a
// point without failure loads leaving a gap, and a legend entry that says
// when the criterion has no envelope or its curve has gaps.

// The laminate in the notation of a title: the ply angles in ply order
// between brackets, only the lower half and a subscript "s" when the plies
// mirror about the midplane, each angle with its material number as a
// subscript when more than one material is used; then what the subscripts
// mean or which material it is, e.g. "[0/45/−45/90]s laminate of material 1".
drawing::RichText laminate_description(const model::Layup& layup);

// The changes of temperature and moisture as a title line shows them:
// "ΔT = −100°, ΔM = 0.5 %".
drawing::RichText environment_line(const model::Environment& environment);

// The curves of the table's criteria, each in its colour and dashes, on axes
// named after its resultants; with `chosen_first`, the table's first
// criterion, a run's chosen one, emphasised and so labelled.
void add_criteria_curves(drawing::Figure& figure, const EnvelopeTable& table, bool chosen_first);

// The picture of a run's envelopes (the chosen criterion's, the table's
// first, emphasised, with its four axis intercepts `axis` marked), titled
// with the laminate and the changes of temperature and moisture. Each
// criterion keeps its colour and dashes in every picture.
drawing::Figure envelope_figure(const model::AnalysisCase& analysis, const EnvelopeTable& table,
                                const model::AxisFactors& axis);

// "Envelop.svg": the figure as an SVG document.
void write_envelope_picture(std::ostream& out, const model::AnalysisCase& analysis, const EnvelopeTable& table,
                            const model::AxisFactors& axis);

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
// the first, in the same order (see oriented), and the criterion drawn
// (std::out_of_range otherwise). `heading` replaces the title's heading when
// given.
drawing::Figure comparison_figure(const std::vector<LabelledTable>& tables,
                                  std::optional<model::FailureCriterion> criterion,
                                  const std::optional<std::string>& heading = std::nullopt);

}  // namespace velmora::report

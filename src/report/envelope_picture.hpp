#pragma once

#include "model/analysis_case.hpp"
#include "model/criterion_envelope.hpp"
#include "plot/figure.hpp"

#include <span>
#include <ostream>

namespace velmora::report {

inline constexpr const char* ENVELOPE_PICTURE_FILE_NAME = "Envelop.svg";

// The laminate in the notation of a title: the ply angles in ply order
// between brackets, only the lower half and a subscript "s" when the plies
// mirror about the midplane, each angle with its material number as a
// subscript when more than one material is used; then what the subscripts
// mean or which material it is, e.g. "[0/45/−45/90]s laminate of material 1".
plot::RichText laminate_description(const model::Layup& layup);

// The picture of the envelopes of the three criteria (the chosen one, in
// `envelopes` first, emphasised, with its four axis intercepts marked),
// titled with the laminate and the changes of temperature and moisture.
// A criterion without an envelope, or with directions that fail on the
// residual stresses alone (left out of its curve), says so in the legend.
plot::Figure envelope_figure(const model::AnalysisCase& analysis,
                             std::span<const model::CriterionEnvelope> envelopes);

// "Envelop.svg": the figure as an SVG document.
void write_envelope_picture(std::ostream& out, const model::AnalysisCase& analysis,
                            std::span<const model::CriterionEnvelope> envelopes);

}  // namespace velmora::report

#pragma once

#include "model/analysis_case.hpp"
#include "model/progressive_results.hpp"
#include "model/vectors.hpp"

namespace velmora::failure {

// Ply-discount analysis to the last ply. The laminate starts intact; the
// residual stresses come from the temperature and moisture change, and the
// mechanical load is `load` scaled by a factor. Each step:
//  1. forms the current laminate: its stiffness and hygrothermal resultants
//     with the failed plies' moduli degraded. The intact laminate is formed
//     as first-ply failure forms it, in single precision; a degraded one, whose
//     stiffness is ill-conditioned, in double (stiffness, inverse, resultants
//     and stresses, the strains refined once by mechanics::laminate_strains),
//     its stresses stored in single precision for judging;
//  2. finds the factor of every face of every ply not yet fiber-failed: an
//     intact ply by `criterion` with its own material, as first-ply failure
//     judges it; a matrix-failed ply by fiber failure alone, sigma1 against
//     Xt or Xc (a face the residual stresses alone fail has the factor 0);
//  3. takes the smallest factor; every face within a relative 1e-5 of it
//     fails in this event. A failing intact ply of a criterion that names
//     modes fails as the mode its face names says (a fiber mode is a fiber
//     failure, every other mode a matrix failure); under a criterion without
//     modes it fails in the fiber mode when |sigma1|/X is the largest of
//     |sigma1|/X, |sigma2|/Y and |tau12|/S at the face's failure state (each
//     against the strength on the stress's side), in the matrix mode
//     otherwise, and so does a face the residual stresses alone fail. A ply
//     one of whose faces fails
//     in the fiber mode fails in it. A matrix-failed ply that fails again
//     fails in the fiber mode;
//  4. degrades the failed plies as `settings.scheme` says.
// The applied factor never goes down: an event below the factor already
// reached happens at that factor. The endings are checked in this order:
//  - before a step's judgement: its stresses are not finite (singular);
//  - after it, when no face fails at any factor: no further failure;
//  - after an event: the degraded laminate is singular (its stiffness is not
//    finite, or its condition number scaled to a unit diagonal exceeds
//    model::SINGULAR_CONDITION; the strains after the event are then NaN);
//    every ply has failed (fiber-failed in the mode-aware scheme); the
//    degradation raised the compliance along the load, L . ([abd] L), above
//    1/sqrt(d) times the intact laminate's.
//
// The first event's factor is first-ply failure's to the bit. Nothing is
// allocated. Throws model::UnanalysableCase when the first laminate's
// stresses are not finite.
model::ProgressiveResult progressive_failure(const model::AnalysisCase& analysis,
                                             model::FailureCriterion criterion, const model::LoadVector& load,
                                             const model::ProgressiveSettings& settings);

}  // namespace velmora::failure

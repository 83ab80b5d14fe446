#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"

namespace velmora::model {

// The envelope of one criterion for a case, where tables and pictures set the
// three criteria side by side: found, or why there is none.
struct CriterionEnvelope {
    enum class Status {
        found,             // `envelope` holds the points
        residual_failure,  // the residual stresses alone fail a ply on a half-axis
        unanalysable,      // the envelope cannot be analysed (not finite, or no ply fails)
    };
    FailureCriterion criterion = FailureCriterion::maximum_stress;
    Status status = Status::found;
    EnvelopeResult envelope;  // found only
};

}  // namespace velmora::model

#pragma once

#include "model/analysis_case.hpp"
#include "model/results.hpp"

namespace velmora::model {

// The envelope of one criterion for a case, where tables and pictures set the
// criteria side by side.
struct CriterionEnvelope {
    FailureCriterion criterion;
    EnvelopeResult envelope;
};

}  // namespace velmora::model

#pragma once

#include "model/analysis_case.hpp"
#include "model/face_results.hpp"
#include "model/results.hpp"
#include "model/vectors.hpp"

namespace velmora::model {

// One criterion applied to the unit loads of a mode 1 case: the run that
// names the first failure, the failure loads, and the result of every face.
struct CriterionAtUnitLoads {
    FailureCriterion criterion;
    CriterionResult run;        // as the criterion's search finds it
    LoadVector failure_loads;   // run.factor x unit loads; zero unless a ply fails
    FaceResults faces;          // every face on its own
    FailingFaces failing;       // the faces that fail first
};

}  // namespace velmora::model

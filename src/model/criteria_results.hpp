#pragma once

#include "model/analysis_case.hpp"
#include "model/face_factors.hpp"
#include "model/one_based.hpp"
#include "model/results.hpp"
#include "model/vectors.hpp"

namespace velmora::model {

// The three criteria in the order of their numbers.
inline constexpr OneBased<FailureCriterion, 3> ALL_CRITERIA{
    {FailureCriterion::maximum_stress, FailureCriterion::tsai_hill, FailureCriterion::tsai_wu}};

// One criterion applied to the unit loads of a mode 1 case: the run that
// names the first failure, the failure loads, and the factor of every face.
struct CriterionAtUnitLoads {
    FailureCriterion criterion = FailureCriterion::maximum_stress;
    CriterionResult run;        // as the criterion's search finds it
    LoadVector failure_loads;   // run.factor x unit loads; zero unless a ply fails
    FaceFactors face_factors;   // every face on its own
    FailingFaces failing;       // the faces that fail first
};

// All three criteria on the same unit loads and residual stresses, indexed by
// the criterion's number.
struct CriteriaAtUnitLoads {
    OneBased<CriterionAtUnitLoads, 3> by_number;

    const CriterionAtUnitLoads& operator[](FailureCriterion criterion) const {
        return by_number[static_cast<int>(criterion)];
    }
};

}  // namespace velmora::model

#pragma once

#include "failure/criterion.hpp"
#include "model/face_factors.hpp"

namespace velmora::failure {

// The chosen criterion at every ply face, each face on its own: the factor
// the criterion run compares for that face, and whether the residual
// stresses alone fail it. Unlike the run, which stops at the first face the
// residual stresses fail, every face is visited. When no face fails that
// way, the smallest factor, the first face to give it in ply and face order
// and, for maximum stress, its mode are the run's own.
model::FaceFactors face_factors(model::FailureCriterion criterion, const CriterionInput& input);

// The faces that fail first: those the residual stresses alone fail, if any;
// otherwise those within FAILING_FACE_TOLERANCE of the smallest factor.
model::FailingFaces failing_faces(const model::FaceFactors& factors);

}  // namespace velmora::failure

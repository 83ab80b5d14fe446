#pragma once

#include "model/analysis_case.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

using PlyStiffnesses = model::OneBased<model::Matrix3, model::PLY_CAPACITY>;

// Interface z-coordinates from the bottom face (z = -H/2) up, each ply on top
// of the previous one with its material's thickness.
model::PerInterface interface_coordinates(const model::Layup& layup, const model::MaterialTable& materials);

// The laminate stiffness [ABD] of plies 1 .. ply_count.
model::Matrix6 abd_matrix(int ply_count, const model::PerInterface& z, const PlyStiffnesses& qbar);

// Inverse by Gauss-Jordan elimination without row exchanges.
model::Matrix6 inverse_of(const model::Matrix6& matrix);

}  // namespace velmora::mechanics

#pragma once

#include "model/analysis_case.hpp"
#include "model/vectors.hpp"

namespace velmora::mechanics {

// Each relation below is formed in double and each value rounded to `Real`
// where it is stored: float as the program stores a laminate, double for a
// laminate degraded in progressive failure.

template <typename Real>
using PlyStiffnessesOf = model::OneBased<model::Matrix3Of<Real>, model::PLY_CAPACITY>;
using PlyStiffnesses = PlyStiffnessesOf<float>;

// Interface z-coordinates from the bottom face (z = -H/2) up, each ply on top
// of the previous one with its material's thickness.
template <typename Real = float>
model::PerInterfaceOf<Real> interface_coordinates(const model::Layup& layup, const model::MaterialTable& materials);

// The laminate stiffness [ABD] of plies 1 .. ply_count.
template <typename Real>
model::Matrix6Of<Real> abd_matrix(int ply_count, const model::PerInterfaceOf<Real>& z,
                                  const PlyStiffnessesOf<Real>& qbar);

// Inverse by Gauss-Jordan elimination without row exchanges.
template <typename Real>
model::Matrix6Of<Real> inverse_of(const model::Matrix6Of<Real>& matrix);

// The condition number in the 1-norm of [ABD] scaled to a unit diagonal,
// S = D^-1/2 [ABD] D^-1/2 with D its diagonal, from [ABD] and its inverse
// ([abd], so that S^-1 = D^1/2 [abd] D^1/2): ||S|| ||S^-1||. The scaling
// takes out the units and the thickness, which set the sizes of the A, B and
// D blocks but cost elimination no digits; what is left measures how nearly
// the laminate has a direction of deformation that it does not resist. An
// inverse loses about log10 of it of its digits. Infinite when a diagonal
// term is not positive or a value is not finite.
double scaled_condition_number(const model::Matrix6Of<double>& abd, const model::Matrix6Of<double>& abd_inverse);

}  // namespace velmora::mechanics

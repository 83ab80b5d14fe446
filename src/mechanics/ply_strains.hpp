#pragma once

#include "model/analysis_case.hpp"
#include "model/response.hpp"

namespace velmora::mechanics {

// The strains of `response` at both faces of plies 1 .. ply_count, in
// laminate axes (the interface strains) and turned into each ply's axes.
model::PlyStrains ply_strains(const model::Layup& layup, const model::LaminateResponse& response);

}  // namespace velmora::mechanics

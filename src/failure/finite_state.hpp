#pragma once

#include "model/response.hpp"
#include "model/vectors.hpp"

#include <cmath>

namespace velmora::failure::detail {

// Whether every strain and stress of plies 1 .. ply_count is finite: a
// criterion cannot judge, and no table can show, an infinite or NaN state.
inline bool all_finite(const model::LaminateResponse& response, int ply_count) {
    for (const float strain : response.midplane_strains)
        if (!std::isfinite(strain)) return false;
    for (int ply = 1; ply <= ply_count; ++ply) {
        for (int face = 1; face <= 2; ++face) {
            for (int i = 1; i <= 3; ++i) {
                if (!std::isfinite(response.stresses_xy[ply][face][i]) ||
                    !std::isfinite(response.stresses_12[ply][face][i]))
                    return false;
            }
        }
    }
    return true;
}

inline bool all_finite(const model::LoadVector& loads) {
    for (const float load : loads)
        if (!std::isfinite(load)) return false;
    return true;
}

}  // namespace velmora::failure::detail

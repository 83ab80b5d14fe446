/*
 * Turns the laminate's interface strains into strains at the two faces of each ply, expressed both
 * in laminate axes and in the ply's fiber axes.
 */
#include "mechanics/ply_strains.hpp"

#include <cmath>

namespace velmora::mechanics {

model::PlyStrains ply_strains(const model::Layup& layup, const model::LaminateResponse& response) {
    model::PlyStrains strains{};
    for (int k = 1; k <= layup.ply_count; ++k) {
        // The direction cosines as the ply stresses are rotated with.
        const float angle = layup.plies[k].angle_radians;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        for (int face = 1; face <= 2; ++face) {
            // Face 1 reads interface k and face 2 reads interface k + 1, so neighbouring plies
            // share the strain of the interface between them.
            const model::Triple& at_interface = response.interface_strains[k + face - 1];
            strains.xy[k][face] = at_interface;
            const double exx = at_interface[1];
            const double eyy = at_interface[2];
            const double gxy = at_interface[3];
            model::Triple& out = strains.in_ply_axes[k][face];
            // Shear is engineering strain. At 90 degrees, e11 becomes eyy, e22 becomes exx, and
            // g12 becomes about -gxy.
            out[1] = static_cast<float>(c * c * exx + s * s * eyy + c * s * gxy);
            out[2] = static_cast<float>(s * s * exx + c * c * eyy - c * s * gxy);
            out[3] = static_cast<float>(2.0 * c * s * (eyy - exx) + (c * c - s * s) * gxy);
        }
    }
    return strains;
}

}  // namespace velmora::mechanics

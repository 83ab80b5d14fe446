// The strains at the ply faces, turned into ply axes: checked through the
// material law, which they must satisfy with the ply stresses the program
// works out on its own path (in laminate axes, then rotated).

#include "mechanics/ply_strains.hpp"

#include "mechanics/laminate_response.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "support/case_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

using testing::PlyEntry;

double d(float value) { return static_cast<double>(value); }

// An unsymmetric carbon/glass laminate at angles that rotate every strain
// component into every other, under in-plane loads, moments, a temperature
// drop and moisture: each ply face obeys sigma_12 = [Q] (eps_12 - alpha dT -
// beta dM), and its laminate-axes strains are the interface strains.
TEST(MechanicsPlyStrains, SatisfyTheMaterialLawInPlyAxes) {
    model::AnalysisCase analysis = testing::make_case(
        {testing::carbon_epoxy(), testing::glass_epoxy()},
        {testing::carbon_epoxy_strengths(), testing::glass_epoxy_strengths()},
        {PlyEntry{1, 0.0f}, PlyEntry{2, 30.0f}, PlyEntry{1, -60.0f}, PlyEntry{2, 90.0f}, PlyEntry{1, 45.0f}});
    testing::set_environment(analysis, 150.0f, 20.0f, 0.4f);
    const model::LaminateStiffness stiffness = mechanics::laminate_stiffness(analysis);
    const model::LoadVector loads{{2.0e5f, -1.0e5f, 5.0e4f, 20.0f, -10.0f, 7.0f}};
    const model::LaminateResponse response = mechanics::laminate_response(
        analysis.layup, stiffness, loads, mechanics::hygrothermal_loading(analysis.environment, stiffness));

    const model::PlyStrains strains = mechanics::ply_strains(analysis.layup, response);
    const double dt = d(analysis.environment.delta_temperature);
    const double dm = d(analysis.environment.delta_moisture);
    for (int k = 1; k <= analysis.layup.ply_count; ++k) {
        const model::Material& m = analysis.material_of_ply(k);
        const model::Matrix3& q = stiffness.q[analysis.layup.plies[k].material];
        for (int face = 1; face <= 2; ++face) {
            SCOPED_TRACE("ply " + std::to_string(k) + " face " + std::to_string(face));
            EXPECT_EQ(strains.xy[k][face], response.interface_strains[k + face - 1]);
            const model::Triple& e = strains.in_ply_axes[k][face];
            const double mechanical[3] = {d(e[1]) - d(m.alpha11) * dt - d(m.beta11) * dm,
                                          d(e[2]) - d(m.alpha22) * dt - d(m.beta22) * dm, d(e[3])};
            const model::Triple& sigma = response.stresses_12[k][face];
            const double scale = std::max({std::fabs(d(sigma[1])), std::fabs(d(sigma[2])), std::fabs(d(sigma[3]))});
            for (int i = 1; i <= 3; ++i) {
                double expected = 0.0;
                for (int j = 1; j <= 3; ++j) expected += d(q[i][j]) * mechanical[j - 1];
                EXPECT_NEAR(d(sigma[i]), expected, 2.0e-5 * scale) << "component " << i;
            }
        }
    }
}

}  // namespace
}  // namespace velmora

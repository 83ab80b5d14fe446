#include "failure/first_ply_failure.hpp"

#include "failure/analysis_steps.hpp"
#include "report/detailed_report.hpp"
#include "text/layout.hpp"

namespace velmora {

AnalysisEnding run_first_ply_failure(AnalysisCase& analysis, text::Console& console,
                                     const std::filesystem::path& output_folder) {
    compute_residual_stresses(analysis);

    // Stresses of the unit loads alone, then the factor on them.
    run_mechanical_response(analysis, analysis.unit_loads);
    evaluate_criterion(analysis);
    if (analysis.failed_ply == RESIDUAL_FAILURE_PLY) {
        report_residual_failure(console.out, analysis.criterion);
        return AnalysisEnding::pause;
    }

    for (int i = 1; i <= 6; ++i) {
        analysis.failure_loads[i] = static_cast<float>(static_cast<double>(analysis.load_factor) *
                                                       static_cast<double>(analysis.unit_loads[i]));
    }

    // The laminate at first-ply failure: failure loads together with the
    // actual temperature and moisture change.
    run_laminate_response(analysis, analysis.failure_loads, analysis.thermal_resultants,
                          analysis.moisture_resultants, analysis.delta_temperature, analysis.delta_moisture);

    const MaterialProperties& m = analysis.materials;
    console.out.flush();
    if (!write_detailed_report(
            analysis.delta_temperature, analysis.delta_moisture, analysis.total_thickness, m.e11, m.e22,
            m.nu12, m.g12, m.alp11, m.alp22, m.beta11, m.beta22, analysis.z_coord, m.thickness,
            analysis.plies.angle_degrees, analysis.failure_loads, analysis.thermal_resultants,
            analysis.moisture_resultants, analysis.plies.material, analysis.material_count,
            analysis.ply_count, analysis.q_matrix, analysis.qbar_matrix, analysis.abd_matrix,
            analysis.abd_inverse, analysis.midplane_strains, analysis.ply_stresses_xy,
            analysis.ply_stresses_12, analysis.unit_loads, analysis.symmetric_answer,
            analysis.stress_free_temperature, analysis.service_temperature, analysis.load_factor,
            analysis.failed_ply, output_folder, console.err)) {
        return AnalysisEnding::result_file_failed;
    }

    using text::RecordEnd;
    using text::write_layout;
    write_layout(console.out, RecordEnd::console,
                 "(/,/,'  PLY NUMBER ',I2,' IS PREDICTED TO FAIL IF UNIT',/,"
                 "'  LOADS ARE INCREASED BY A FACTOR OF ',E11.3,/,/,"
                 "'  THAT IS, PLY ',I2,' WILL FAIL IF LOADS ARE INCREASED',/,"
                 "'  TO THE FOLLOWING VALUES:',/,/,"
                 "'    Nxx        Nyy        Nxy        Mxx        Myy        Mxy')",
                 {analysis.failed_ply, analysis.load_factor, analysis.failed_ply});
    const LoadVector& loads = analysis.failure_loads;
    write_layout(console.out, RecordEnd::console, "(6(E10.3,1X))",
                 {loads[1], loads[2], loads[3], loads[4], loads[5], loads[6]});
    write_layout(console.out, RecordEnd::console,
                 "(/,/,'  A DETAILED DESCRIPTION OF RESULTS HAVE BEEN',/,"
                 "'  WRITTEN TO THE FILE \"Answer.txt\"',/)");
    return AnalysisEnding::pause;
}

}  // namespace velmora

/*
 * Drives one response run of the laminate and the first-ply failure check for an AnalysisCase,
 * whose arrays every step reads and overwrites in place. run_laminate_response chains four stages
 * in a fixed order: midplane strains from the loads and abd_inverse, strains at each ply interface
 * from z_coord, ply stresses in laminate axes, then those stresses turned into ply axes.
 * evaluate_criterion reads residual_stresses_12 next to the latest ply_stresses_12, and only
 * compute_residual_stresses fills that member here. report_residual_failure writes the console
 * message for a laminate that fails before any load is applied.
 */
#include "failure/analysis_steps.hpp"

#include "failure/max_stress_criterion.hpp"
#include "failure/tsai_hill_criterion.hpp"
#include "failure/tsai_wu_criterion.hpp"
#include "mechanics/laminate_response.hpp"
#include "text/layout.hpp"

namespace velmora {

namespace {

// These zero values stand in for the part of the loading a run leaves out, bound to
// run_laminate_response's reference parameters.
constexpr LoadVector NO_LOADS{};
constexpr float NO_CHANGE = 0.0f;

}  // namespace

void run_laminate_response(AnalysisCase& analysis, const LoadVector& mechanical_loads,
                           const LoadVector& thermal_resultants, const LoadVector& moisture_resultants,
                           const float& temperature_change, const float& moisture_change) {
    // Each stage writes a member of the case that the next stage reads: midplane_strains, then
    // interface_strains, then ply_stresses_xy, then ply_stresses_12. Reordering the calls would
    // feed a stage the previous run's values.
    compute_midplane_strains(mechanical_loads, thermal_resultants, moisture_resultants,
                             analysis.abd_inverse, analysis.midplane_strains);
    compute_interface_strains(analysis.ply_count, analysis.midplane_strains, analysis.z_coord,
                              analysis.interface_strains);
    // The temperature and moisture changes come in here too, beside the expansion coefficients
    // alpha_xy and beta_xy. A mechanical run passes zero for both.
    compute_ply_stresses_xy(analysis.ply_count, temperature_change, moisture_change, analysis.alpha_xy,
                            analysis.beta_xy, analysis.qbar_matrix, analysis.interface_strains,
                            analysis.ply_stresses_xy);
    transform_ply_stresses_12(analysis.ply_count, analysis.plies.angle_radians, analysis.ply_stresses_xy,
                              analysis.ply_stresses_12);
}

void run_mechanical_response(AnalysisCase& analysis, const LoadVector& mechanical_loads) {
    run_laminate_response(analysis, mechanical_loads, NO_LOADS, NO_LOADS, NO_CHANGE, NO_CHANGE);
}

// ply_stresses_12 holds the hygrothermal stresses only until the next run overwrites it, which is
// why they are copied out below.
void compute_residual_stresses(AnalysisCase& analysis) {
    run_laminate_response(analysis, NO_LOADS, analysis.thermal_resultants, analysis.moisture_resultants,
                          analysis.delta_temperature, analysis.delta_moisture);
    // Plies are indexed from 1 to ply_count, matching the one-based arrays of the case.
    for (int ply = 1; ply <= analysis.ply_count; ++ply) {
        analysis.residual_stresses_12[ply] = analysis.ply_stresses_12[ply];
    }
}

// Every branch passes the same stresses, strengths and materials and writes failed_ply. Only
// maximum stress is also given failure_mode.
void evaluate_criterion(AnalysisCase& analysis) {
    switch (analysis.criterion) {
    case FailureCriterion::maximum_stress:
        max_stress_criterion(analysis.ply_count, analysis.load_factor, analysis.strengths,
                             analysis.ply_stresses_12, analysis.residual_stresses_12,
                             analysis.failure_mode, analysis.plies.material, analysis.failed_ply);
        break;
    case FailureCriterion::tsai_hill:
        tsai_hill_criterion(analysis.ply_count, analysis.load_factor, analysis.strengths,
                            analysis.ply_stresses_12, analysis.residual_stresses_12,
                            analysis.plies.material, analysis.failed_ply);
        break;
    // The default branch takes Tsai-Wu and any other criterion value, so an unlisted value still
    // runs Tsai-Wu.
    default:
        tsai_wu_criterion(analysis.ply_count, analysis.load_factor, analysis.strengths,
                          analysis.ply_stresses_12, analysis.residual_stresses_12, analysis.plies.material,
                          analysis.failed_ply);
        break;
    }
}

// The layouts use Fortran-style format notation: 20X indents by twenty blanks and each slash ends
// a line, so /,/ leaves a blank line.
void report_residual_failure(std::ostream& out, const FailureCriterion& criterion) {
    using text::RecordEnd;
    using text::write_layout;
    switch (criterion) {
    case FailureCriterion::maximum_stress:
        write_layout(out, RecordEnd::console,
                     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE MAXIMUM STRESS FAILURE CRITERION,')");
        break;
    case FailureCriterion::tsai_hill:
        write_layout(out, RecordEnd::console,
                     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE TSAI-HILL FAILURE CRITERION,')");
        break;
    default:
        write_layout(out, RecordEnd::console,
                     "(20X,' ***SORRY!!***',/,/,'   ACCORDING TO THE TSAI-WU FAILURE CRITERION,')");
        break;
    }
    // Whichever heading was written, the same closing paragraph and trailing blank lines follow.
    write_layout(out, RecordEnd::console,
                 "('   AND BASED ON THE MATERIAL PROPERTIES, STACKING SEQUENCE,',/,"
                 "'   CHANGE IN TEMPERATURE, AND CHANGE IN MOISTURE CONTENT YOU',/,"
                 "'   HAVE DEFINED, FIRST-PLY FAILURE IS PREDICTED BEFORE',/,"
                 "'   APPLICATION OF ANY EXTERNAL LOADS',/,/,"
                 "'   THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS FOR THIS PROBLEM',/,/)");
}

}  // namespace velmora

#include "failure/failure_envelope.hpp"

#include "failure/analysis_steps.hpp"
#include "report/result_file.hpp"
#include "text/layout.hpp"

#include <cmath>
#include <fstream>
#include <string_view>

namespace velmora {

namespace {

constexpr int ENVELOPE_POINTS = 2001;
constexpr int STEPS_PER_QUADRANT = 500;
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr const char* ENVELOPE_FILE_NAME = "Envelop.txt";

struct EnvelopePoint {
    float first_value = 0.0f;
    float second_value = 0.0f;
    int failed_ply = 0;
    FailureMode failure_mode = FailureMode::none;
};

struct AxisFactors {
    float factor_first_plus = 0.0f;
    float factor_first_minus = 0.0f;
    float factor_second_plus = 0.0f;
    float factor_second_minus = 0.0f;
};

float rounded(double value) { return static_cast<float>(value); }

// Magnitude of a factor divided into the steps of one edge of the diamond.
float edge_step(float factor) {
    return std::fabs(rounded(static_cast<double>(factor) / static_cast<double>(STEPS_PER_QUADRANT)));
}

// Mechanical run with `first_load` and `second_load` on the two chosen
// resultants (the others zero), followed by the criterion.
void run_direction(AnalysisCase& analysis, float first_load, float second_load) {
    LoadVector loads{};
    loads[analysis.envelope_first] = first_load;
    loads[analysis.envelope_second] = second_load;
    run_mechanical_response(analysis, loads);
    evaluate_criterion(analysis);
}

// The 2001 points: load directions towards 500 equally spaced points along
// each edge of the diamond spanned by the four axis failure loads. Every walk
// value is held in single precision after each assignment, and the steps a
// row does not set carry over from the previous edge.
void compute_envelope_points(AnalysisCase& analysis, const AxisFactors& axis,
                             OneBased<EnvelopePoint, ENVELOPE_POINTS>& points) {
    float direction_angle = 0.0f;
    float walk_x = axis.factor_first_plus;
    float walk_y = 0.0f;
    float step_x = 0.0f;
    float step_y = 0.0f;
    float walk_radius = 0.0f;

    for (int k = 1; k <= ENVELOPE_POINTS; ++k) {
        const float cos_t = std::cos(direction_angle);
        const float sin_t = std::sin(direction_angle);
        float first_load;
        float second_load;
        if (k <= 500) {
            first_load = cos_t;
            second_load = sin_t;
        } else if (k <= 1000) {
            first_load = -std::fabs(cos_t);
            second_load = sin_t;
        } else if (k <= 1500) {
            first_load = -std::fabs(cos_t);
            second_load = -std::fabs(sin_t);
        } else {
            first_load = cos_t;
            second_load = -std::fabs(sin_t);
        }

        // Whatever the criterion returns is recorded, a residual failure too.
        run_direction(analysis, first_load, second_load);
        EnvelopePoint& point = points[k];
        point.first_value = rounded(static_cast<double>(analysis.load_factor) * static_cast<double>(first_load));
        point.second_value =
            rounded(static_cast<double>(analysis.load_factor) * static_cast<double>(second_load));
        point.failed_ply = analysis.failed_ply;
        if (analysis.criterion == FailureCriterion::maximum_stress) point.failure_mode = analysis.failure_mode;

        // Advance the walk (after point 2001 too; that position is not used).
        if (k <= 500) {
            step_x = edge_step(axis.factor_first_plus);
            step_y = edge_step(axis.factor_second_plus);
            walk_x = rounded(static_cast<double>(walk_x) - static_cast<double>(step_x));
            walk_y = rounded(static_cast<double>(walk_y) + static_cast<double>(step_y));
        } else if (k == 501) {
            step_x = edge_step(axis.factor_first_minus);
            walk_x = -step_x;
            walk_y = rounded(static_cast<double>(axis.factor_second_plus) - static_cast<double>(step_y));
        } else if (k <= 1000) {
            step_x = edge_step(axis.factor_first_minus);
            walk_x = rounded(static_cast<double>(walk_x) - static_cast<double>(step_x));
            walk_y = rounded(static_cast<double>(walk_y) - static_cast<double>(step_y));
        } else if (k == 1001) {
            step_y = edge_step(axis.factor_second_minus);
            walk_x = rounded(static_cast<double>(step_x) - static_cast<double>(axis.factor_first_minus));
            walk_y = -step_y;
        } else if (k <= 1500) {
            step_y = edge_step(axis.factor_second_minus);
            walk_x = rounded(static_cast<double>(walk_x) + static_cast<double>(step_x));
            walk_y = rounded(static_cast<double>(walk_y) - static_cast<double>(step_y));
        } else if (k == 1501) {
            step_x = edge_step(axis.factor_first_plus);
            walk_x = step_x;
            walk_y = rounded(static_cast<double>(step_y) - static_cast<double>(axis.factor_second_minus));
        } else {
            step_x = edge_step(axis.factor_first_plus);
            walk_x = rounded(static_cast<double>(walk_x) + static_cast<double>(step_x));
            walk_y = rounded(static_cast<double>(walk_y) + static_cast<double>(step_y));
        }

        // Angle of the next direction, from the new walk position.
        walk_radius = rounded(std::sqrt(static_cast<double>(walk_x) * static_cast<double>(walk_x) +
                                        static_cast<double>(walk_y) * static_cast<double>(walk_y)));
        if (walk_y > walk_radius) walk_y = walk_radius;
        const float a =
            std::asin(rounded(static_cast<double>(walk_y) / static_cast<double>(walk_radius)));
        if (k <= 500) {
            direction_angle = a;
        } else if (k <= 1000) {
            direction_angle = rounded(static_cast<double>(PI) - static_cast<double>(a));
        } else if (k <= 1500) {
            direction_angle = rounded(static_cast<double>(PI) + static_cast<double>(a));
        } else {
            direction_angle = rounded(static_cast<double>(TWO_PI) - static_cast<double>(a));
        }
    }
}

std::string_view failure_word_of(FailureMode mode, std::string_view previous) {
    switch (mode) {
    case FailureMode::fiber: return "FIBER ";
    case FailureMode::matrix: return "MATRIX";
    case FailureMode::shear: return "SHEAR ";
    default: return previous;
    }
}

void write_envelope_records(std::ostream& out, const AnalysisCase& analysis,
                            const OneBased<EnvelopePoint, ENVELOPE_POINTS>& points) {
    using text::RecordEnd;
    using text::write_layout;
    const bool maximum_stress = analysis.criterion == FailureCriterion::maximum_stress;
    switch (analysis.criterion) {
    case FailureCriterion::maximum_stress:
        write_layout(out, RecordEnd::file,
                     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
                     "'     MAXIMUM STRESS FAILURE CRITERION',/,/)");
        break;
    case FailureCriterion::tsai_hill:
        write_layout(out, RecordEnd::file,
                     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
                     "'      TSAI-HILL FAILURE CRITERION',/,/)");
        break;
    default:
        write_layout(out, RecordEnd::file,
                     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
                     "'         TSAI-WU FAILURE CRITERION',/,/)");
        break;
    }
    write_layout(out, RecordEnd::file,
                 "('  STRESS-FREE TEMPERATURE = ',F6.1,' DEGS',/,'  SERVICE TEMPERATURE = ',F6.1,' DEGS',/,"
                 "'  CHANGE IN TEMPERATURE = ',F6.1,' DEGS',/,'  CHANGE IN MOISTURE CONTENT = ',F4.2,'%',/,/)",
                 {analysis.stress_free_temperature, analysis.service_temperature, analysis.delta_temperature,
                  analysis.delta_moisture});

    const std::string_view first_name = RESULTANT_NAMES[analysis.envelope_first];
    const std::string_view second_name = RESULTANT_NAMES[analysis.envelope_second];
    if (maximum_stress) {
        write_layout(out, RecordEnd::file, "('                                   FAILED  FAILURE')");
        write_layout(out, RecordEnd::file, "('        ',A3,'             ',A3,'         PLY    TYPE')",
                     {first_name, second_name});
    } else {
        write_layout(out, RecordEnd::file, "('                                   FAILED')");
        write_layout(out, RecordEnd::file, "('        ',A3,'             ',A3,'         PLY')",
                     {first_name, second_name});
    }

    std::string_view failure_word = "      ";
    for (int k = 1; k <= ENVELOPE_POINTS; ++k) {
        const EnvelopePoint& point = points[k];
        if (maximum_stress) {
            failure_word = failure_word_of(point.failure_mode, failure_word);
            write_layout(out, RecordEnd::file, "(3X,E13.7,3X,E13.7,4X,I2,5X,A6)",
                         {point.first_value, point.second_value, point.failed_ply, failure_word});
        } else {
            write_layout(out, RecordEnd::file, "(3X,E13.7,3X,E13.7,4X,I2,5X,A6)",
                         {point.first_value, point.second_value, point.failed_ply});
        }
    }
}

}  // namespace

AnalysisEnding generate_failure_envelope(AnalysisCase& analysis, text::Console& console,
                                         const std::filesystem::path& output_folder) {
    compute_residual_stresses(analysis);

    // The four half-axes; a residual failure on any of them ends the run
    // before the envelope file is touched.
    AxisFactors axis;
    struct AxisRun {
        float first_load;
        float second_load;
        float& factor;
    };
    const AxisRun axis_runs[] = {{1.0f, 0.0f, axis.factor_first_plus},
                                 {-1.0f, 0.0f, axis.factor_first_minus},
                                 {0.0f, 1.0f, axis.factor_second_plus},
                                 {0.0f, -1.0f, axis.factor_second_minus}};
    for (const AxisRun& run : axis_runs) {
        run_direction(analysis, run.first_load, run.second_load);
        if (analysis.failed_ply == RESIDUAL_FAILURE_PLY) {
            report_residual_failure(console.out, analysis.criterion);
            return AnalysisEnding::pause;
        }
        run.factor = analysis.load_factor;
    }

    OneBased<EnvelopePoint, ENVELOPE_POINTS> points;
    compute_envelope_points(analysis, axis, points);

    const std::filesystem::path path = output_folder / ENVELOPE_FILE_NAME;
    console.out.flush();
    std::ofstream file;
    if (!report::open_result_file(file, path, console.err)) return AnalysisEnding::result_file_failed;
    write_envelope_records(file, analysis, points);
    if (!report::close_result_file(file, path, console.err)) return AnalysisEnding::result_file_failed;

    text::write_layout(console.out, text::RecordEnd::console,
                       "(/,' JOB ENDED NORMALLY',/,' ANSWERS WRITTEN TO FILE \"Envelop.txt\"',/,"
                       "' (PLOT THE RESULTS IN THIS FILE TO CREATE A FAILURE ENVELOPE)')");
    return AnalysisEnding::pause;
}

}  // namespace velmora

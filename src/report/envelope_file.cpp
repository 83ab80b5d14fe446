/*
 * Writes a run's envelope file as fixed-layout text records. write_heading writes the criterion
 * banner, the temperatures and moisture change, and the column titles. write_envelope_file then
 * adds one record per point, in the order of envelope.points. Only the maximum stress criterion
 * gets a failure type column, and the heading and every record choose it by the same test on
 * analysis.criterion, so the titles and the cells stay in step. The failure type carries over from
 * point to point through one local word.
 */
#include "report/envelope_file.hpp"

#include "text/layout.hpp"

#include <string_view>

namespace velmora::report {

using model::FailureCriterion;
using model::FailureMode;
using text::RecordEnd;
using text::write_layout;

namespace {

// The failure type column; a point without a failure type repeats the type
// written last.
std::string_view failure_word_of(FailureMode mode, std::string_view previous) {
    // Every word is six characters ("FIBER " and "SHEAR " are padded with a space), so the A6
    // field of the point record keeps one width.
    switch (mode) {
    case FailureMode::fiber: return "FIBER ";
    case FailureMode::matrix: return "MATRIX";
    case FailureMode::shear: return "SHEAR ";
    case FailureMode::none: return previous;
    }
    return previous;
}

void write_heading(std::ostream& out, const model::AnalysisCase& analysis) {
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
    case FailureCriterion::tsai_wu:
        write_layout(out, RecordEnd::file,
                     "('          **PROGRAM VELMORA***',/,' LAMINATE FAILURE PREDICTIONS BASED ON THE',/,"
                     "'         TSAI-WU FAILURE CRITERION',/,/)");
        break;
    }
    const model::Environment& environment = analysis.environment;
    write_layout(out, RecordEnd::file,
                 "('  STRESS-FREE TEMPERATURE = ',F6.1,' DEGS',/,'  SERVICE TEMPERATURE = ',F6.1,' DEGS',/,"
                 "'  CHANGE IN TEMPERATURE = ',F6.1,' DEGS',/,'  CHANGE IN MOISTURE CONTENT = ',F4.2,'%',/,/)",
                 {environment.stress_free_temperature, environment.service_temperature,
                  environment.delta_temperature, environment.delta_moisture});

    const std::string_view first_name = model::RESULTANT_NAMES[analysis.envelope.first];
    const std::string_view second_name = model::RESULTANT_NAMES[analysis.envelope.second];
    // Only the maximum stress criterion gets the FAILURE TYPE titles, which match the A6 field
    // written for each point below.
    if (analysis.criterion == FailureCriterion::maximum_stress) {
        write_layout(out, RecordEnd::file, "('                                   FAILED  FAILURE')");
        write_layout(out, RecordEnd::file, "('        ',A3,'             ',A3,'         PLY    TYPE')",
                     {first_name, second_name});
    } else {
        write_layout(out, RecordEnd::file, "('                                   FAILED')");
        write_layout(out, RecordEnd::file, "('        ',A3,'             ',A3,'         PLY')",
                     {first_name, second_name});
    }
}

}  // namespace

void write_envelope_file(std::ostream& out, const model::AnalysisCase& analysis,
                         const model::EnvelopeResult& envelope) {
    write_heading(out, analysis);
    const bool maximum_stress = analysis.criterion == FailureCriterion::maximum_stress;
    // One layout serves both branches; the branch without a failure type passes only the two loads
    // and the ply.
    const text::Layout point_record("(3X,E13.7,3X,E13.7,4X,I2,5X,A6)");
    // Six blanks, the width of the A6 field, so a first point without a failure mode writes an
    // empty type.
    std::string_view failure_word = "      ";
    for (const model::EnvelopePoint& point : envelope.points) {
        // A point whose residual stresses alone fail a ply has RESIDUAL_FAILURE_PLY_CODE in the
        // ply column instead of a ply number.
        const int ply = point.residual_failure ? RESIDUAL_FAILURE_PLY_CODE : point.failed_ply;
        if (maximum_stress) {
            // failure_word keeps the last named type, so MATRIX followed by two points of mode
            // none writes MATRIX three times.
            failure_word = failure_word_of(point.failure_mode, failure_word);
            point_record.write(out, RecordEnd::file, {point.first_value, point.second_value, ply, failure_word});
        } else {
            point_record.write(out, RecordEnd::file, {point.first_value, point.second_value, ply});
        }
    }
}

}  // namespace velmora::report

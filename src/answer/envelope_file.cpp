/*
 * Writes the envelope file, its heading followed by one record per envelope point, using the
 * dialogue texts of the case's criterion. A criterion with record words gets an extra FAILURE TYPE
 * column. A point whose mode names no word repeats the word written last, and the column starts
 * blank.
 */
#include "answer/envelope_file.hpp"

#include "answer/dialogue_criteria.hpp"
#include "text/layout.hpp"

#include <string_view>

namespace velmora::report {

using model::FailureMode;
using text::RecordEnd;
using text::write_layout;

namespace {

// The failure type column; a point without a failure type repeats the type
// written last.
std::string_view failure_word_of(const DialogueCriterionTexts& texts, FailureMode mode, std::string_view previous) {
    // Mode numbers from 1 up to the count of words name a word. With the maximum stress words,
    // mode 2 gives "MATRIX", while mode 0 or 4 keeps the previous word.
    const bool named = mode.number >= 1 && static_cast<std::size_t>(mode.number) <= texts.record_words.size();
    return named ? texts.record_words[static_cast<std::size_t>(mode.number - 1)] : previous;
}

void write_heading(std::ostream& out, const model::AnalysisCase& analysis, const DialogueCriterionTexts& texts) {
    write_layout(out, RecordEnd::file, texts.envelope_heading);
    const model::Environment& environment = analysis.environment;
    write_layout(out, RecordEnd::file,
                 "('  STRESS-FREE TEMPERATURE = ',F6.1,' DEGS',/,'  SERVICE TEMPERATURE = ',F6.1,' DEGS',/,"
                 "'  CHANGE IN TEMPERATURE = ',F6.1,' DEGS',/,'  CHANGE IN MOISTURE CONTENT = ',F4.2,'%',/,/)",
                 environment.stress_free_temperature, environment.service_temperature,
                  environment.delta_temperature, environment.delta_moisture);

    // The two resultants that span the envelope are indexed into RESULTANT_NAMES and written in A3
    // fields.
    const std::string_view first_name = model::RESULTANT_NAMES[analysis.envelope.first];
    const std::string_view second_name = model::RESULTANT_NAMES[analysis.envelope.second];
    // Heading lines with a FAILURE TYPE column appear only when the criterion has record words.
    if (!texts.record_words.empty()) {
        write_layout(out, RecordEnd::file, "('                                   FAILED  FAILURE')");
        write_layout(out, RecordEnd::file, "('        ',A3,'             ',A3,'         PLY    TYPE')",
                     first_name, second_name);
    } else {
        write_layout(out, RecordEnd::file, "('                                   FAILED')");
        write_layout(out, RecordEnd::file, "('        ',A3,'             ',A3,'         PLY')",
                     first_name, second_name);
    }
}

}  // namespace

void write_envelope_file(std::ostream& out, const model::AnalysisCase& analysis,
                         const model::EnvelopeResult& envelope) {
    const DialogueCriterionTexts& texts = dialogue_texts(analysis.criterion);
    write_heading(out, analysis, texts);
    const bool with_modes = !texts.record_words.empty();
    // One layout is built for all points. Rows without modes pass only the first three values.
    const text::Layout<float, float, int, std::string_view> point_record("(3X,E13.7,3X,E13.7,4X,I2,5X,A6)");
    // Six blanks, the width of the A6 field, so a first point whose mode names no word writes an
    // empty column.
    std::string_view failure_word = "      ";
    for (const model::EnvelopePoint& point : envelope.points) {
        // A residual failure writes RESIDUAL_FAILURE_PLY_CODE in place of a ply number.
        const int ply = point.residual_failure ? RESIDUAL_FAILURE_PLY_CODE : point.failed_ply;
        if (with_modes) {
            failure_word = failure_word_of(texts, point.failure_mode, failure_word);
            point_record.write(out, RecordEnd::file, point.first_value, point.second_value, ply, failure_word);
        } else {
            point_record.write(out, RecordEnd::file, point.first_value, point.second_value, ply);
        }
    }
}

}  // namespace velmora::report

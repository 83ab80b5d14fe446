/*
 * Writes the dialogue's console messages through layouts ended with RecordEnd::console. One gives
 * the first-ply summary with its failure loads, one reports failure under the residual stresses
 * alone, and one announces a finished envelope file. Each value fills the next field of its layout
 * string in order.
 */
#include "answer/console_summary.hpp"

#include "answer/dialogue_criteria.hpp"
#include "text/layout.hpp"

namespace velmora::report {

using text::RecordEnd;
using text::write_layout;

void write_first_ply_summary(std::ostream& out, const model::FirstPlyResult& result) {
    // The ply number fills two I2 fields, so it is passed twice around the factor.
    const int ply = result.at_unit_loads.ply;
    write_layout(out, RecordEnd::console,
                 "(/,/,'  PLY NUMBER ',I2,' IS PREDICTED TO FAIL IF UNIT',/,"
                 "'  LOADS ARE INCREASED BY A FACTOR OF ',E11.3,/,/,"
                 "'  THAT IS, PLY ',I2,' WILL FAIL IF LOADS ARE INCREASED',/,"
                 "'  TO THE FOLLOWING VALUES:',/,/,"
                 "'    Nxx        Nyy        Nxy        Mxx        Myy        Mxy')",
                 ply, result.at_unit_loads.factor, ply);
    const model::LoadVector& loads = result.failure_loads;
    // The six failure loads fill six fields in order, Nxx first and Mxy last.
    write_layout(out, RecordEnd::console, "(6(E10.3,1X))", loads[1], loads[2], loads[3], loads[4], loads[5], loads[6]);
    write_layout(out, RecordEnd::console,
                 "(/,/,'  A DETAILED DESCRIPTION OF RESULTS HAVE BEEN',/,"
                 "'  WRITTEN TO THE FILE \"Answer.txt\"',/)");
}

void write_residual_failure(std::ostream& out, model::FailureCriterion criterion) {
    // The heading depends on the criterion. dialogue_texts throws std::out_of_range for a
    // criterion outside the dialogue's menu.
    write_layout(out, RecordEnd::console, dialogue_texts(criterion).residual_heading);
    write_layout(out, RecordEnd::console,
                 "('   AND BASED ON THE MATERIAL PROPERTIES, STACKING SEQUENCE,',/,"
                 "'   CHANGE IN TEMPERATURE, AND CHANGE IN MOISTURE CONTENT YOU',/,"
                 "'   HAVE DEFINED, FIRST-PLY FAILURE IS PREDICTED BEFORE',/,"
                 "'   APPLICATION OF ANY EXTERNAL LOADS',/,/,"
                 "'   THIS PROGRAM CANNOT DETERMINE FIRST-PLY FAILURE LOADS FOR THIS PROBLEM',/,/)");
}

void write_envelope_done(std::ostream& out) {
    write_layout(out, RecordEnd::console,
                 "(/,' JOB ENDED NORMALLY',/,' ANSWERS WRITTEN TO FILE \"Envelop.txt\"',/,"
                 "' (PLOT THE RESULTS IN THIS FILE TO CREATE A FAILURE ENVELOPE)')");
}

}  // namespace velmora::report

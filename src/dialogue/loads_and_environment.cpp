/*
 * Holds three blocks of the dialogue: the pair of resultants that spans a failure envelope, the
 * six unit loads for a single load case, and the temperatures and moisture of the environment. The
 * resultant pair is asked through two helpers whose results steer the loop in
 * enter_envelope_resultants. The unit loads and the environment are each typed and then confirmed
 * with confirm_block, which asks the block again on a wrong answer. The resultant pair has no
 * confirmation step.
 */
#include "dialogue/console_questions.hpp"
#include "dialogue/dialogue_steps.hpp"
#include "text/layout.hpp"

namespace velmora::input {

namespace {

using text::RecordEnd;
using text::write_layout;

// Resultants are numbered 1 to 6 in the order Nxx, Nyy, Nxy, Mxx, Myy, Mxy, the same order as the
// unit loads n[1] to n[6].
constexpr Question FIRST_RESULTANT{
    "SELECT THE FIRST RESULTANT TO BE CONSIDERED",
    "(/,/,'   DATA DEFINING A FIRST-PLY FAILURE ENVELOPE BASED',/,"
    "'   ON THE COMBINATION OF TWO RESULTANTS IS TO BE GENERATED',/,/,"
    "'   SELECT THE FIRST RESULTANT TO BE CONSIDERED:',/,"
    "'      Nxx = 1',/,'      Nyy = 2',/,'      Nxy = 3',/,"
    "'      Mxx = 4',/,'      Myy = 5',/,'      Mxy = 6',/,/)"};
constexpr Question SECOND_RESULTANT{
    "SELECT THE SECOND RESULTANT TO BE CONSIDERED",
    "('    SELECT THE SECOND RESULTANT TO BE CONSIDERED:',/,"
    "'      Nxx = 1',/,'      Nyy = 2',/,'      Nxy = 3',/,"
    "'      Mxx = 4',/,'      Myy = 5',/,'      Mxy = 6',/,/)"};
// Same text, different heading: the first after an unreadable answer, the
// second after a number outside 1 to 6.
constexpr text::LayoutString<> RESULTANT_UNREADABLE =
    "(/,/,'   ****ERROR!****',/,/,'  YOU MUST INPUT A VALUE RANGING FROM 1 TO 6',/)";
constexpr text::LayoutString<> RESULTANT_OUT_OF_RANGE =
    "(/,/,'      ***ERROR!****',/,/,'  YOU MUST INPUT A VALUE RANGING FROM 1 TO 6',/)";
constexpr text::LayoutString<> RESULTANTS_NOT_DISTINCT =
    "(/,/,'      ***ERROR!***',/,/,'  THE TWO DISTINCT STRESS RESULTANTS MUST BE SPECIFIED',/)";

constexpr Question UNIT_LOADS{
    "ENTER UNIT LOADS FOR Nxx, Nyy, Nxy, Mxx, Myy, AND Mxy",
    "(/,/,'   A FAILURE ANALYSIS FOR A SPECIFIED COMBINATION OF',/,"
    "'   STRESS AND MOMENT RESULTANTS IS TO BE PERFORMED.',/,/,"
    "'   ENTER UNIT LOADS FOR Nxx, Nyy, Nxy, Mxx, Myy, AND Mxy',/)"};
constexpr text::LayoutString<> UNIT_LOADS_UNREADABLE =
    "(/,/,'          ****ERROR!****',/,/,'  UNIT LOADS MUST BE ENTERED AS NUMERICAL VALUES',/,/)";
constexpr text::LayoutString<> UNIT_LOADS_ALL_ZERO =
    "(/,/,'             ****ERROR!****',/,/,'   AT LEAST ONE UNIT LOAD MUST BE NON-ZERO',/,/)";

constexpr Question STRESS_FREE_TEMPERATURE{"ENTER STRESS-FREE TEMPERATURE (DEGS)",
                                           "(/,'   ENTER STRESS-FREE TEMPERATURE (DEGS)',/,"
                                           "'   (OFTEN ASSUMED TO BE THE CURE TEMPERATURE)',/)"};
constexpr Question SERVICE_TEMPERATURE{"ENTER SERVICE TEMPERATURE (DEGS)",
                                       "(/,'   ENTER SERVICE TEMPERATURE (DEGS)')"};
constexpr Question MOISTURE_CONTENT{"ENTER THE FINAL MOISTURE CONTENT (IN %; MUST BE POSITIVE)",
                                    "(/,'   THE INITIAL MOISTURE CONTENT ASSUMED = 0.00%',/,"
                                    "'   ENTER THE FINAL MOISTURE CONTENT (IN %; MUST BE POSITIVE)',/)"};

// Returns true when the first resultant is accepted; false asks it again.
bool ask_first_resultant(model::AnalysisCase& analysis, text::Console& console) {
    // The answer is written straight into envelope.first, so a rejected value stays there until
    // the question is answered again.
    if (!ask_number(console, FIRST_RESULTANT, {analysis.envelope.first}, Recovery::ask_again)) {
        write_layout(console.out, RecordEnd::console, RESULTANT_UNREADABLE);
        return false;
    }
    // Only 1 to 6 names a resultant; e.g. 0 or 7 prints RESULTANT_OUT_OF_RANGE.
    if (analysis.envelope.first < 1 || analysis.envelope.first > 6) {
        write_layout(console.out, RecordEnd::console, RESULTANT_OUT_OF_RANGE);
        return false;
    }
    return true;
}

// Tells the caller how far back to go: accepted ends the block, ask_again repeats only the second
// question, and ask_both_again restarts from the first.
enum class SecondResultant { accepted, ask_again, ask_both_again };

SecondResultant ask_second_resultant(model::AnalysisCase& analysis, text::Console& console) {
    // An unreadable second answer keeps the first and asks only the second again.
    if (!ask_number(console, SECOND_RESULTANT, {analysis.envelope.second}, Recovery::ask_again)) {
        write_layout(console.out, RecordEnd::console, RESULTANT_UNREADABLE);
        return SecondResultant::ask_again;
    }
    // Equality is tested before the range. Since the first is already 1 to 6, an equal second is
    // in range too, so the order only decides which message appears.
    if (analysis.envelope.second == analysis.envelope.first) {
        write_layout(console.out, RecordEnd::console, RESULTANTS_NOT_DISTINCT);
        return SecondResultant::ask_both_again;
    }
    if (analysis.envelope.second < 1 || analysis.envelope.second > 6) {
        write_layout(console.out, RecordEnd::console, RESULTANT_OUT_OF_RANGE);
        return SecondResultant::ask_again;
    }
    return SecondResultant::accepted;
}

void echo_unit_loads(std::ostream& out, const model::AnalysisCase& analysis) {
    // Prints the six loads in E10.3 under headings in the order n[1] to n[6].
    const model::LoadVector& n = analysis.unit_loads;
    write_layout(out, RecordEnd::console,
                 "(/,/,'    THE FOLLOWING UNIT LOADS HAVE BEEN INPUT:',/,/,"
                 "'    Nxx        Nyy        Nxy        Mxx        Myy        Mxy',/,6(E10.3,1X))",
                 n[1], n[2], n[3], n[4], n[5], n[6]);
}

void echo_environment(std::ostream& out, const model::AnalysisCase& analysis) {
    write_layout(out, RecordEnd::console,
                 "(/,/,'  THE FOLLOWING HAS BEEN ENTERED:',/,/,"
                 "'     STRESS-FREE TEMPERATURE = ',F6.1,' DEGS',/,"
                 "'     SERVICE TEMPERATURE = ',F6.1,' DEGS',/,"
                 "'     CHANGE IN TEMPERATURE = ',F6.1,' DEGS',/,"
                 "'     CHANGE IN MOISTURE CONTENT = ',F4.2,'%')",
                 analysis.environment.stress_free_temperature, analysis.environment.service_temperature,
                  analysis.environment.delta_temperature, analysis.environment.delta_moisture);
}

void type_environment(model::AnalysisCase& analysis, text::Console& console) {
    ask_number(console, STRESS_FREE_TEMPERATURE, {analysis.environment.stress_free_temperature}, Recovery::none);
    ask_number(console, SERVICE_TEMPERATURE, {analysis.environment.service_temperature}, Recovery::none);
    // The change is derived right after both temperatures are read, so a retyped block always
    // echoes the difference of the values just typed.
    analysis.environment.delta_temperature = model::temperature_change(analysis.environment.stress_free_temperature,
                                                                       analysis.environment.service_temperature);
    // The initial moisture content is zero: the change is the final content as typed.
    ask_number(console, MOISTURE_CONTENT, {analysis.environment.delta_moisture}, Recovery::none);
}

}  // namespace

void enter_envelope_resultants(model::AnalysisCase& analysis, text::Console& console) {
    for (;;) {
        // Example: first 2 and second 2 restarts with the first question; first 2 and second 9
        // asks only the second again; first 2 and second 5 returns.
        bool first_accepted = false;
        while (!first_accepted) first_accepted = ask_first_resultant(analysis, console);
        // Equal resultants start over from the first; other wrong answers ask the second again.
        SecondResultant second = ask_second_resultant(analysis, console);
        while (second == SecondResultant::ask_again) second = ask_second_resultant(analysis, console);
        if (second == SecondResultant::accepted) return;
    }
}

void enter_unit_loads(model::AnalysisCase& analysis, text::Console& console) {
    model::LoadVector& n = analysis.unit_loads;
    // The six loads keep their earlier values between attempts, and a wrong answer at the
    // confirmation asks all six again.
    do {
        for (;;) {
            // Each attempt prints the full prompt again; e.g. 0 0 0 0 0 0 is rejected with
            // UNIT_LOADS_ALL_ZERO, while 0 0 0 0 0 1 is accepted.
            if (!ask_number(console, UNIT_LOADS, {n[1], n[2], n[3], n[4], n[5], n[6]}, Recovery::ask_again))
                write_layout(console.out, RecordEnd::console, UNIT_LOADS_UNREADABLE);
            else if (n[1] == 0.0f && n[2] == 0.0f && n[3] == 0.0f && n[4] == 0.0f && n[5] == 0.0f &&
                     n[6] == 0.0f)  // -0.0 counts as zero too
                write_layout(console.out, RecordEnd::console, UNIT_LOADS_ALL_ZERO);
            else
                break;
        }
    } while (!confirm_block(console, analysis, echo_unit_loads, WrongAnswer::repeat_question));
}

void enter_environment(model::AnalysisCase& analysis, text::Console& console) {
    do {
        // Every wrong answer at the confirmation retypes all three values, and the temperature
        // change is derived again.
        type_environment(analysis, console);
    } while (!confirm_block(console, analysis, echo_environment, WrongAnswer::repeat_question));
}

}  // namespace velmora::input

/*
 * Holds the exact console texts the dialogue tests build their expected transcripts from, one
 * constexpr C string per prompt, error, notice or table heading. They are grouped by block in the
 * order the dialogue asks: yes/no answers, analysis mode, materials, strengths, laminate, then
 * loads, environment and criterion. Tests concatenate them with echo tables and compare run.out
 * with EXPECT_EQ, so every leading or trailing newline, space and asterisk is part of the check. A
 * constant that drifts from what the dialogue prints fails every transcript that contains it.
 */
#pragma once

// The console texts of the dialogue as the user sees them, typed out line by
// line so that a wrong blank or a missing line in a layout shows up.

namespace velmora::testing::texts {

// Printed after an answer other than Y, y, N or n. The confirmation tests expect it followed by
// the echoed table and IS_THIS_CORRECT again.
inline constexpr const char* YES_NO_ERROR =
    "\n"
    "\n"
    "   ***ERROR!***\n"
    "\n"
    "  PLEASE ENTER ONE OF THE FOLLOWING TWO RESPONSES:\n"
    "     \"Y\" OR \"y\" (WHICH SIGNIFIES \"YES\"), OR\n"
    "     \"N\" OR \"n\" (WHICH SIGNIFIES \"NO\")\n"
    "\n";
// The blank lines on both sides of the question are part of every confirmation transcript.
inline constexpr const char* IS_THIS_CORRECT = "\n    IS THIS CORRECT? (Y/N)\n\n";

// Printed once per ask, so a transcript with k wrong answers is this text followed by k copies of
// MODE_ERROR plus this text. A first correct answer leaves exactly this text as the whole output.
inline constexpr const char* MODE_QUESTION =
    "  DO YOU WISH TO PERFORM A FIRST-PLY FAILURE ANALYSIS\n"
    "  FOR A KNOWN COMBINATION OF UNIT STRESS AND MOMENT\n"
    "  RESULTANTS (AS DESCRIBED IN SECTION 7.3.1)\n"
    "\n"
    "       **** OR ****\n"
    "\n"
    "  DO YOU WISH TO GENERATE DATA POINTS THAT CAN BE USED\n"
    "  TO GENERATE A FIRST-PLY FAILURE ENVELOPE (AS DESCRIBED\n"
    "  IN SECTION 7.4)?\n"
    "\n"
    "     1 = UNIT STRESS/MOMENT RESULTANTS\n"
    "     2 = FAILURE ENVELOPE\n"
    "\n";
// The banner has four closing asterisks against three opening ones. The comparison is exact, so
// they must stay as printed.
inline constexpr const char* MODE_ERROR =
    "\n\n      ***ERROR!****\n\n  YOU MUST INPUT EITHER THE INTEGER \"1\" OR \"2\"\n\n";

// Material properties.
inline constexpr const char* READ_PROPERTIES = "\n   READ MATERIAL PROPERTIES FROM FILE? (Y/N)\n\n";
// Expected when the property file cannot be used, ahead of the keyboard entry of properties.
inline constexpr const char* PROPERTY_FILE_ABSENT =
    "\n"
    "\n"
    "           ***SORRY!!***\n"
    "\n"
    "   A FILE CONTAINING MATERIAL PROPERTIES DOES NOT YET EXIST\n"
    "   YOU MUST INPUT PROPERTIES FROM THE KEYBOARD\n"
    "   (A FILE WILL THEN BE CREATED FOR LATER USE)\n"
    "\n";
inline constexpr const char* NUMBER_OF_MATERIALS = "\n   ENTER NUMBER OF MATERIALS\n";
// Together with TOO_FEW_MATERIALS, these messages state the allowed material count of 1 through 5.
inline constexpr const char* TOO_MANY_MATERIALS =
    "\n   ***SORRY!***\n\n THE NUMBER OF MATERIALS IS LIMITED TO 5\n\n";
inline constexpr const char* TOO_FEW_MATERIALS =
    "\n   ***SORRY!***\n\n THE NUMBER OF MATERIALS MUST BE AT LEAST 1\n\n";
inline constexpr const char* SERVICE_TEMPERATURE_NOTE =
    "\n ENTER ALL PROPERTIES BASED ON THE SERVICE TEMPERATURE OF INTEREST\n";
// The material number is right-aligned in four columns, so material 1 reads "NUMBER   1:". These
// texts therefore never match the "FOR MATERIAL NUMBER 1\n" count the strength tests make.
inline constexpr const char* MATERIAL_1_MODULI = "\n FOR MATERIAL NUMBER   1:\n   INPUT E11, E22, NU12, AND G12\n\n";
inline constexpr const char* MATERIAL_2_MODULI = "\n FOR MATERIAL NUMBER   2:\n   INPUT E11, E22, NU12, AND G12\n\n";
inline constexpr const char* THERMAL_COEFFICIENTS =
    "\n   INPUT THERMAL EXPANSION COEFFICIENTS, ALPHA11 AND ALPHA22\n\n";
inline constexpr const char* MOISTURE_COEFFICIENTS =
    "\n   INPUT MOISTURE EXPANSION COEFFICIENTS, BETA11 AND BETA22\n\n";
inline constexpr const char* MATERIAL_THICKNESS = "\n   INPUT MATERIAL THICKNESS:\n\n";
inline constexpr const char* MATERIAL_TABLE_HEADING = " MATL   E11        E22      NU12    G12\n";
// The heading ends with a space before its newline, and the exact comparison keeps it.
inline constexpr const char* EXPANSION_TABLE_HEADING =
    "\n MATL  ALP11     ALP22     BETA11    BETA22   THICKNESS \n";

// Failure strengths.
inline constexpr const char* READ_STRENGTHS = "\n   READ FAILURE STRENGTHS FROM FILE? (Y/N)\n\n";
inline constexpr const char* STRENGTH_FILE_ABSENT =
    "\n"
    "\n"
    "           ***SORRY!!***\n"
    "\n"
    "   A FILE CONTAINING FAILURE STRENGTHS DOES NOT YET EXIST\n"
    "   YOU MUST INPUT FAILURE STRENGTHS FROM THE KEYBOARD\n"
    "   (A FILE WILL THEN BE CREATED FOR LATER USE)\n"
    "\n";
// Differs from STRENGTH_FILE_ABSENT in banner and wording. The file tests expect this text when
// the count is an integer other than the material count, and the absent text when no integer count
// is read.
inline constexpr const char* STRENGTH_FILE_INCOMPATIBLE =
    "\n"
    "\n"
    "          ** SORRY!!***\n"
    "\n"
    "  EXISTING FAILURE STRENGTH FILE IS INCOMPATIBLE WITH PRESENT\n"
    "  ANALYSIS. YOU MUST ENTER FAILURE STRENGTHS FROM KEYBOARD\n"
    "\n"
    "\n";
// The material number follows a single space, unlike the right-aligned number in the modulus
// prompts.
inline constexpr const char* STRENGTHS_1 =
    "\n   ENTER FAILURE STRENGTHS FOR MATERIAL NUMBER 1\n   (SIG11(+), SIG11(-),SIG22(+),SIG22(-),SIG12)\n\n";
inline constexpr const char* STRENGTHS_2 =
    "\n   ENTER FAILURE STRENGTHS FOR MATERIAL NUMBER 2\n   (SIG11(+), SIG11(-),SIG22(+),SIG22(-),SIG12)\n\n";
// Expected after a set with a zero, negative or unreadable value, before the same material's
// prompt comes again.
inline constexpr const char* STRENGTH_ERROR =
    "\n"
    "\n"
    " ****ERROR!****\n"
    "  BOTH TENSILE AND COMPRESSIVE FAILURE STRENGTHS\n"
    "  MUST BE ENTERED AS A POSITIVE NUMBER\n"
    "  (ENTER THE MAGNITUDE OF FAILURE STRENGTHS)\n"
    "\n";
// Rows under this heading print the material number in two columns and each strength in E format
// with six digits, for example 1500e6 as 0.150000E+10.
inline constexpr const char* STRENGTH_TABLE_HEADING =
    " MATL   SIG11+        SIG11-        SIG22+        SIG22-       SIG12\n";

// Laminate.
inline constexpr const char* READ_LAMINATE = "\n   READ LAMINATE DESCRIPTION FROM FILE? (Y/N)\n\n";
inline constexpr const char* LAMINATE_FILE_ABSENT =
    "\n"
    "\n"
    "           ***SORRY!!***\n"
    "\n"
    "   A FILE CONTAINING THE LAMINATE DESCRIPTION DOES NOT EXIST\n"
    "   YOU MUST INPUT THE LAMINATE DESCRIPTION FROM THE KEYBOARD\n"
    "   (A FILE WILL THEN BE CREATED FOR LATER USE)\n"
    "\n";
inline constexpr const char* LAMINATE_FILE_INCOMPATIBLE =
    "\n"
    "\n"
    "          ** SORRY!!***\n"
    "\n"
    "  EXISTING LAMINATE FILE IS INCOMPATIBLE WITH PRESENT\n"
    "  ANALYSIS. YOU MUST ENTER THE LAMINATE FROM KEYBOARD\n"
    "\n"
    "\n";
inline constexpr const char* IS_SYMMETRIC = "\n   IS LAMINATE SYMMETRIC? (Y/N)\n\n";
inline constexpr const char* TOTAL_PLIES = "\n   ENTER TOTAL NUMBER OF PLIES\n";
inline constexpr const char* SYMMETRIC_PLIES = "\n   ENTER NUMBER OF SYMMETRIC PLIES\n";
// Its bound of "LESS THAN 61" and the message in TOO_MANY_PLIES both state the same limit of 60
// plies.
inline constexpr const char* TOTAL_PLIES_ERROR =
    "\n"
    "\n"
    "          ****ERROR!****\n"
    "\n"
    " PLEASE INPUT THE TOTAL NUMBER OF PLIES (MUST BE A\n"
    " A POSITIVE NUMBER LESS THAN 61)\n"
    "\n";
inline constexpr const char* TOO_MANY_PLIES =
    "\n"
    "\n"
    "           ***SORRY!!***\n"
    "\n"
    "   THIS PROGRAM WAS WRITTEN FOR A MAXIMUM OF 60 PLIES.\n"
    "   PLEASE INPUT A LOWER NUMBER OF PLIES.\n"
    "\n";
inline constexpr const char* SYMMETRIC_PLIES_ERROR =
    "\n"
    "\n"
    "          ****ERROR!****\n"
    "\n"
    " PLEASE INPUT THE NUMBER OF SYMMETRIC PLIES (MUST BE A\n"
    " A POSITIVE NUMBER LESS THAN 31)\n"
    "\n";
// A symmetric laminate mirrors its entered plies, so 30 symmetric plies make the 60 that the limit
// allows.
inline constexpr const char* TOO_MANY_SYMMETRIC_PLIES =
    "\n"
    "\n"
    "                  ***SORRY!!***\n"
    "\n"
    "   THIS PROGRAM WAS WRITTEN FOR A MAXIMUM OF 60 PLIES.\n"
    "   THEREFORE, THE MAXIMUM NUMBER OF SYMMETRIC PLIES IS 30.\n"
    "   PLEASE INPUT A LOWER NUMBER OF SYMMETRIC PLIES.\n"
    "\n";
// The ply number is right-aligned in four columns, like the material number in the modulus
// prompts.
inline constexpr const char* PLY_1 = "\n   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY   1\n";
inline constexpr const char* PLY_2 = "\n   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY   2\n";
inline constexpr const char* PLY_TABLE_HEADING = "  PLY NO     MATL NO      THICKNESS     FIBER ANGLE\n";

// Loads, temperatures and moisture, criterion.
inline constexpr const char* FIRST_RESULTANT =
    "\n"
    "\n"
    "   DATA DEFINING A FIRST-PLY FAILURE ENVELOPE BASED\n"
    "   ON THE COMBINATION OF TWO RESULTANTS IS TO BE GENERATED\n"
    "\n"
    "   SELECT THE FIRST RESULTANT TO BE CONSIDERED:\n"
    "      Nxx = 1\n"
    "      Nyy = 2\n"
    "      Nxy = 3\n"
    "      Mxx = 4\n"
    "      Myy = 5\n"
    "      Mxy = 6\n"
    "\n"
    "\n";
// Unlike FIRST_RESULTANT it has no leading blank lines. The envelope test expects the first
// question, this one and STRESS_FREE_TEMPERATURE back to back in the transcript.
inline constexpr const char* SECOND_RESULTANT =
    "    SELECT THE SECOND RESULTANT TO BE CONSIDERED:\n"
    "      Nxx = 1\n"
    "      Nyy = 2\n"
    "      Nxy = 3\n"
    "      Mxx = 4\n"
    "      Myy = 5\n"
    "      Mxy = 6\n"
    "\n"
    "\n";
// This text and RESULTANT_OUT_OF_RANGE say the same thing and differ only in the banner's indent
// and asterisks. That difference is what lets an exact comparison tell which refusal was printed.
inline constexpr const char* RESULTANT_UNREADABLE =
    "\n\n   ****ERROR!****\n\n  YOU MUST INPUT A VALUE RANGING FROM 1 TO 6\n\n";
inline constexpr const char* RESULTANT_OUT_OF_RANGE =
    "\n\n      ***ERROR!****\n\n  YOU MUST INPUT A VALUE RANGING FROM 1 TO 6\n\n";
inline constexpr const char* RESULTANTS_NOT_DISTINCT =
    "\n\n      ***ERROR!***\n\n  THE TWO DISTINCT STRESS RESULTANTS MUST BE SPECIFIED\n\n";
inline constexpr const char* UNIT_LOADS =
    "\n"
    "\n"
    "   A FAILURE ANALYSIS FOR A SPECIFIED COMBINATION OF\n"
    "   STRESS AND MOMENT RESULTANTS IS TO BE PERFORMED.\n"
    "\n"
    "   ENTER UNIT LOADS FOR Nxx, Nyy, Nxy, Mxx, Myy, AND Mxy\n"
    "\n";
inline constexpr const char* UNIT_LOADS_UNREADABLE =
    "\n\n          ****ERROR!****\n\n  UNIT LOADS MUST BE ENTERED AS NUMERICAL VALUES\n\n\n";
// The wording asks for at least one non-zero value among the six unit loads.
inline constexpr const char* UNIT_LOADS_ALL_ZERO =
    "\n\n             ****ERROR!****\n\n   AT LEAST ONE UNIT LOAD MUST BE NON-ZERO\n\n\n";
// Its middle line is one of the markers the two-run test searches for in order.
inline constexpr const char* UNIT_LOAD_TABLE_HEADING =
    "\n\n    THE FOLLOWING UNIT LOADS HAVE BEEN INPUT:\n\n"
    "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy\n";
// The stress-free value is subtracted from the service temperature to give the delta, as in the
// two-run test: 21 - 177 = -156.
inline constexpr const char* STRESS_FREE_TEMPERATURE =
    "\n   ENTER STRESS-FREE TEMPERATURE (DEGS)\n   (OFTEN ASSUMED TO BE THE CURE TEMPERATURE)\n\n";
// Ends with a single newline, with no blank line after the question, like NUMBER_OF_MATERIALS and
// the ply-count prompts.
inline constexpr const char* SERVICE_TEMPERATURE = "\n   ENTER SERVICE TEMPERATURE (DEGS)\n";
// The initial content is printed as a fixed 0.00%, so the final content entered is the change
// itself. The two-run test enters 0.5 and reads back a delta of 0.5.
inline constexpr const char* MOISTURE_CONTENT =
    "\n   THE INITIAL MOISTURE CONTENT ASSUMED = 0.00%\n"
    "   ENTER THE FINAL MOISTURE CONTENT (IN %; MUST BE POSITIVE)\n\n";
// The last text of a complete run; the two-run test checks that the transcript ends with it.
inline constexpr const char* CRITERION =
    "\n"
    " SELECT FAILURE CRITERION TO BE USED:\n"
    "\n"
    "   1 = MAXIMUM STRESS\n"
    "   2 = TSAI-HILL\n"
    "   3 = TSAI-WU (TERM X12 WILL BE CALCULATED USING EQ 5.61)\n"
    "\n"
    "\n";
// The wording asks for one of the numbers 1, 2 or 3.
inline constexpr const char* CRITERION_ERROR =
    "\n"
    "\n"
    "    ****ERROR!****\n"
    "\n"
    "  YOU MUST INDICATE THE TYPE OF FAILURE CRITERION TO\n"
    "  BE USED BY ENTERING THE NUMBER 1, 2, OR 3\n"
    "\n"
    "\n";

}  // namespace velmora::testing::texts

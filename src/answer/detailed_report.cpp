/*
 * Writes the records of the text report with RecordEnd::file, section by section in a fixed order.
 * The sections are the materials, the layup, the loads and environment, the [Q], [QBAR], [ABD] and
 * [abd] matrices, the thermal and moisture resultants, the first-ply prediction, and the strains
 * and ply stresses at the failure loads. Materials, plies and matrix rows are one-based.
 */
#include "answer/detailed_report.hpp"

#include "text/layout.hpp"

#include <string_view>
#include <type_traits>

namespace velmora::report {

namespace {

// The closing dash line written after each table of strains or stresses.
constexpr text::LayoutString<> DASH_LINE = "('--------------------------------------------------------------')";

// std::type_identity_t keeps the layout argument out of template deduction. Values are deduced
// from the values alone, and the string literal then converts to a LayoutString of those types.
template <typename... Values>
void write_records(std::ostream& out, text::LayoutString<std::type_identity_t<Values>...> layout,
                   const Values&... values) {
    text::write_layout<Values...>(out, text::RecordEnd::file, layout, values...);
}

// One ply of a stress table: dash line, face 1, ply number, face 2.
void write_ply_stress_group(std::ostream& out, int ply, const model::PerInterface& z,
                            const model::FaceStresses& stresses) {
    // Face 1 is the lower face, at interface z[ply], and face 2 the upper face, at z[ply + 1].
    const model::Triple& face1 = stresses[ply][1];
    const model::Triple& face2 = stresses[ply][2];
    // The record is a dash line, the lower face's z and three stresses, the ply number alone, then
    // the upper face's z and stresses. For ply 2, z[2] comes before the "2" and z[3] after it.
    write_records(out,
                  "('--------------------------------------------------------------',/,"
                  "5X,4(2X,E12.5),/,I3,/,5X,4(2X,E12.5))",
                  z[ply], face1[1], face1[2], face1[3], ply, z[ply + 1], face2[1], face2[2], face2[3]);
}

// Writes a six-component one-based vector as one record of six E10.3 fields.
void write_six(std::ostream& out, const model::OneBased<float, 6>& v) {
    write_records(out, "(6(E10.3,1X))", v[1], v[2], v[3], v[4], v[5], v[6]);
}

}  // namespace

// Writes the report in a fixed section order; every section reads from analysis, stiffness or
// result, never from earlier output.
void write_detailed_report(std::ostream& out, const model::AnalysisCase& analysis,
                           const model::LaminateStiffness& stiffness, const model::FirstPlyResult& result) {
    const model::Layup& layup = analysis.layup;
    const model::Environment& environment = analysis.environment;
    const model::LaminateResponse& at_failure = result.at_failure;

    // Title.
    write_records(out,
                  "('               ***PROGRAM VELMORA*****',/,/,"
                  "'  THIS PROGRAM PERFORMS A FIRST-PLY FAILURE ANALYSIS FOR',/,"
                  "'  A MULTI-PLY, MULTI-ANGLE LAMINATE, BASED ON CLASSICAL',/,"
                  "'   LAMINATION THEORY AND SPECIFIED FAILURE CRITERION',/,/)");

    // Materials.
    write_records(out,
                  "(/,'   THE ',I3,' MATERIALS PROPERTIES INPUT:',/,/,"
                  "' MATL   E11        E22      NU12     G12')",
                  analysis.material_count);
    for (int m = 1; m <= analysis.material_count; ++m) {
        const model::Material& p = analysis.materials[m];
        write_records(out, "(I3,1X,2(E10.3,1X),F5.2,1X,E10.3)", m, p.e11, p.e22, p.nu12, p.g12);
    }
    write_records(out, "(/,' MATL  ALP11     ALP22     BETA11    BETA22   THICKNESS ')");
    for (int m = 1; m <= analysis.material_count; ++m) {
        const model::Material& p = analysis.materials[m];
        write_records(out, "(I3,1X,4(E10.3),1X,F9.6)",
                      m, p.alpha11, p.alpha22, p.beta11, p.beta22, p.thickness);
    }

    // Laminate description.
    write_records(out, "(/,/,' LAMINATE DESCRIPTION:',/,/)");
    if (layup.symmetric()) {
        write_records(out, "('     LAMINATE IS SYMMETRIC')");
    } else {
        write_records(out, "('     LAMINATE IS NOT SYMMETRIC')");
    }
    write_records(out,
                  "('     TOTAL NUMBER OF PLIES = ',I3,/,'     TOTAL LAMINATE THICKNESS = ',F9.6,/,/)",
                  layup.ply_count, layup.total_thickness);
    write_records(out,
                  "('     PLY    MATL                 FIBER',/,'     NO.    NO.    THICKNESS     ANGLE')");
    for (int k = 1; k <= layup.ply_count; ++k) {
        const model::Ply& ply = layup.plies[k];
        // The thickness shown is that of the ply's material, looked up by the ply's material
        // number.
        write_records(out, "(3X,I4,3X,I4,5X,F8.6,3X,F8.2)",
                      k, ply.material, analysis.materials[ply.material].thickness, ply.angle_degrees);
    }

    // Loading.
    write_records(out, "(/,/,'  LAMINATE LOADING:')");
    write_records(out,
                  "(/,/,'   THE FOLLOWING UNIT LOADS WERE DEFINED:',/,/,/,"
                  "'     Nxx       Nyy       Nxy         Mxx       Myy       Mxy')");
    write_six(out, analysis.unit_loads);
    write_records(out,
                  "(/,' STRESS-FREE TEMPERATURE = ',F7.1,/,' SERVICE TEMPERATURE = ',F7.1,/,"
                  "' CHANGE IN TEMPERATURE = ',F7.1)",
                  environment.stress_free_temperature, environment.service_temperature,
                   environment.delta_temperature);
    write_records(out, "(/,' CHANGE IN MOISTURE CONTENT = ',F4.1,/)", environment.delta_moisture);

    // Stiffness matrices.
    write_records(out, "(/,/,'  STIFFNESS MATRICES:',/)");
    // [Q] is written once per material and [QBAR] once per ply, each as three rows of three
    // values.
    for (int m = 1; m <= analysis.material_count; ++m) {
        write_records(out, "(/,'   THE [Q] MATRIX FOR MATERIAL NUMBER ',I2,':',/)", m);
        for (int r = 1; r <= 3; ++r) {
            const model::Triple& row = stiffness.q[m][r];
            write_records(out, "(3(3X,E13.6))", row[1], row[2], row[3]);
        }
    }
    write_records(out, "(/,/)");
    for (int k = 1; k <= layup.ply_count; ++k) {
        write_records(out, "(/,'   THE [QBAR] MATRIX FOR PLY NUMBER ',I2,':',/)", k);
        for (int r = 1; r <= 3; ++r) {
            const model::Triple& row = stiffness.qbar[k][r];
            write_records(out, "(3(3X,E13.6))", row[1], row[2], row[3]);
        }
    }
    write_records(out, "(/,/)");
    write_records(out, "(/,'   THE [ABD] MATRIX IS:',/)");
    // [ABD] and its inverse are written as six rows of six values.
    for (int r = 1; r <= 6; ++r) {
        const auto& row = stiffness.abd[r];
        write_records(out, "(6(E12.5,1X))", row[1], row[2], row[3], row[4], row[5], row[6]);
    }
    write_records(out, "(/,'   THE [abd] MATRIX IS:',/)");
    for (int r = 1; r <= 6; ++r) {
        const auto& row = stiffness.abd_inverse[r];
        write_records(out, "(6(E12.5,1X))", row[1], row[2], row[3], row[4], row[5], row[6]);
    }

    // Hygrothermal resultants.
    write_records(out,
                  "(/,/,'    THERMAL STRESS AND MOMENT RESULTANTS ARE:',/,/,"
                  "'      Nxx       Nyy       Nxy        Mxx       Myy       Mxy')");
    write_six(out, stiffness.thermal_resultants);
    write_records(out,
                  "(/,/,'    MOISTURE STRESS AND MOMENT RESULTANTS ARE:',/,/,"
                  "'      Nxx       Nyy       Nxy        Mxx       Myy       Mxy')");
    write_six(out, stiffness.moisture_resultants);

    // First-ply failure.
    write_records(out,
                  "(/,/,'   FIRST-PLY FAILURE IS PREDICTED TO OCCUR IF LOADS',/,"
                  "'    ARE INCREASED BY A FACTOR OF ',E11.3,/,/,"
                  "'    THAT IS, IF LOADS ARE INCREASED TO THE FOLLOWING VALUES:',/,/,"
                  "'      Nxx       Nyy       Nxy        Mxx       Myy       Mxy')",
                  result.at_unit_loads.factor);
    // The failure loads are written as stored in result, after the factor itself.
    write_six(out, result.failure_loads);
    write_records(out, "(/,/,'   THE PLY PREDICTED TO FAIL FIRST IS PLY NUMBER ',I2)", result.at_unit_loads.ply);

    // Strains and stresses at the failure loads.
    write_records(out,
                  "(/,/,'    CALCULATED MIDPLANE STRAINS AND CURVATURES',/,"
                  "'    AT THE FIRST-PLY FAILURE LOAD ARE:',/,/,"
                  "6X,'EPSxx      EPSyy      GAMxy       kxx        kyy        kxy')");
    // The first three values are the midplane strains and the last three the curvatures. The
    // layout puts the spaces before the strain fields and after the curvature fields.
    const model::StrainVector& strains = at_failure.midplane_strains;
    write_records(out, "(3(1X,F10.6),3(F10.6,1X))",
                  strains[1], strains[2], strains[3], strains[4],
                   strains[5], strains[6]);
    write_records(out, DASH_LINE);
    write_records(out,
                  "(/,/,/,' LAMINATE PLY STRESSES IN THE x-y COORDINATE SYSTEM',/,"
                  "' AT THE FIRST-PLY FAILURE LOAD ARE:',/,/,"
                  "' PLY NO   Z-COORD       SIGxx         SIGyy         TAUxy',/)");
    // Each ply group begins with its own dash line, so the DASH_LINE after the loop closes the
    // table.
    for (int k = 1; k <= layup.ply_count; ++k) write_ply_stress_group(out, k, stiffness.z, at_failure.stresses_xy);
    write_records(out, DASH_LINE);
    write_records(out,
                  "(/,/,/,' LAMINATE PLY STRESSES IN THE 1-2 COORDINATE SYSTEM',/,"
                  "' AT THE FIRST-PLY FAILURE LOAD ARE:',/,/,"
                  "' PLY NO   Z-COORD        SIG11         SIG22        TAU12',/)");
    for (int k = 1; k <= layup.ply_count; ++k) write_ply_stress_group(out, k, stiffness.z, at_failure.stresses_12);
    write_records(out, DASH_LINE);

}

}  // namespace velmora::report

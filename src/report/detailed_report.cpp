/*
 * Writes the fixed-layout text report of a first-ply failure analysis into the output folder. Its
 * sections come in a fixed order: the title, material properties, the laminate description, unit
 * loads and temperatures, the [Q], [QBAR], [ABD] and inverse matrices, the hygrothermal
 * resultants, the failure factor and loads, and the strains and ply stresses at failure. Each
 * record goes through write_layout with a format in Fortran edit-descriptor style, which takes its
 * values in order from the list given. Each list must therefore match its descriptors in count,
 * order and integer or real kind. All arrays passed in are one-based.
 */
#include "report/detailed_report.hpp"

#include "report/result_file.hpp"
#include "text/layout.hpp"

#include <fstream>
#include <initializer_list>

namespace velmora {

namespace {

// Closes each stress table. Every ply group starts with a dash line, so without this one the last
// ply would have no line beneath it.
constexpr const char* DASH_LINE = "('--------------------------------------------------------------')";

// A layout given no values writes only its literal text; a slash in the layout starts a new
// record.
void write_records(std::ostream& out, std::string_view layout,
                   std::initializer_list<text::LayoutValue> values = {}) {
    text::write_layout(out, text::RecordEnd::file, layout, values);
}

// One ply of a stress table: dash line, face 1, ply number, face 2.
void write_ply_stress_group(std::ostream& out, int ply, const PerInterface& z_coord,
                            const FaceStresses& stresses) {
    // Face 1 is paired with z_coord[ply] and face 2 with z_coord[ply + 1], so z_coord needs
    // ply_count + 1 entries.
    const Triple& face1 = stresses[ply][1];
    const Triple& face2 = stresses[ply][2];
    // The values fill 4(2X,E12.5), I3 and 4(2X,E12.5) in turn: z and three stresses of face 1,
    // then the ply number, then z and three stresses of face 2.
    write_records(out,
                  "('--------------------------------------------------------------',/,"
                  "5X,4(2X,E12.5),/,I3,/,5X,4(2X,E12.5))",
                  {z_coord[ply], face1[1], face1[2], face1[3], ply, z_coord[ply + 1], face2[1], face2[2],
                   face2[3]});
}

void write_six(std::ostream& out, const OneBased<float, 6>& v) {
    // Components 1 to 6 go on one record, each in E10.3 followed by a space.
    write_records(out, "(6(E10.3,1X))", {v[1], v[2], v[3], v[4], v[5], v[6]});
}

}  // namespace

bool write_detailed_report(
    const float& delta_temperature, const float& delta_moisture, const float& total_thickness,
    const PerMaterial& e11, const PerMaterial& e22, const PerMaterial& nu12, const PerMaterial& g12,
    const PerMaterial& alp11, const PerMaterial& alp22, const PerMaterial& beta11,
    const PerMaterial& beta22, const PerInterface& z_coord, const PerMaterial& thickness,
    const PerPly& angle_degrees, const LoadVector& failure_loads, const LoadVector& thermal_resultants,
    const LoadVector& moisture_resultants, const OneBased<int, MAX_PLIES>& material,
    const int& material_count, const int& ply_count, const OneBased<Matrix3, MAX_MATERIALS>& q_matrix,
    const OneBased<Matrix3, MAX_PLIES>& qbar_matrix, const Matrix6& abd_matrix,
    const Matrix6& abd_inverse, const StrainVector& midplane_strains, const FaceStresses& ply_stresses_xy,
    const FaceStresses& ply_stresses_12, const LoadVector& unit_loads, const char& symmetric_answer,
    const float& stress_free_temperature, const float& service_temperature, const float& load_factor,
    const int& failed_ply, const std::filesystem::path& output_folder, std::ostream& error_out) {
    const std::filesystem::path path = output_folder / REPORT_FILE_NAME;
    std::ofstream out;
    // If the file cannot be opened, nothing is written and the function returns false at once.
    if (!report::open_result_file(out, path, error_out)) return false;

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
                  {material_count});
    // Materials are numbered 1 to material_count, the count that the heading record above prints.
    for (int m = 1; m <= material_count; ++m) {
        write_records(out, "(I3,1X,2(E10.3,1X),F5.2,1X,E10.3)", {m, e11[m], e22[m], nu12[m], g12[m]});
    }
    write_records(out, "(/,' MATL  ALP11     ALP22     BETA11    BETA22   THICKNESS ')");
    for (int m = 1; m <= material_count; ++m) {
        // The ply thickness of material m goes in the last column, as F9.6.
        write_records(out, "(I3,1X,4(E10.3),1X,F9.6)",
                      {m, alp11[m], alp22[m], beta11[m], beta22[m], thickness[m]});
    }

    // Laminate description.
    write_records(out, "(/,/,' LAMINATE DESCRIPTION:',/,/)");
    // Only Y or y counts as symmetric; any other character, a blank included, writes NOT
    // SYMMETRIC.
    if (symmetric_answer == 'Y' || symmetric_answer == 'y') {
        write_records(out, "('     LAMINATE IS SYMMETRIC')");
    } else {
        write_records(out, "('     LAMINATE IS NOT SYMMETRIC')");
    }
    write_records(out,
                  "('     TOTAL NUMBER OF PLIES = ',I3,/,'     TOTAL LAMINATE THICKNESS = ',F9.6,/,/)",
                  {ply_count, total_thickness});
    write_records(out,
                  "('     PLY    MATL                 FIBER',/,'     NO.    NO.    THICKNESS     ANGLE')");
    for (int k = 1; k <= ply_count; ++k) {
        // A ply's thickness is looked up through its material number, so every ply of one material
        // shows the same thickness.
        const int m = material[k];
        write_records(out, "(3X,I4,3X,I4,5X,F8.6,3X,F8.2)", {k, m, thickness[m], angle_degrees[k]});
    }

    // Loading.
    write_records(out, "(/,/,'  LAMINATE LOADING:')");
    write_records(out,
                  "(/,/,'   THE FOLLOWING UNIT LOADS WERE DEFINED:',/,/,/,"
                  "'     Nxx       Nyy       Nxy         Mxx       Myy       Mxy')");
    // The unit loads go in the order Nxx, Nyy, Nxy, Mxx, Myy, Mxy, under the heading line above.
    write_six(out, unit_loads);
    write_records(out,
                  "(/,' STRESS-FREE TEMPERATURE = ',F7.1,/,' SERVICE TEMPERATURE = ',F7.1,/,"
                  "' CHANGE IN TEMPERATURE = ',F7.1)",
                  {stress_free_temperature, service_temperature, delta_temperature});
    write_records(out, "(/,' CHANGE IN MOISTURE CONTENT = ',F4.1,/)", {delta_moisture});

    // Stiffness matrices.
    write_records(out, "(/,/,'  STIFFNESS MATRICES:',/)");
    for (int m = 1; m <= material_count; ++m) {
        write_records(out, "(/,'   THE [Q] MATRIX FOR MATERIAL NUMBER ',I2,':',/)", {m});
        // Each [Q] matrix is written as three one-based rows, one record per row of three E13.6
        // values.
        for (int r = 1; r <= 3; ++r) {
            const Triple& row = q_matrix[m][r];
            write_records(out, "(3(3X,E13.6))", {row[1], row[2], row[3]});
        }
    }
    write_records(out, "(/,/)");
    // The [QBAR] matrices are per ply, whereas the [Q] matrices above are per material.
    for (int k = 1; k <= ply_count; ++k) {
        write_records(out, "(/,'   THE [QBAR] MATRIX FOR PLY NUMBER ',I2,':',/)", {k});
        for (int r = 1; r <= 3; ++r) {
            const Triple& row = qbar_matrix[k][r];
            write_records(out, "(3(3X,E13.6))", {row[1], row[2], row[3]});
        }
    }
    write_records(out, "(/,/)");
    write_records(out, "(/,'   THE [ABD] MATRIX IS:',/)");
    // The [ABD] matrix and then its inverse, six records of six E12.5 values each.
    for (int r = 1; r <= 6; ++r) {
        const auto& row = abd_matrix[r];
        write_records(out, "(6(E12.5,1X))", {row[1], row[2], row[3], row[4], row[5], row[6]});
    }
    write_records(out, "(/,'   THE [abd] MATRIX IS:',/)");
    for (int r = 1; r <= 6; ++r) {
        const auto& row = abd_inverse[r];
        write_records(out, "(6(E12.5,1X))", {row[1], row[2], row[3], row[4], row[5], row[6]});
    }

    // Hygrothermal resultants.
    write_records(out,
                  "(/,/,'    THERMAL STRESS AND MOMENT RESULTANTS ARE:',/,/,"
                  "'      Nxx       Nyy       Nxy        Mxx       Myy       Mxy')");
    write_six(out, thermal_resultants);
    write_records(out,
                  "(/,/,'    MOISTURE STRESS AND MOMENT RESULTANTS ARE:',/,/,"
                  "'      Nxx       Nyy       Nxy        Mxx       Myy       Mxy')");
    write_six(out, moisture_resultants);

    // First-ply failure.
    write_records(out,
                  "(/,/,'   FIRST-PLY FAILURE IS PREDICTED TO OCCUR IF LOADS',/,"
                  "'    ARE INCREASED BY A FACTOR OF ',E11.3,/,/,"
                  "'    THAT IS, IF LOADS ARE INCREASED TO THE FOLLOWING VALUES:',/,/,"
                  "'      Nxx       Nyy       Nxy        Mxx       Myy       Mxy')",
                  {load_factor});
    // These are the loads multiplied by the factor written above, in the same six-component order
    // as the unit loads.
    write_six(out, failure_loads);
    write_records(out, "(/,/,'   THE PLY PREDICTED TO FAIL FIRST IS PLY NUMBER ',I2)", {failed_ply});

    // Strains and stresses at the failure loads.
    write_records(out,
                  "(/,/,'    CALCULATED MIDPLANE STRAINS AND CURVATURES',/,"
                  "'    AT THE FIRST-PLY FAILURE LOAD ARE:',/,/,"
                  "6X,'EPSxx      EPSyy      GAMxy       kxx        kyy        kxy')");
    // The first three values, the strains, each take a leading space, and the last three, the
    // curvatures, each take a trailing one.
    write_records(out, "(3(1X,F10.6),3(F10.6,1X))",
                  {midplane_strains[1], midplane_strains[2], midplane_strains[3], midplane_strains[4],
                   midplane_strains[5], midplane_strains[6]});
    write_records(out, DASH_LINE);
    write_records(out,
                  "(/,/,/,' LAMINATE PLY STRESSES IN THE x-y COORDINATE SYSTEM',/,"
                  "' AT THE FIRST-PLY FAILURE LOAD ARE:',/,/,"
                  "' PLY NO   Z-COORD       SIGxx         SIGyy         TAUxy',/)");
    // The x-y stresses, one group per ply, with both faces and the ply number between them.
    for (int k = 1; k <= ply_count; ++k) write_ply_stress_group(out, k, z_coord, ply_stresses_xy);
    write_records(out, DASH_LINE);
    write_records(out,
                  "(/,/,/,' LAMINATE PLY STRESSES IN THE 1-2 COORDINATE SYSTEM',/,"
                  "' AT THE FIRST-PLY FAILURE LOAD ARE:',/,/,"
                  "' PLY NO   Z-COORD        SIG11         SIG22        TAU12',/)");
    // The same grouping for the stresses in the ply axes, using the same z coordinates.
    for (int k = 1; k <= ply_count; ++k) write_ply_stress_group(out, k, z_coord, ply_stresses_12);
    write_records(out, DASH_LINE);

    // The return value is whatever closing the file reports, so a failure there makes the whole
    // report count as failed.
    return report::close_result_file(out, path, error_out);
}

}  // namespace velmora

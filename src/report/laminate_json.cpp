/*
 * Writes a laminate's stiffness blocks, its thermal and moisture resultants and its engineering
 * constants as members of a JSON object that the caller has already opened. Each matrix is written
 * as an array of one-line rows, and each set of moduli as a one-line object.
 */
#include "report/laminate_json.hpp"

#include "report/study_words.hpp"

namespace velmora::report {

namespace {

using Shape = JsonWriter::Shape;

// Rows `first_row` to `first_row` + size - 1 of columns `first_column` onwards of a matrix.
template <typename Matrix>
void rows(JsonWriter& json, std::string_view key, const Matrix& matrix, int first_row, int first_column, int size) {
    // Indices run from first_row and first_column, so the matrix is read 1-based; with first_row
    // 1, first_column 4 and size 3, the rows are 1 to 3 and the columns 4 to 6.
    json.key(key).begin_array();
    for (int i = first_row; i < first_row + size; ++i) {
        json.begin_array(Shape::one_line);
        for (int j = first_column; j < first_column + size; ++j) json.value(matrix[i][j]);
        json.end_array();
    }
    json.end_array();
}

void moduli(JsonWriter& json, std::string_view key, const model::LaminateModuli& m) {
    json.key(key).begin_object(Shape::one_line);
    json.member("Ex", m.ex).member("Ey", m.ey).member("Gxy", m.gxy).member("nu_xy", m.nu_xy).member("nu_yx", m.nu_yx);
    json.end_object();
}

}  // namespace

void write_laminate_members(JsonWriter& json, const model::LaminateStiffness& stiffness,
                            const model::EngineeringConstants& constants) {
    // Within the 6 by 6 abd, A is the upper-left block, B the upper-right and D the lower-right;
    // the lower-left block is not written, while abd_inverse is written whole.
    rows(json, "A", stiffness.abd, 1, 1, 3);
    rows(json, "B", stiffness.abd, 1, 4, 3);
    rows(json, "D", stiffness.abd, 4, 4, 3);
    rows(json, "abd_inverse", stiffness.abd_inverse, 1, 1, 6);
    write_named(json, "thermal_resultants", stiffness.thermal_resultants, study::LOAD_KEYS);
    write_named(json, "moisture_resultants", stiffness.moisture_resultants, study::LOAD_KEYS);
    // Each begin_object here has an end_object below it, so in_plane and flexural nest inside
    // engineering_constants and the writer ends at the depth it started at.
    json.key("engineering_constants").begin_object();
    json.key("in_plane").begin_object();
    moduli(json, "curvature_free", constants.in_plane_curvature_free);
    moduli(json, "curvature_restrained", constants.in_plane_curvature_restrained);
    json.end_object();
    json.key("flexural").begin_object();
    moduli(json, "midplane_strain_free", constants.flexural_midplane_strain_free);
    moduli(json, "midplane_strain_restrained", constants.flexural_midplane_strain_restrained);
    json.end_object();
    write_named(json, "thermal_expansion", constants.thermal_expansion, study::MIDPLANE_KEYS);
    write_named(json, "moisture_expansion", constants.moisture_expansion, study::MIDPLANE_KEYS);
    json.end_object();
}

}  // namespace velmora::report

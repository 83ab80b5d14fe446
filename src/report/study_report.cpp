/*
 * Writes a study's results in three forms: an aligned console summary, a comma-separated table
 * built through CsvRows, and a JSON document built through JsonWriter. Each laminate's results
 * vector holds one entry per load case and criterion, ordered by load case first. Entry i belongs
 * to load case i / criteria and criterion i % criteria, where criteria is the study's criterion
 * count. The summary finds each criterion's governing result by stepping through that vector with
 * the count as stride. The table and document walk every entry in order, reading report laminates
 * by position alongside study.laminates.
 */
#include "report/study_report.hpp"

#include "model/version.hpp"
#include "report/json_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace velmora::report {

namespace {

using model::CriterionResult;
using model::FailureCriterion;
using model::LaminateStudyResult;
using model::LoadCaseResult;
using Shape = JsonWriter::Shape;

// Key i names entry i + 1 of a one-based six-entry vector: named() and the load-case loop both
// pair them that way, so the order here fixes which value each key labels.
constexpr std::string_view LOAD_KEYS[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
constexpr std::string_view MIDPLANE_KEYS[] = {"eps_xx", "eps_yy", "gamma_xy", "kappa_xx", "kappa_yy", "kappa_xy"};

// The key written to the table and document; a value outside the listed cases gives an empty text.
std::string_view criterion_key(FailureCriterion criterion) {
    switch (criterion) {
    case FailureCriterion::maximum_stress: return "maximum_stress";
    case FailureCriterion::tsai_hill: return "tsai_hill";
    case FailureCriterion::tsai_wu: return "tsai_wu";
    }
    return "";
}

// The title shown in the console summary.
std::string_view criterion_title(FailureCriterion criterion) {
    switch (criterion) {
    case FailureCriterion::maximum_stress: return "maximum stress";
    case FailureCriterion::tsai_hill: return "Tsai-Hill";
    case FailureCriterion::tsai_wu: return "Tsai-Wu";
    }
    return "";
}

// Both failing outcomes get their own word, so a reader can tell a ply failed by load from one
// failed by residual stresses alone.
std::string_view status_word(CriterionResult::Outcome outcome) {
    switch (outcome) {
    case CriterionResult::Outcome::ply_fails: return "fails";
    case CriterionResult::Outcome::residual_failure: return "residual";
    case CriterionResult::Outcome::no_failure: return "no_failure";
    }
    return "";
}

std::string_view mode_word(model::FailureMode mode) {
    switch (mode) {
    case model::FailureMode::none: return "";
    case model::FailureMode::fiber: return "fiber";
    case model::FailureMode::matrix: return "matrix";
    case model::FailureMode::shear: return "shear";
    }
    return "";
}

// Face 1 is "lower", face 2 is "upper", and any other number gives an empty text.
std::string_view face_word(int face) { return face == 1 ? "lower" : face == 2 ? "upper" : ""; }

// A residual failure counts as failing here too; only no_failure does not.
bool fails(const LoadCaseResult& result) { return result.outcome != CriterionResult::Outcome::no_failure; }

// The governing result among results[first], results[first + stride], ...:
// the lowest margin, the first of equal ones.
std::optional<std::size_t> governing_among(const std::vector<LoadCaseResult>& results, std::size_t first,
                                           std::size_t stride) {
    // Results that do not fail are skipped, so the answer is empty when none in the walked set
    // fails. The strict < keeps the earliest of equal margins. With stride 3 and first 1, indices
    // 1, 4, 7, … are visited: criterion 1 under every load case.
    std::optional<std::size_t> governing;
    for (std::size_t i = first; i < results.size(); i += stride) {
        if (!fails(results[i])) continue;
        if (!governing || results[i].margin < results[*governing].margin) governing = i;
    }
    return governing;
}

// --- the console ----------------------------------------------------------------

// A real to four significant digits, without the locale.
std::string short_real(float value) {
    // A negative zero also compares equal here, so it prints "0" rather than "-0".
    if (value == 0.0f) return "0";
    char digits[32];
    // General format with four significant digits. For example, 1.23456 gives "1.235" and 123456
    // gives "1.235e+05".
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 4);
    return std::string(digits, end.ptr);
}

// Columns count characters: a UTF-8 name takes one column per character.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx). For example, a two-byte
    // letter such as 0xC3 0x84 counts once.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

constexpr std::size_t SUMMARY_COLUMNS = 7;
using SummaryRow = std::array<std::string, SUMMARY_COLUMNS>;

// The rows aligned: texts to the left, numbers to the right.
void write_rows(std::ostream& out, const std::vector<SummaryRow>& rows) {
    // The RF, MS and ply columns are right-aligned; the rest are left-aligned.
    constexpr bool RIGHT[SUMMARY_COLUMNS] = {false, false, true, true, true, false, false};
    // Each width is the widest cell of its column over all rows, the header row included.
    std::size_t widths[SUMMARY_COLUMNS] = {};
    for (const SummaryRow& row : rows)
        for (std::size_t c = 0; c < SUMMARY_COLUMNS; ++c) widths[c] = std::max(widths[c], characters(row[c]));
    for (const SummaryRow& row : rows) {
        // The line starts with one space and each cell adds another before it, so every row is
        // indented two spaces.
        std::string line = " ";
        for (std::size_t c = 0; c < SUMMARY_COLUMNS; ++c) {
            // The width is a maximum over this column, so it is never less than the cell and the
            // subtraction cannot wrap.
            const std::string fill(widths[c] - characters(row[c]), ' ');
            line.append(" ").append(RIGHT[c] ? fill : row[c]).append(RIGHT[c] ? row[c] : fill);
        }
        while (line.back() == ' ') line.pop_back();
        // Trailing spaces are stripped first, because a left-aligned last cell such as an empty
        // mode leaves padding.
        out << line << '\n';
    }
}

// --- the table ------------------------------------------------------------------

// Rows of comma-separated values gathered in a buffer and passed on in large
// pieces; nothing is allocated per cell.
class CsvRows {
public:
    // Reserving twice the spill size leaves room for the row that crosses the threshold before
    // end_row spills.
    explicit CsvRows(std::ostream& out) : out_(out) { buffer_.reserve(2 * SPILL_SIZE); }

    // A comma goes in before the cell unless it opens the row.
    void text(std::string_view cell) {
        separate();
        // A name holding a comma, a quote or a line end is quoted, its quotes doubled.
        if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
            buffer_.append(cell);
            return;
        }
        // For example, a name a"b is written as "a""b".
        buffer_.push_back('"');
        for (const char c : cell) {
            if (c == '"') buffer_.push_back('"');
            buffer_.push_back(c);
        }
        buffer_.push_back('"');
    }
    // A finite real as its shortest text, a zero without a sign; a value that
    // is not finite leaves the cell empty.
    void real(float value) {
        separate();
        if (!std::isfinite(value)) return;
        // Negative zero compares equal to zero, so it is written unsigned as "0".
        if (value == 0.0f) {
            buffer_.push_back('0');
            return;
        }
        char digits[32];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        buffer_.append(digits, end.ptr);
    }
    void integer(int value) {
        separate();
        // Sixteen characters hold any 32-bit int with its sign.
        char digits[16];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        buffer_.append(digits, end.ptr);
    }
    // Writes only the separator, which keeps the column count of the row.
    void empty() { separate(); }
    void end_row() {
        // Rows end with CR LF, and the next cell starts a new row without a comma.
        buffer_.append("\r\n");
        first_ = true;
        // Output leaves in pieces of at least 64 KiB; smaller remainders stay buffered until
        // spill.
        if (buffer_.size() >= SPILL_SIZE) spill();
    }
    // Nothing else writes the buffer out, so every writer calls this after its last row.
    void spill() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr std::size_t SPILL_SIZE = 1 << 16;
    // Puts a comma before each cell of a row except the first.
    void separate() {
        if (!first_) buffer_.push_back(',');
        first_ = false;
    }
    std::ostream& out_;
    std::string buffer_;
    bool first_ = true;
};

// --- the document ---------------------------------------------------------------

template <typename Vector, std::size_t Count>
void named(JsonWriter& json, std::string_view key, const Vector& values, const std::string_view (&keys)[Count]) {
    json.key(key).begin_object(Shape::one_line);
    // The vectors are one-based: key i is paired with values[i + 1].
    for (std::size_t i = 0; i < Count; ++i) json.member(keys[i], values[static_cast<int>(i) + 1]);
    json.end_object();
}

// Writes the size × size block whose top-left entry is matrix[first_row][first_column], one row
// per line. For example, first_row 1, first_column 4 and size 3 give rows 1–3, columns 4–6.
template <typename Matrix>
void rows(JsonWriter& json, std::string_view key, const Matrix& matrix, int first_row, int first_column, int size) {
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

// The laminate's stiffness, hygrothermal resultants and engineering constants.
void laminate_constants(JsonWriter& json, const model::LaminateStiffness& stiffness,
                        const model::EngineeringConstants& constants) {
    // The one-based 6 × 6 matrix is split so that A is rows and columns 1–3, B is rows 1–3 by
    // columns 4–6, and D is rows and columns 4–6. The inverse is written whole.
    rows(json, "A", stiffness.abd, 1, 1, 3);
    rows(json, "B", stiffness.abd, 1, 4, 3);
    rows(json, "D", stiffness.abd, 4, 4, 3);
    rows(json, "abd_inverse", stiffness.abd_inverse, 1, 1, 6);
    named(json, "thermal_resultants", stiffness.thermal_resultants, LOAD_KEYS);
    named(json, "moisture_resultants", stiffness.moisture_resultants, LOAD_KEYS);
    json.key("engineering_constants").begin_object();
    json.key("in_plane").begin_object();
    moduli(json, "curvature_free", constants.in_plane_curvature_free);
    moduli(json, "curvature_restrained", constants.in_plane_curvature_restrained);
    json.end_object();
    json.key("flexural").begin_object();
    moduli(json, "midplane_strain_free", constants.flexural_midplane_strain_free);
    moduli(json, "midplane_strain_restrained", constants.flexural_midplane_strain_restrained);
    json.end_object();
    named(json, "thermal_expansion", constants.thermal_expansion, MIDPLANE_KEYS);
    named(json, "moisture_expansion", constants.moisture_expansion, MIDPLANE_KEYS);
    json.end_object();
}

// laminates is read by the same position as study.laminates, so it must hold an entry for each of
// them.
void inputs(JsonWriter& json, const model::Study& study, const std::vector<LaminateStudyResult>& laminates) {
    json.key("input").begin_object();
    json.key("materials").begin_array();
    for (const model::NamedMaterial& named_material : study.materials) {
        const model::Material& p = named_material.material;
        const model::Strengths& s = named_material.strengths;
        json.begin_object(Shape::one_line);
        json.member("name", named_material.name);
        json.member("E1", p.e11).member("E2", p.e22).member("G12", p.g12).member("nu12", p.nu12);
        json.member("alpha1", p.alpha11).member("alpha2", p.alpha22).member("beta1", p.beta11).member("beta2", p.beta22);
        json.member("ply_thickness", p.thickness);
        json.member("Xt", s.sig11_plus).member("Xc", s.sig11_minus).member("Yt", s.sig22_plus);
        json.member("Yc", s.sig22_minus).member("S", s.sig12);
        json.end_object();
    }
    json.end_array();
    json.key("laminates").begin_array();
    for (std::size_t l = 0; l < study.laminates.size(); ++l) {
        const model::StudyLaminate& laminate = study.laminates[l];
        const model::AnalysisCase& analysis = laminates[l].analysis;
        const model::LaminateStiffness& stiffness = laminates[l].stiffness;
        json.begin_object();
        json.member("name", laminate.name);
        json.key("layup");
        // A laminate given without notation is written with a null layup.
        if (laminate.notation.empty()) json.null(); else json.value(laminate.notation);
        json.member("symmetric", laminate.symmetric);
        json.member("ply_count", analysis.layup.ply_count);
        json.member("total_thickness", analysis.layup.total_thickness);
        json.key("plies").begin_array();
        // Plies are numbered from 1. Ply k lies between the interfaces z[k] and z[k + 1], so z
        // holds ply_count + 1 entries from index 1.
        for (int k = 1; k <= analysis.layup.ply_count; ++k) {
            const model::Ply& ply = analysis.layup.plies[k];
            json.begin_object(Shape::one_line);
            json.member("ply", k);
            // A ply's material is a one-based index into the study's materials.
            json.member("material", study.materials[static_cast<std::size_t>(ply.material - 1)].name);
            json.member("angle_degrees", ply.angle_degrees);
            json.member("thickness", analysis.material_of_ply(k).thickness);
            json.member("z_lower", stiffness.z[k]).member("z_upper", stiffness.z[k + 1]);
            json.end_object();
        }
        json.end_array();
        json.end_object();
    }
    json.end_array();
    const model::Environment& environment = study.environment;
    json.key("environment").begin_object(Shape::one_line);
    json.member("stress_free_temperature", environment.stress_free_temperature);
    json.member("service_temperature", environment.service_temperature);
    json.member("temperature_change", environment.delta_temperature);
    json.member("moisture_change", environment.delta_moisture);
    json.end_object();
    json.key("criteria").begin_array(Shape::one_line);
    for (const FailureCriterion criterion : study.criteria) json.value(criterion_key(criterion));
    json.end_array();
    json.member("ultimate_factor", study.ultimate_factor);
    json.key("load_cases").begin_array();
    for (const model::LoadCase& load_case : study.load_cases) {
        json.begin_object(Shape::one_line);
        json.member("name", load_case.name);
        // Loads are one-based: loads[1] is Nxx, through loads[6] as Mxy.
        for (int i = 1; i <= 6; ++i) json.member(LOAD_KEYS[i - 1], load_case.loads[i]);
        json.member("ultimate_factor", load_case.ultimate_factor);
        json.end_object();
    }
    json.end_array();
    json.end_object();
}

// One result, on one line.
void result_entry(JsonWriter& json, const model::Study& study, std::size_t index, const LoadCaseResult& r) {
    const std::size_t criteria = study.criteria.size();
    json.begin_object(Shape::one_line);
    json.member("load_case", study.load_cases[index / criteria].name);
    json.member("criterion", criterion_key(study.criteria[index % criteria]));
    json.member("status", status_word(r.outcome));
    json.member("reserve_factor", r.reserve_factor);  // null when no ply fails
    json.member("margin_of_safety", r.margin);
    // The ply and face are written only for a failing result; otherwise both are null.
    if (fails(r)) json.member("ply", r.ply).member("face", face_word(r.face));
    else json.key("ply").null().key("face").null();
    json.key("mode");
    // The mode is null when there is none or when no ply fails.
    if (r.mode == model::FailureMode::none || !fails(r)) json.null(); else json.value(mode_word(r.mode));
    json.end_object();
}

}  // namespace

// The stem "NAME" gives "NAME.results.csv".
std::string results_table_name(std::string_view case_file_stem) {
    return std::string(case_file_stem).append(".results.csv");
}

std::string results_document_name(std::string_view case_file_stem) {
    return std::string(case_file_stem).append(".results.json");
}

void write_study_summary(std::ostream& out, const StudyReport& report) {
    const model::Study& study = report.study;
    const std::size_t criteria = study.criteria.size();
    // The header line puts each count in singular or plural, for example "1 laminate, 3 load
    // cases, 2 criteria".
    out << "VELMORA " << model::PROGRAM_VERSION << ": " << report.case_file << ": " << study.laminates.size()
        << (study.laminates.size() == 1 ? " laminate, " : " laminates, ") << study.load_cases.size()
        << (study.load_cases.size() == 1 ? " load case, " : " load cases, ") << criteria
        << (criteria == 1 ? " criterion\n" : " criteria\n");
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const model::StudyLaminate& laminate = study.laminates[l];
        const LaminateStudyResult& result = report.laminates[l];
        out << "\nlaminate " << laminate.name;
        if (!laminate.notation.empty()) out << ' ' << laminate.notation;
        // The ply count comes from the study's ply list, while the thickness comes from the
        // analysed layup.
        out << ": " << laminate.plies.size() << (laminate.plies.size() == 1 ? " ply" : " plies") << ", thickness "
            << short_real(result.analysis.layup.total_thickness) << '\n';
        std::vector<SummaryRow> rows;
        rows.push_back({"criterion", "governing load case", "RF", "MS", "ply", "face", "mode"});
        for (std::size_t c = 0; c < criteria; ++c) {
            // The criterion title fills the first cell; the other six stay empty until a governing
            // result fills them.
            SummaryRow row{std::string(criterion_title(study.criteria[c]))};
            // Starting at c with stride equal to the criterion count walks criterion c through
            // every load case.
            if (const std::optional<std::size_t> g = governing_among(result.results, c, criteria)) {
                const LoadCaseResult& r = result.results[*g];
                row[1] = study.load_cases[*g / criteria].name;
                row[2] = short_real(r.reserve_factor);
                row[3] = short_real(r.margin);
                row[4] = std::to_string(r.ply);
                row[5] = std::string(face_word(r.face));
                // A residual failure shows "residual" in the mode column instead of a mode word.
                row[6] = r.outcome == CriterionResult::Outcome::residual_failure ? "residual"
                                                                                       : std::string(mode_word(r.mode));
            } else {
                // When no result of this criterion fails, the numeric, ply, face and mode cells
                // stay empty.
                row[1] = "(no load case fails a ply)";
            }
            rows.push_back(row);
        }
        write_rows(out, rows);
        if (result.governing) {
            const LoadCaseResult& r = result.results[*result.governing];
            out << "  governing: load case \"" << study.load_cases[*result.governing / criteria].name << "\" under "
                << criterion_title(study.criteria[*result.governing % criteria]) << ", MS " << short_real(r.margin)
                << '\n';
        }
        // These counts run over every load case and criterion pair of the laminate, not per
        // criterion.
        std::size_t residual = 0;
        std::size_t none = 0;
        for (const LoadCaseResult& r : result.results) {
            residual += r.outcome == CriterionResult::Outcome::residual_failure;
            none += r.outcome == CriterionResult::Outcome::no_failure;
        }
        if (residual > 0)
            out << "  the residual stresses alone fail a ply in " << residual << " of " << result.results.size()
                << " results\n";
        if (none > 0) out << "  no ply fails at any load factor in " << none << " of " << result.results.size() << " results\n";
    }
}

}  // namespace velmora::report

namespace velmora::report {

// Writes one header row, then each laminate's results in vector order, all in ten columns.
void write_study_table(std::ostream& out, const StudyReport& report) {
    const model::Study& study = report.study;
    const std::size_t criteria = study.criteria.size();
    CsvRows csv(out);
    for (const std::string_view header : {"laminate", "load_case", "criterion", "ultimate_factor", "status",
                                          "reserve_factor", "margin_of_safety", "ply", "face", "mode"})
        csv.text(header);
    csv.end_row();
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const std::vector<LoadCaseResult>& results = report.laminates[l].results;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const LoadCaseResult& r = results[i];
            const model::LoadCase& load_case = study.load_cases[i / criteria];
            csv.text(study.laminates[l].name);
            csv.text(load_case.name);
            csv.text(criterion_key(study.criteria[i % criteria]));
            csv.real(load_case.ultimate_factor);
            csv.text(status_word(r.outcome));
            csv.real(r.reserve_factor);
            csv.real(r.margin);
            if (fails(r)) {
                csv.integer(r.ply);
                csv.text(face_word(r.face));
            } else {
                // Two empty cells keep ply and face aligned when no ply fails.
                csv.empty();
                csv.empty();
            }
            csv.text(fails(r) ? mode_word(r.mode) : "");
            csv.end_row();
        }
    }
    // The last partial buffer is written out here.
    csv.spill();
}

void write_study_document(std::ostream& out, const StudyReport& report) {
    const model::Study& study = report.study;
    JsonWriter json(out);
    json.begin_object();
    // The identity members come first, then the inputs, then each laminate's constants, governing
    // result and full result list.
    json.member("program", "VELMORA");
    json.member("version", model::PROGRAM_VERSION);
    json.member("analysis", "first_ply_failure_under_load_cases");
    json.member("case_file", report.case_file);
    inputs(json, study, report.laminates);
    json.key("laminates").begin_array();
    for (std::size_t l = 0; l < report.laminates.size(); ++l) {
        const LaminateStudyResult& laminate = report.laminates[l];
        json.begin_object();
        json.member("name", study.laminates[l].name);
        laminate_constants(json, laminate.stiffness, laminate.constants);
        json.key("governing");
        // Writes the governing result in the same one-line form as the entries of "results"; it is
        // null when the laminate has none.
        if (laminate.governing) result_entry(json, study, *laminate.governing, laminate.results[*laminate.governing]);
        else json.null();
        json.key("results").begin_array();
        for (std::size_t i = 0; i < laminate.results.size(); ++i) result_entry(json, study, i, laminate.results[i]);
        json.end_array();
        json.end_object();
    }
    json.end_array();
    json.end_object();
    json.finish();
}

}  // namespace velmora::report

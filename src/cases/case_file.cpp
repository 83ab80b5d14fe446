/*
 * Reads a TOML case file into a model::Study: materials (the file's own and those of material
 * files), laminates, environment, analysis options, envelope requests and load cases, either
 * inline or from a load-case table. Every refusal throws CaseFileError located at FILE:LINE:COLUMN
 * through Source, which also keeps the text so that numbers are read as they are written. Table
 * wraps each TOML table, refusing unknown keys and naming values by their dotted path.
 * parse_case_file fixes the order: material pool, laminates, environment, check of given values,
 * renumbering of materials, analysis, envelopes, load cases, then unique names.
 */
#include "cases/case_file.hpp"

#include "criteria/criteria_table.hpp"
#include "files/input_file.hpp"
#include "cases/case_file_error.hpp"
#include "cases/layup_notation.hpp"
#include "cases/load_case_table.hpp"
#include "cases/toml_bounds.hpp"
#include "model/criteria_results.hpp"
#include "text/real_text.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <unordered_map>

namespace velmora::input {

namespace {

using Keys = std::span<const std::string_view>;


// Lists keys as "a, b, c" for the unknown-key message; no keys give an empty text.
std::string joined(Keys keys) {
    std::string text;
    for (const std::string_view key : keys) {
        if (!text.empty()) text += ", ";
        text += key;
    }
    return text;
}

std::string in_quotes(std::string_view text) { return std::string("\"").append(text).append("\""); }

// The case file's text and name, for messages and for reading numbers
// exactly as written.
class Source {
public:
    // Where each line starts, 4 bytes a line (a case file is far below 4 GiB).
    Source(std::string_view text, std::string_view file_name) : text_(text), file_name_(file_name) {
        line_starts_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        line_starts_.push_back(0);
        // A newline at offset end starts the next line at end + 1; for "a\nb" the starts are 0 and
        // 2.
        for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', end + 1))
            line_starts_.push_back(static_cast<std::uint32_t>(end + 1));
    }

    std::string_view file_name() const { return file_name_; }

    // Every refusal of a case or material file goes through here: the key, when given, and the
    // reason become one message at the region's first line and column.
    [[noreturn]] void fail(const toml::source_region& where, std::string_view key, std::string_view what) const {
        std::string text(key);
        if (!text.empty()) text += ": ";
        text += what;
        throw CaseFileError(located(file_name_, where.begin.line, where.begin.column, text));
    }
    [[noreturn]] void fail(const toml::node& node, std::string_view key, std::string_view what) const {
        fail(node.source(), key, what);
    }

    // The text of the value that starts at `where`, as written (up to a
    // blank, a comma, a closing bracket or brace, or a comment).
    std::string_view value_text(const toml::source_position& where) const {
        if (where.line == 0 || where.line > line_starts_.size()) return {};
        const std::size_t start = line_starts_[where.line - 1];
        // A line ends before its newline, and the last line ends with the text; a trailing
        // carriage return stays in the line but ends the value below.
        const std::size_t stop = where.line < line_starts_.size() ? line_starts_[where.line] - 1 : text_.size();
        const std::string_view line = text_.substr(start, stop - start);
        // Columns count characters; find the byte where the value starts.
        std::size_t byte = 0;
        // Steps one character per column, skipping UTF-8 continuation bytes (10xxxxxx), so after a
        // two-byte letter a column lands one byte further than its number.
        for (std::size_t column = 1; column < where.column && byte < line.size(); ++column) {
            ++byte;
            while (byte < line.size() && (static_cast<unsigned char>(line[byte]) & 0xC0) == 0x80) ++byte;
        }
        // For `E1 = 1.5e5 # GPa` with the value at column 6, the value starts at byte 5 and runs
        // up to the blank, giving "1.5e5".
        std::size_t end = byte;
        while (end < line.size() && std::string_view(" \t\r,]}#").find(line[end]) == std::string_view::npos) ++end;
        return line.substr(byte, end - byte);
    }

private:
    std::string_view text_;
    std::string_view file_name_;
    std::vector<std::uint32_t> line_starts_;
};

// A number: an integer or a real, read exactly as written (rounded once to
// single precision, as the keyboard's numbers are).
float real_value(const Source& source, const toml::node& value, std::string_view name) {
    // An integer is converted directly and is not read again from the text.
    if (const auto* integer = value.as_integer()) return static_cast<float>(integer->get());
    if (const auto* real = value.as_floating_point()) {
        // A real is read again from its written text with TOML's digit separators removed, so 0.1
        // rounds once to single precision rather than through a double first.
        std::string written;
        for (const char c : source.value_text(value.source().begin))
            if (c != '_') written += c;
        if (const std::optional<float> exact = text::real_from_text(written)) return *exact;
        // When the written text cannot be read that way, the parser's double is converted instead.
        return static_cast<float>(real->get());
    }
    // Any other type (a text, a boolean, a table) is refused, naming the key.
    source.fail(value, name, "must be a number");
}

std::string text_value(const Source& source, const toml::node& value, std::string_view name) {
    if (const auto* string = value.as_string()) return string->get();
    source.fail(value, name, "must be a text in quotes");
}

// A table whose keys are checked against the ones it may hold, and read one
// by one.
class Table {
public:
    // path is the table's dotted name ("laminates.L1"), empty at the top level; it prefixes every
    // key named in a message.
    Table(const Source& source, const toml::table& table, std::string path)
        : source_(source), table_(table), path_(std::move(path)) {}

    void allow_only(std::initializer_list<std::string_view> keys) const {
        allow_only(Keys(keys.begin(), keys.size()));
    }
    void allow_only(Keys keys) const {
        // Fails at the first key, in the table's own order, that the list lacks; an empty list
        // refuses every key.
        for (const auto& [key, node] : table_) {
            if (std::find(keys.begin(), keys.end(), key.str()) != keys.end()) continue;
            std::string what = "unknown key; " + (keys.size() == 0 ? std::string("no keys are allowed here")
                                                                    : "the keys allowed here are " + joined(keys));
            // A key of the top level written under a table belongs to that table.
            if (!path_.empty() && key.str() == "load_case_file")
                what += "; `load_case_file` is a key of the top level: write it before the first table";
            // The message is located at the unknown key itself, not at its table.
            source_.fail(key.source(), name_of(key.str()), what);
        }
    }

    bool has(std::string_view key) const { return table_.contains(key); }
    const toml::node* node(std::string_view key) const { return table_.get(key); }

    // At the top level a key is named alone, elsewhere as path.key, such as materials.T300.E1.
    std::string name_of(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    // A missing key has no place of its own, so the message points at the table that lacks it.
    [[noreturn]] void fail_missing(std::string_view key, std::string_view what = "") const {
        source_.fail(table_.source(), name_of(key),
                     what.empty() ? std::string("is missing") : std::string("is missing; ").append(what));
    }

    const toml::node& required(std::string_view key) const {
        const toml::node* found = node(key);
        if (!found) fail_missing(key);
        return *found;
    }

    // A required number: a missing key and a value that is not a number are both refused.
    float real(std::string_view key) const { return real_value(required(key), name_of(key)); }
    // An absent key gives the fallback unchanged, but a key that is present must still hold a
    // number.
    float real_or(std::string_view key, float otherwise) const {
        const toml::node* found = node(key);
        return found ? real_value(*found, name_of(key)) : otherwise;
    }

    std::string text(std::string_view key) const { return text_value(required(key), name_of(key)); }

    // Returns the table under key, refusing a missing key or a value of another type.
    const toml::table& table(std::string_view key) const {
        const toml::node& found = required(key);
        if (!found.is_table()) source_.fail(found, name_of(key), "must be a table");
        return *found.as_table();
    }

    const toml::source_region& source() const { return table_.source(); }
    const toml::table& raw() const { return table_; }
    const std::string& path() const { return path_; }

    float real_value(const toml::node& value, std::string_view name) const {
        return input::real_value(source_, value, name);
    }
    std::string text_value(const toml::node& value, std::string_view name) const {
        return input::text_value(source_, value, name);
    }

    // Fails naming `key`, at its value when the table holds it, else at the table.
    [[noreturn]] void fail_at(std::string_view key, std::string_view what) const {
        const toml::node* found = node(key);
        source_.fail(found ? found->source() : table_.source(), name_of(key), what);
    }
    [[noreturn]] void fail_at_table(std::string_view what) const { source_.fail(table_.source(), path_, what); }

private:
    // Source and the TOML table are held by reference, so a Table must not outlive the document it
    // reads.
    const Source& source_;
    const toml::table& table_;
    std::string path_;
};

// The members of a table in the order they are written (the parser keeps
// them sorted by key).
std::vector<std::pair<std::string, const toml::node*>> in_written_order(const toml::table& table) {
    // Each member keeps its key and a pointer into the table, valid while the document lives.
    std::vector<std::pair<std::string, const toml::node*>> members;
    for (const auto& [key, node] : table) members.emplace_back(std::string(key.str()), &node);
    // Sorted by the line, then the column, where each value starts; the sort is stable, so equal
    // positions keep the parser's order.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        const toml::source_position& pa = a.second->source().begin;
        const toml::source_position& pb = b.second->source().begin;
        return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
    });
    return members;
}

// A value that no material can have, named with the key it is under.
void require(bool sound, const Table& table, std::string_view key, std::string_view what) {
    if (!sound) table.fail_at(key, what);
}

// The keys of a material: its properties and strengths, then the parameters
// the criteria declare (each once, in the order of the criteria).
std::vector<std::string_view> material_keys() {
    // Properties and strengths come first, and this order is the one the unknown-key message
    // lists.
    std::vector<std::string_view> keys = {"E1",    "E2",    "G12",           "nu12", "alpha1", "alpha2", "beta1",
                                          "beta2", "ply_thickness", "Xt", "Xc",   "Yt",     "Yc",     "S"};
    // A parameter declared by several criteria is added once, at the first criterion that declares
    // it.
    for (const criteria::CriterionRow& row : criteria::CRITERIA)
        for (const criteria::Parameter& parameter : row.parameters())
            if (std::find(keys.begin(), keys.end(), parameter.key) == keys.end()) keys.push_back(parameter.key);
    return keys;
}

// The criteria's parameters a material gives, each checked as every
// criterion that declares it says.
void read_parameters(const Table& table, model::CriterionParameters& parameters) {
    for (const criteria::CriterionRow& row : criteria::CRITERIA) {
        for (const criteria::Parameter& parameter : row.parameters()) {
            // A parameter that is left out is skipped; only those written are checked and set.
            if (!table.has(parameter.key)) continue;
            const float value = table.real(parameter.key);
            // Every criterion that declares a parameter checks it with its own rule, so a shared
            // parameter is checked, and set, once for each of them.
            if (const char* fault = parameter.fault(value)) table.fail_at(parameter.key, fault);
            parameters.set(parameter.key, value);
        }
    }
}

// The material under [materials.NAME].
model::NamedMaterial read_material(const Table& table, std::string name) {
    // Built on the first material read and reused for every later one.
    static const std::vector<std::string_view> keys = material_keys();
    // Unknown keys are refused before any value is read, so a misspelt "E_1" is named as unknown
    // instead of E1 being reported missing.
    table.allow_only(keys);
    model::NamedMaterial named;
    named.name = std::move(name);
    model::Material& m = named.material;
    // Moduli and strengths are required; the first one missing, in the order read here, is
    // refused.
    m.e11 = table.real("E1");
    m.e22 = table.real("E2");
    m.g12 = table.real("G12");
    m.nu12 = table.real("nu12");
    // Published lamina data often leave out the expansions or the ply
    // thickness: a value not given is refused only where an analysis needs it.
    m.alpha11 = table.real_or("alpha1", model::NOT_GIVEN);
    m.alpha22 = table.real_or("alpha2", model::NOT_GIVEN);
    m.beta11 = table.real_or("beta1", model::NOT_GIVEN);
    m.beta22 = table.real_or("beta2", model::NOT_GIVEN);
    m.thickness = table.real_or("ply_thickness", model::NOT_GIVEN);
    model::Strengths& s = named.strengths;
    s.sig11_plus = table.real("Xt");
    s.sig11_minus = table.real("Xc");
    s.sig22_plus = table.real("Yt");
    s.sig22_minus = table.real("Yc");
    s.sig12 = table.real("S");
    // The properties and strengths as a study's are checked, then the
    // parameters as they are read.
    // A value written must be finite; one left out is NOT_GIVEN.
    for (const std::string_view key : {"alpha1", "alpha2", "beta1", "beta2"})
        if (table.has(key)) require(std::isfinite(table.real(key)), table, key, "must be finite");
    // Only the first problem that the study check finds is reported, located at its key.
    const std::vector<study::Problem> problems = study::material_problems(named);
    if (!problems.empty()) table.fail_at(problems.front().key, problems.front().what);
    // The parameters are read last, once the properties and strengths have passed their checks.
    read_parameters(table, named.parameters);
    return named;
}

// Every material the laminates may name: the case file's own, then those of
// its material files, each with the place it is defined.
class MaterialPool {
public:
    // where and key are built when the material is added and name it in duplicate-name and
    // missing-value messages.
    struct Entry {
        model::NamedMaterial named;
        std::string where;  // FILE:LINE:COLUMN of its table
        std::string key;    // materials.NAME
    };

    // Adds the materials under `materials` of `source`; a name defined before,
    // here or in another file, is refused naming both places.
    void add_all(const Source& source, const Table& materials) {
        // In written order, so that of two materials with one name, the one written first is
        // reported as the first place.
        for (const auto& [name, node] : in_written_order(materials.raw())) {
            const std::string key = materials.name_of(name);
            if (!node->is_table()) source.fail(*node, key, "must be a table of properties");
            const toml::source_position& at = node->source().begin;
            const std::string where = position(source.file_name(), at.line, at.column);
            // The name is looked up among every material added so far, so a material file cannot
            // define again one of the case file's own.
            if (const auto found = index_.find(name); found != index_.end())
                source.fail(*node, key,
                            "the material " + in_quotes(name) + " is defined twice (first at " +
                                entries_[static_cast<std::size_t>(found->second)].where + ")");
            // The position in entries_ becomes the material number that plies store until
            // keep_used_materials renumbers them.
            index_[name] = static_cast<int>(entries_.size());
            entries_.push_back({read_material(Table(source, *node->as_table(), key), name), where, key});
        }
    }

    // A name that is not defined is refused, listing the names that are.
    int index(const Source& source, const toml::node& node, std::string_view key, const std::string& name) const {
        const auto found = index_.find(name);
        if (found == index_.end()) source.fail(node, key, "no material is named " + in_quotes(name) + "; the materials are " + listed());
        return found->second;
    }

    std::size_t size() const { return entries_.size(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }

private:
    std::string listed() const {
        // At most 20 names are quoted; with 23 materials the list ends " and 3 more".
        constexpr std::size_t LISTED = 20;
        std::string list;
        for (std::size_t i = 0; i < entries_.size() && i < LISTED; ++i)
            list.append(i == 0 ? "" : ", ").append(in_quotes(entries_[i].named.name));
        if (entries_.size() > LISTED) list.append(" and " + std::to_string(entries_.size() - LISTED) + " more");
        return list;
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> index_;
};


// One ply of an explicit list: {angle = 45, material = "NAME"} or [45, "NAME"];
// the material may be left to the laminate's `material`.
model::StudyPly read_explicit_ply(const Source& source, const toml::node& entry, const std::string& key,
                                  const MaterialPool& names, const std::optional<int>& laminate_material) {
    model::StudyPly ply;
    const toml::node* angle = nullptr;
    const toml::node* material = nullptr;
    // Three forms: a table {angle, material}, an array [angle] or [angle, material], or a bare
    // value taken as the angle alone.
    if (const auto* table = entry.as_table()) {
        const Table ply_table(source, *table, key);
        ply_table.allow_only({"angle", "material"});
        angle = &ply_table.required("angle");
        material = ply_table.node("material");
    } else if (const auto* array = entry.as_array()) {
        // An empty array, or one with more than two entries, is refused.
        if (array->empty() || array->size() > 2) source.fail(entry, key, "a ply is [angle, \"material\"]");
        angle = array->get(0);
        material = array->size() == 2 ? array->get(1) : nullptr;
    } else {
        angle = &entry;
    }
    const float degrees = real_value(source, *angle, key);
    // The angle must be finite, then within MAX_ANGLE_DEGREES either way, and is then folded into
    // one half turn.
    if (!std::isfinite(degrees)) source.fail(*angle, key, "the angle is not finite");
    if (std::fabs(degrees) > MAX_ANGLE_DEGREES) source.fail(*angle, key, ANGLE_RANGE);
    ply.angle_degrees = angle_within_half_turn(degrees);
    // A ply's own material wins over the laminate's `material`; with neither, the ply is refused.
    if (material) {
        ply.material = names.index(source, *material, key, text_value(source, *material, key));
    } else if (laminate_material) {
        ply.material = *laminate_material;
    } else {
        source.fail(entry, key, "the ply names no material, and the laminate has no `material`");
    }
    return ply;
}

// The laminate under [laminates.NAME].
model::StudyLaminate read_laminate(const Source& source, const Table& table, std::string name,
                                   const MaterialPool& names) {
    table.allow_only({"layup", "plies", "material", "materials", "ply_thickness"});
    model::StudyLaminate laminate;
    laminate.name = std::move(name);
    if (table.has("ply_thickness")) {
        // Optional; when given it must be positive and finite.
        laminate.ply_thickness = table.real("ply_thickness");
        require(*laminate.ply_thickness > 0.0f && std::isfinite(*laminate.ply_thickness), table, "ply_thickness", "must be positive and finite");
    }
    std::optional<int> common_material;
    // The common material is turned into its pool number now, so an unknown name is refused at
    // this key.
    if (const toml::node* material = table.node("material"))
        common_material = names.index(source, *material, table.name_of("material"),
                                      table.text_value(*material, table.name_of("material")));
    // Exactly one of `layup` and `plies`: giving both, or neither, is refused at the laminate.
    if (table.has("layup") && table.has("plies"))
        table.fail_at_table("give the plies either as `layup` (notation) or as `plies` (a list), not both");
    if (!table.has("layup") && !table.has("plies"))
        table.fail_at_table("the laminate has no plies; give them as `layup` (notation) or as `plies` (a list)");
    if (const toml::node* plies = table.node("plies")) {
        // An explicit list names materials in its plies, so `materials` cannot go with it;
        // `material` still serves the plies that name none.
        if (table.has("materials"))
            table.fail_at("materials", "with `plies`, each ply names its own material");
        const toml::array* list = plies->as_array();
        // A missing or empty list is refused; fail never returns, so list is not null below.
        if (!list || list->empty()) source.fail(*plies, table.name_of("plies"), "must be a list of plies");
        // The ply limit is checked before any ply is read.
        if (list->size() > static_cast<std::size_t>(CASE_FILE_MAX_PLIES))
            source.fail(*plies, table.name_of("plies"),
                        "a laminate has at most " + std::to_string(CASE_FILE_MAX_PLIES) + " plies");
        // Each ply is named plies[N] in messages, counted from 1.
        for (std::size_t i = 0; i < list->size(); ++i)
            laminate.plies.push_back(read_explicit_ply(source, *list->get(i),
                                                       table.name_of("plies") + "[" + std::to_string(i + 1) + "]",
                                                       names, common_material));
        // An explicit list ends here; the rest reads `layup` notation.
        return laminate;
    }
    const toml::node& layup = table.required("layup");
    laminate.notation = table.text_value(layup, table.name_of("layup"));
    LayupNotation expanded;
    try {
        // The notation is expanded under the same ply limit as an explicit list.
        expanded = expand_layup(laminate.notation, CASE_FILE_MAX_PLIES);
    } catch (const LayupNotationError& error) {
        // Point at the character: the notation starts one column after the
        // opening quote (a literal string's text is what is written).
        toml::source_region where = layup.source();
        where.begin.column = static_cast<toml::source_index>(where.begin.column + error.column);
        // With the opening quote at column 10 and the fault at character 3, the message points at
        // column 13.
        source.fail(where, table.name_of("layup"),
                    std::string("malformed layup ") + in_quotes(laminate.notation) + ": " + error.what() +
                        " (character " + std::to_string(error.column) + ")");
    }
    laminate.symmetric = expanded.symmetric;
    // The ply count after expansion, which `materials` must match one for one.
    const std::size_t count = expanded.angles_degrees.size();
    std::vector<int> materials;
    if (const toml::node* list_node = table.node("materials")) {
        // `material` and `materials` exclude each other.
        if (common_material) table.fail_at("materials", "give either `material` or `materials`, not both");
        const toml::array* list = list_node->as_array();
        if (!list) source.fail(*list_node, table.name_of("materials"), "must be a list of material names");
        // A layup of 8 plies with 7 names is refused, naming both counts.
        if (list->size() != count)
            source.fail(*list_node, table.name_of("materials"),
                        "names " + std::to_string(list->size()) + " materials for a layup of " +
                            std::to_string(count) + " plies; give one per ply, the bottom ply first");
        for (std::size_t i = 0; i < count; ++i) {
            const toml::node& entry = *list->get(i);
            const std::string key = table.name_of("materials") + "[" + std::to_string(i + 1) + "]";
            materials.push_back(names.index(source, entry, key, table.text_value(entry, key)));
        }
    } else if (!common_material) {
        // With no list and no common material, the plies would have no material.
        table.fail_missing("material", "name the material of every ply (`material`) or of each ply (`materials`)");
    }
    // Each ply takes the common material or its own entry of `materials`, with its angle folded
    // into one half turn.
    for (std::size_t i = 0; i < count; ++i)
        laminate.plies.push_back({common_material ? *common_material : materials[i],
                                  angle_within_half_turn(expanded.angles_degrees[i])});
    return laminate;
}

model::Environment read_environment(const Table& table) {
    table.allow_only({"stress_free_temperature", "service_temperature", "moisture_change"});
    // One temperature without the other is refused, naming the missing one.
    if (table.has("stress_free_temperature") != table.has("service_temperature"))
        table.fail_missing(table.has("service_temperature") ? "stress_free_temperature" : "service_temperature",
                           "a temperature change needs both temperatures");
    model::Environment environment;
    // A value left out counts as zero.
    environment.stress_free_temperature = table.real_or("stress_free_temperature", 0.0f);
    environment.service_temperature = table.real_or("service_temperature", 0.0f);
    environment.delta_moisture = table.real_or("moisture_change", 0.0f);
    // Each written value must be finite; the change derived from two finite temperatures is
    // checked again, since their difference can still overflow.
    for (const std::string_view key : {"stress_free_temperature", "service_temperature", "moisture_change"})
        if (table.has(key) && !std::isfinite(table.real(key))) table.fail_at(key, "must be finite");
    environment.delta_temperature = model::temperature_change(environment.stress_free_temperature,
                                                              environment.service_temperature);
    if (!std::isfinite(environment.delta_temperature))
        table.fail_at("service_temperature", "the change in temperature is not finite");
    return environment;
}

float read_ultimate_factor(const Table& table, std::string_view key, float otherwise) {
    // An absent factor takes the fallback, which is then held to the same range.
    const float factor = table.real_or(key, otherwise);
    require(ultimate_factor_in_range(factor), table, key, "must be a number " + std::string(ULTIMATE_FACTOR_RANGE));
    return factor;
}

bool read_flag(const Source& source, const Table& table, std::string_view key, bool otherwise) {
    const toml::node* found = table.node(key);
    if (!found) return otherwise;
    // Only a TOML boolean is accepted; 1 or "true" is refused.
    if (const auto* flag = found->as_boolean()) return flag->get();
    source.fail(*found, table.name_of(key), "must be true or false");
}

// The criteria of a list, each once.
model::FailureCriterion read_criterion(const Source& source, const toml::node& entry, const std::string& key,
                                       const Table& table) {
    // An unknown name is refused, listing the criteria.
    const std::string name = table.text_value(entry, key);
    const std::optional<model::FailureCriterion> criterion = criteria::criterion_named(name);
    if (!criterion)
        source.fail(entry, key, "unknown criterion " + in_quotes(name) + "; the criteria are " + criteria::criterion_options());
    return *criterion;
}

// The study-wide default for whether load cases are followed to the last ply.
struct AnalysisDefaults {
    // False unless [analysis] sets `progressive`; a load case may set its own.
    bool progressive = false;
};

AnalysisDefaults read_analysis(const Source& source, const Table& table, model::Study& study) {
    table.allow_only({"criteria", "ultimate_factor", "progressive", "scheme", "degradation", "results", "formats"});
    // Read even when absent, so the default factor passes the same range check.
    study.ultimate_factor = read_ultimate_factor(table, "ultimate_factor", model::DEFAULT_ULTIMATE_FACTOR);
    if (const toml::node* list_node = table.node("criteria")) {
        const toml::array* list = list_node->as_array();
        if (!list || list->empty())
            source.fail(*list_node, table.name_of("criteria"), "must be a list of criteria: " + criteria::criterion_options());
        // One flag per criterion, indexed by its number minus one; a name repeated is refused at
        // its second entry.
        bool chosen[criteria::CRITERION_COUNT] = {};
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::node& entry = *list->get(i);
            const std::string key = table.name_of("criteria") + "[" + std::to_string(i + 1) + "]";
            const model::FailureCriterion criterion = read_criterion(source, entry, key, table);
            bool& seen = chosen[criterion.number - 1];
            if (seen) source.fail(entry, key, in_quotes(table.text_value(entry, key)) + " is listed twice");
            seen = true;
        }
        // The written list replaces the default set, rebuilt in the order of criteria::CRITERIA
        // whatever order it was written in.
        study.criteria.clear();
        for (const criteria::CriterionRow& row : criteria::CRITERIA)
            if (chosen[row.criterion.number - 1]) study.criteria.push_back(row.criterion);
    }
    AnalysisDefaults defaults;
    defaults.progressive = read_flag(source, table, "progressive", false);
    // `scheme` and `results` each accept two words only; any other text is refused at its key.
    if (table.has("scheme")) {
        const std::string scheme = table.text("scheme");
        if (scheme == "mode-aware") study.progressive.scheme = model::DegradationScheme::mode_aware;
        else if (scheme == "total") study.progressive.scheme = model::DegradationScheme::total;
        else table.fail_at("scheme", "must be \"mode-aware\" or \"total\"");
    }
    if (table.has("results")) {
        const std::string results = table.text("results");
        if (results == "all") study.results = model::ResultRows::all;
        else if (results == "governing") study.results = model::ResultRows::governing;
        else table.fail_at("results", "must be \"all\" or \"governing\"");
    }
    if (const toml::node* list_node = table.node("formats")) {
        const toml::array* list = list_node->as_array();
        if (!list || list->empty())
            source.fail(*list_node, table.name_of("formats"), "must be a list of formats: \"csv\", \"json\"");
        bool csv = false;
        bool json = false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::node& entry = *list->get(i);
            const std::string key = table.name_of("formats") + "[" + std::to_string(i + 1) + "]";
            const std::string name = table.text_value(entry, key);
            // seen points at the flag of the named format, or is null for a name that is neither.
            bool* seen = name == "csv" ? &csv : name == "json" ? &json : nullptr;
            if (!seen) source.fail(entry, key, "unknown format " + in_quotes(name) + "; the formats are csv, json");
            if (*seen) source.fail(entry, key, in_quotes(name) + " is listed twice");
            *seen = true;
        }
        // A list without "csv" is refused; json_document changes only when `formats` is written.
        if (!csv) source.fail(*list_node, table.name_of("formats"), "must hold \"csv\": the results table is always written");
        study.json_document = json;
    }
    // The degradation takes its default when absent and is checked either way; only the first
    // problem is reported.
    study.progressive.degradation = table.real_or("degradation", model::DEFAULT_DEGRADATION);
    if (const std::optional<study::Problem> problem = study::degradation_problem(study.progressive.degradation))
        table.fail_at(problem->key, problem->what);
    return defaults;
}

int resultant_named(const Source& source, const toml::node& entry, const std::string& key, const Table& table) {
    const std::string name = table.text_value(entry, key);
    // The resultant's number, 1 to 6, as RESULTANT_NAMES is indexed; a name not among them is
    // refused, listing the six.
    for (int i = 1; i <= 6; ++i)
        if (name == model::RESULTANT_NAMES[i]) return i;
    source.fail(entry, key, "unknown resultant " + in_quotes(name) + "; the resultants are Nxx, Nyy, Nxy, Mxx, Myy, Mxy");
}

// The plane of an envelope: `resultants`, two different ones.
model::ResultantPair read_resultant_pair(const Source& source, const Table& table) {
    const toml::node& pair_node = table.required("resultants");
    const toml::array* pair = pair_node.as_array();
    if (!pair || pair->size() != 2)
        source.fail(pair_node, table.name_of("resultants"), "must name two resultants, such as [\"Nxx\", \"Nyy\"]");
    const std::string key = table.name_of("resultants");
    model::ResultantPair resultants;
    resultants.first = resultant_named(source, *pair->get(0), key + "[1]", table);
    resultants.second = resultant_named(source, *pair->get(1), key + "[2]", table);
    // The two entries must differ: ["Nxx", "Nxx"] gives no plane.
    if (resultants.first == resultants.second) source.fail(pair_node, key, "must name two different resultants");
    return resultants;
}

model::FirstPlyEnvelopeRequest read_first_ply_envelope(const Source& source, const Table& table) {
    table.allow_only({"resultants"});
    return {read_resultant_pair(source, table)};
}

model::LastPlyEnvelopeRequest read_last_ply_envelope(const Source& source, const Table& table,
                                                     const model::Study& study) {
    table.allow_only({"resultants", "criterion", "directions"});
    model::LastPlyEnvelopeRequest request;
    request.resultants = read_resultant_pair(source, table);
    // Without its own `criterion`, the last of the study's criteria is used, so [analysis] must
    // have been read first.
    request.criterion = study.criteria.back();
    if (const toml::node* criterion = table.node("criterion"))
        request.criterion = read_criterion(source, *criterion, table.name_of("criterion"), table);
    if (const toml::node* directions = table.node("directions")) {
        const auto* count = directions->as_integer();
        // A whole number only: 360.0 is refused, as is any count outside the two bounds.
        if (!count || count->get() < model::MIN_ENVELOPE_DIRECTIONS || count->get() > model::MAX_ENVELOPE_DIRECTIONS)
            source.fail(*directions, table.name_of("directions"),
                        "must be a whole number from " + std::to_string(model::MIN_ENVELOPE_DIRECTIONS) + " to " +
                            std::to_string(model::MAX_ENVELOPE_DIRECTIONS) + " (a direction every tenth of a degree)");
        request.directions = static_cast<int>(count->get());
    }
    return request;
}

// Keys of the six resultants, indexed from 0, while loads is indexed from 1.
constexpr std::string_view RESULTANT_KEYS[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};

model::LoadCase read_inline_load_case(const Source& source, const toml::node& entry, const std::string& key,
                                      const model::LoadCase& defaults) {
    const toml::table* table_node = entry.as_table();
    // Each entry of [[load_cases]] must be a table.
    if (!table_node) source.fail(entry, key, "must be a table: [[load_cases]]");
    const Table table(source, *table_node, key);
    table.allow_only({"name", "Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy", "ultimate_factor", "progressive"});
    model::LoadCase load_case;
    load_case.name = table.text("name");
    // A resultant left out is zero.
    for (int i = 1; i <= 6; ++i) load_case.loads[i] = table.real_or(RESULTANT_KEYS[i - 1], 0.0f);
    // The factor and the progressive flag fall back on the study-wide values passed in defaults.
    load_case.ultimate_factor = table.real_or("ultimate_factor", defaults.ultimate_factor);
    load_case.progressive = read_flag(source, table, "progressive", defaults.progressive);
    const std::vector<study::Problem> problems = study::load_case_problems(load_case);
    if (!problems.empty()) table.fail_at(problems.front().key, problems.front().what);
    return load_case;
}

[[noreturn]] void fail_to_open(const std::filesystem::path& path, std::string_view what) {
    throw CaseFileError(std::string("cannot read the ").append(what).append(" ").append(path.string()).append(
        ": it does not exist or is not a regular file"));
}

std::string too_large(std::string_view file_name) {
    // The limit is shown in MiB, CASE_FILE_MAX_BYTES shifted right by 20.
    return std::string(file_name).append(": the case file is larger than ")
        .append(std::to_string(CASE_FILE_MAX_BYTES >> 20))
        .append(" MiB; load cases in bulk belong in a load-case table (`load_case_file`)");
}

// The case file's text; reading stops one byte beyond the largest case file.
std::string read_case_file_text(const std::filesystem::path& path) {
    files::InputFile file(path);
    if (!file.is_open()) fail_to_open(path, "case file");
    std::string text;
    std::array<char, 1 << 16> block;
    // Reads 64 KiB blocks; a final short block sets the stream's fail state but still reports its
    // count, so it is appended before the loop ends.
    while (file.stream().read(block.data(), static_cast<std::streamsize>(block.size())), file.stream().gcount() > 0) {
        text.append(block.data(), static_cast<std::size_t>(file.stream().gcount()));
        // Checked after every block, so no more than one block beyond the limit is ever held.
        if (text.size() > CASE_FILE_MAX_BYTES) throw CaseFileError(too_large(path.string()));
    }
    return text;
}

// Where a load case was read: the line and column of its name, in the case
// file or in its table.
struct Place {
    // Line and column count from 1, as the parser's positions do; in_table marks a row of the
    // load-case table.
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    bool in_table = false;
};

// Names identify the load cases in every result: the first load case whose
// name an earlier one has is refused where it is written.
void require_unique_names(const model::Study& study, const std::vector<Place>& places, std::string_view file_name) {
    const auto name = [&](std::uint32_t i) -> const std::string& { return study.load_cases[i].name; };
    // Sorting the indices by name puts equal names side by side, and the stable sort keeps each
    // run in written order.
    std::vector<std::uint32_t> order(study.load_cases.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return name(a) < name(b); });
    // In a run of equal names, in written order, the second is that name's
    // first repeat.
    std::optional<std::uint32_t> repeat;
    std::uint32_t first = 0;
    // For names a, b, a, b, a written as 0 to 4, the order is 0, 2, 4, 1, 3: the runs give
    // candidates 2 and 3, and 2, the earlier, is reported with its first, 0.
    for (std::size_t k = 1, run = 0; k < order.size(); ++k) {
        if (name(order[k]) != name(order[k - 1])) {
            run = k;
        } else if (k == run + 1 && (!repeat || order[k] < *repeat)) {
            // Only the second member of a run is a candidate, and the earliest written among them
            // is kept.
            repeat = order[k];
            first = order[run];
        }
    }
    if (!repeat) return;
    const auto where = [&](std::uint32_t i) {
        const Place& place = places[i];
        // A case from the table is located in the table's file, an inline one in the case file.
        return position(place.in_table ? std::string_view(study.load_case_file) : file_name, place.line, place.column);
    };
    // An inline repeat is named load_cases[N].name, counted from 1.
    const std::string key = places[*repeat].in_table ? std::string("field name")
                                                     : "load_cases[" + std::to_string(*repeat + 1) + "].name";
    throw CaseFileError(where(*repeat) + ": " + key + ": load case " + in_quotes(name(*repeat)) +
                        " is named twice (first at " + where(first) + "); every load case needs a name of its own");
}

// A file of materials named by `material_files`: its text, read whole.
struct MaterialFile {
    std::string name;
    std::string text;
    // Built only once the text is read, and views that text.
    std::optional<Source> source;
    toml::table document;
};

// Reads the [materials.NAME] tables of the files `material_files` lists,
// relative to the case file's folder, into `pool`.
void read_material_files(const Source& source, const Table& top, const toml::node& list_node,
                         const std::filesystem::path& folder, MaterialPool& pool,
                         std::vector<std::unique_ptr<MaterialFile>>& files) {
    const toml::array* list = list_node.as_array();
    if (!list) source.fail(list_node, "material_files", "must be a list of file names: [\"lib.toml\", ...]");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string key = "material_files[" + std::to_string(i + 1) + "]";
        const toml::node& entry = *list->get(i);
        const std::string written = top.text_value(entry, key);
        // The system would read the path only up to a NUL, another file.
        if (written.find('\0') != std::string::npos)
            source.fail(entry, key, "a path cannot hold the character NUL (\\u0000)");
        // Relative names are taken from the case file's folder; an absolute name replaces it, as
        // std::filesystem's / does.
        const std::filesystem::path path = folder / written;
        // Each file is held on the heap, so the text its Source views stays in place as the vector
        // grows.
        auto file = std::make_unique<MaterialFile>();
        file->name = path.string();
        {
            files::InputFile input(path);
            // Refused at the entry that names the file, in the case file.
            if (!input.is_open()) source.fail(entry, key, "cannot read the material file " + file->name +
                                                              ": it does not exist or is not a regular file");
            std::array<char, 1 << 16> block;
            while (input.stream().read(block.data(), static_cast<std::streamsize>(block.size())),
                   input.stream().gcount() > 0) {
                file->text.append(block.data(), static_cast<std::size_t>(input.stream().gcount()));
                // The same size limit as for a case file, checked after every block.
                if (file->text.size() > CASE_FILE_MAX_BYTES)
                    source.fail(entry, key, "the material file " + file->name + " is larger than " +
                                                std::to_string(CASE_FILE_MAX_BYTES >> 20) + " MiB");
            }
        }
        // Bounds are checked on the raw text before it is parsed.
        check_toml_bounds(file->text, file->name);
        file->source.emplace(file->text, file->name);
        try {
            file->document = toml::parse(file->text, file->name);
        } catch (const toml::parse_error& error) {
            file->source->fail(error.source(), "", std::string("not a valid TOML file: ").append(error.description()));
        }
        const Table library(*file->source, file->document, "");
        // A material file may hold only [materials], and must hold it.
        library.allow_only({"materials"});
        pool.add_all(*file->source, Table(*file->source, library.table("materials"), "materials"));
        files.push_back(std::move(file));
    }
}

// Every value a laminate's analysis needs must be given; one left out is
// refused at the laminate, naming the material, where it is defined, and the key.
void require_given_values(const Source& source, const Table& laminates,
                          const std::vector<toml::source_region>& places, const MaterialPool& pool,
                          const model::Study& study) {
    // Every ply of every laminate is checked against its material, and the environment decides
    // which values are needed.
    for (std::size_t l = 0; l < study.laminates.size(); ++l) {
        const model::StudyLaminate& laminate = study.laminates[l];
        for (const model::StudyPly& ply : laminate.plies) {
            // ply.material still indexes the pool here; keep_used_materials renumbers it only
            // afterwards.
            const MaterialPool::Entry& entry = pool[static_cast<std::size_t>(ply.material)];
            // The first missing value stops the run, located at the laminate's table.
            if (const std::optional<study::MissingValue> missing =
                    study::missing_value(entry.named.material, laminate, study.environment))
                source.fail(places[l], laminates.name_of(laminate.name),
                            "material " + in_quotes(entry.named.name) + " (" + entry.where + ") gives no " +
                                std::string(missing->key) + ", which " + std::string(missing->need));
        }
    }
}

// The study's materials: the case file's own, as written, then those of the
// material files that a laminate uses; the plies are renumbered to match.
void keep_used_materials(const MaterialPool& pool, std::size_t own, model::Study& study, const Table& top) {
    // number maps a pool index to its study index; -1 means unused.
    std::vector<int> number(pool.size(), -1);
    // The case file's own materials keep their places even when no ply uses them.
    for (std::size_t i = 0; i < own; ++i) number[i] = static_cast<int>(i);
    for (model::StudyLaminate& laminate : study.laminates)
        for (model::StudyPly& ply : laminate.plies) {
            int& n = number[static_cast<std::size_t>(ply.material)];
            // A file material used for the first time gets own plus the count already numbered:
            // with 2 own, plies using pool 4 then pool 2 get 2 and 3.
            if (n < 0) n = static_cast<int>(own + static_cast<std::size_t>(std::count_if(
                                                      number.begin() + static_cast<std::ptrdiff_t>(own), number.end(),
                                                      [](int k) { return k >= 0; })));
            ply.material = n;
        }
    // The study holds the own materials plus the file materials in use, each copied to its new
    // place.
    study.materials.resize(static_cast<std::size_t>(std::count_if(number.begin(), number.end(), [](int k) { return k >= 0; })));
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (number[i] >= 0) study.materials[static_cast<std::size_t>(number[i])] = pool[i].named;
    // Counted after unused file materials are dropped, so a large library passes when few of its
    // materials are used.
    if (study.materials.size() > static_cast<std::size_t>(CASE_FILE_MAX_MATERIALS))
        top.fail_at_table("a study uses at most " + std::to_string(CASE_FILE_MAX_MATERIALS) + " materials");
}

}  // namespace


model::Study parse_case_file(std::string_view text, std::string_view file_name, const std::filesystem::path& folder) {
    // The same size limit holds for text given directly as for a file read.
    if (text.size() > CASE_FILE_MAX_BYTES) throw CaseFileError(too_large(file_name));
    check_toml_bounds(text, file_name);
    const Source source(text, file_name);
    toml::table document;
    try {
        // A syntax error is reported at the parser's position with its description.
        document = toml::parse(text, file_name);
    } catch (const toml::parse_error& error) {
        source.fail(error.source(), "", std::string("not a valid TOML file: ").append(error.description()));
    }
    const Table top(source, document, "");
    top.allow_only({"material_files", "materials", "laminates", "environment", "analysis", "envelope",
                    "last_ply_envelope", "load_cases", "load_case_file"});

    model::Study study;  // the default set of criteria unless [analysis] names others

    MaterialPool pool;
    // [materials] is read when written, and required when `material_files` is absent: top.table
    // refuses its absence.
    if (top.has("materials") || !top.has("material_files")) {
        const Table materials(source, top.table("materials"), "materials");
        // Counts the case file's own materials as written; the materials in use are counted again
        // after renumbering.
        if (materials.raw().size() > static_cast<std::size_t>(CASE_FILE_MAX_MATERIALS))
            materials.fail_at_table("a case file holds at most " + std::to_string(CASE_FILE_MAX_MATERIALS) +
                                    " materials");
        pool.add_all(source, materials);
    }
    // Pool indices below own_materials are the case file's own.
    const std::size_t own_materials = pool.size();
    // The material files' texts stay while their materials may be named in a message.
    std::vector<std::unique_ptr<MaterialFile>> material_files;
    if (const toml::node* files = top.node("material_files"))
        read_material_files(source, top, *files, folder, pool, material_files);
    // Material tables may all be empty; a pool still empty here is refused.
    if (pool.size() == 0) top.fail_at_table("the case file defines no material ([materials.NAME] or `material_files`)");

    // [laminates] is required; top.table refuses its absence.
    const Table laminates(source, top.table("laminates"), "laminates");
    if (laminates.raw().size() > CASE_FILE_MAX_LAMINATES)
        laminates.fail_at_table("a case file holds at most " + std::to_string(CASE_FILE_MAX_LAMINATES) +
                                " laminates");
    std::vector<toml::source_region> laminate_places;
    // Laminates keep their written order, and laminate_places, in the same order, locates later
    // refusals at each laminate.
    for (const auto& [name, node] : in_written_order(laminates.raw())) {
        if (!node->is_table()) source.fail(*node, laminates.name_of(name), "must be a table");
        study.laminates.push_back(
            read_laminate(source, Table(source, *node->as_table(), laminates.name_of(name)), name, pool));
        laminate_places.push_back(node->source());
    }
    if (study.laminates.empty()) laminates.fail_at_table("the case file defines no laminate");

    // Read before the check of given values, which depends on the environment.
    if (top.has("environment")) study.environment = read_environment(Table(source, top.table("environment"), "environment"));
    // Must run while ply.material still indexes the pool, before keep_used_materials.
    require_given_values(source, laminates, laminate_places, pool, study);
    keep_used_materials(pool, own_materials, study, top);
    AnalysisDefaults defaults;
    // [analysis] comes before the envelopes, since [last_ply_envelope] falls back on the chosen
    // criteria.
    if (top.has("analysis")) defaults = read_analysis(source, Table(source, top.table("analysis"), "analysis"), study);
    if (top.has("envelope"))
        study.first_ply_envelope = read_first_ply_envelope(source, Table(source, top.table("envelope"), "envelope"));
    if (top.has("last_ply_envelope"))
        study.last_ply_envelope =
            read_last_ply_envelope(source, Table(source, top.table("last_ply_envelope"), "last_ply_envelope"), study);
    // Defaults for every load case, inline or from the table.
    model::LoadCase case_defaults;
    case_defaults.ultimate_factor = study.ultimate_factor;
    case_defaults.progressive = defaults.progressive;

    std::vector<Place> places;
    if (const toml::node* inline_cases = top.node("load_cases")) {
        const toml::array* list = inline_cases->as_array();
        if (!list) source.fail(*inline_cases, "load_cases", "must be a list of tables: [[load_cases]]");
        // The count is refused before any entry is read.
        if (list->size() > MAX_LOAD_CASES)
            source.fail(*inline_cases, "load_cases",
                        "a study holds at most " + std::to_string(MAX_LOAD_CASES) + " load cases");
        for (std::size_t i = 0; i < list->size(); ++i) {
            study.load_cases.push_back(read_inline_load_case(
                source, *list->get(i), "load_cases[" + std::to_string(i + 1) + "]", case_defaults));
            // The entry has been read already, so its table and name exist; the name's position
            // locates a duplicate.
            const toml::source_position& name = list->get(i)->as_table()->get("name")->source().begin;
            places.push_back({name.line, name.column, false});
        }
    }
    if (const toml::node* table_file = top.node("load_case_file")) {
        const std::string written = top.text_value(*table_file, "load_case_file");
        // The system would read the path only up to a NUL, another file.
        if (written.find('\0') != std::string::npos)
            source.fail(*table_file, "load_case_file", "a path cannot hold the character NUL (\\u0000)");
        // Relative to the case file's folder; study.load_case_file keeps the path for messages.
        const std::filesystem::path path = folder / written;
        study.load_case_file = path.string();
        files::InputFile file(path);
        if (!file.is_open()) fail_to_open(path, "load-case table");
        std::vector<std::size_t> row_lines;
        // Each reported row line becomes a place at column 1, marked as in the table.
        read_load_case_table(file.stream(), study.load_case_file, case_defaults, study.load_cases, &row_lines);
        for (const std::size_t line : row_lines) places.push_back({static_cast<std::uint32_t>(line), 1, true});
    }
    // Inline cases and table rows are counted together; with neither, there is nothing to analyse.
    if (study.load_cases.empty())
        top.fail_at_table("the case file gives no load case ([[load_cases]] or `load_case_file`)");
    // Runs last, over inline cases and table rows together, so a name may not repeat across the
    // two.
    require_unique_names(study, places, file_name);
    return study;
}

model::Study read_case_file(const std::filesystem::path& path) {
    const std::string text = read_case_file_text(path);
    // Material files and the load-case table are looked for beside the case file.
    return parse_case_file(text, path.string(), path.parent_path());
}

}  // namespace velmora::input

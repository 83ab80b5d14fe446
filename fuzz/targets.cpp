/*
 * Holds the bodies of the fuzz targets. Each target turns the input bytes into a stream, a data
 * file or a whole run, drives the program's own readers, writers or app::run_program with it, and
 * throws Finding when a property fails. The data file targets go through read_and_check:
 * run_file_reader loads the input from the emptied scratch folder and checks that the folder is
 * left untouched, then check_reader repeats the load behind a byte-order mark and as a saved copy
 * in the separate save folder. Both folders are emptied each time they are fetched, so no run sees
 * files that an earlier one left.
 */
#include "fuzz/targets.hpp"

#include "app/run_sequence.hpp"
#include "cases/case_file.hpp"
#include "cases/case_file_error.hpp"
#include "dialogue/data_files.hpp"
#include "cases/load_case_table.hpp"
#include "model/analysis_case.hpp"
#include "model/error.hpp"
#include "model/limits.hpp"
#include "report/envelope_table.hpp"
#include "report/result_document.hpp"
#include "text/console.hpp"
#include "text/free_form.hpp"
#include "unicode/characters.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::fuzz {

namespace {

namespace fs = std::filesystem;

// An empty input gives an empty string without touching data, which may then be null.
std::string as_text(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    return std::string(reinterpret_cast<const char*>(data), size);
}

// ---------------------------------------------------------------------------
// A scratch folder of this process, made on first use under the temporary
// folder and removed at exit. Every run empties it first, so no run sees what
// an earlier one left.

class ScratchFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place, which is why the name is built as a writable
    // std::string first.
    ScratchFolder() {
        std::string name = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        // With no scratch folder, no target that uses files can run, so this is reported as a
        // Finding rather than left to fail later.
        if (::mkdtemp(name.data()) == nullptr) throw Finding("cannot create a scratch folder under " + name);
        path_ = name;
    }
    // Errors are ignored because a destructor at process exit has no one to report them to.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, emptied.
    const fs::path& fresh() const {
        // Each entry is removed on its own so that the folder itself, and the path returned, stay
        // the same for the whole process.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_, error)) {
            std::error_code removed;
            fs::remove_all(entry.path(), removed);
            if (removed) throw Finding("cannot empty the scratch folder: " + removed.message());
        }
        // The listing error is only looked at after the loop; a folder that could not be listed
        // yields no entries, so the loop does not run.
        if (error) throw Finding("cannot list the scratch folder: " + error.message());
        return path_;
    }

private:
    // Fixed once mkdtemp succeeds; fresh() empties the folder but never changes this path.
    fs::path path_;
};

// A function-local static, so the folder is made on the first call and removed when static objects
// are destroyed at exit.
const fs::path& scratch_folder() {
    static const ScratchFolder folder;
    return folder.fresh();
}

void write_file(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing first flushes the buffer, so a failed write is caught here and not left unnoticed in
    // the destructor.
    out.close();
    if (!out) throw Finding("cannot write the fuzz input to " + file.string());
}

// Reads the raw bytes; a file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the entries of a folder.
std::set<std::string> entries_of(const fs::path& folder) {
    std::set<std::string> names;
    // The error is ignored, so a folder that cannot be listed counts as empty.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Position of the reading end of a stream, whatever its state flags.
std::streamoff position_of(std::istream& in) {
    // pubseekoff on the buffer still answers once eofbit or failbit is set, which tellg does not:
    // tellg returns -1 whenever fail() is true.
    return in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
}

// ---------------------------------------------------------------------------
// A data file reader on one file: the file as the input, a fresh case, and the
// checks every reader owes: only model::Error may leave it, the file is left
// as it was and nothing else appears in the folder.

template <typename Load>
void run_file_reader(std::string_view file_name, const std::uint8_t* data, std::size_t size, Load load) {
    // Emptied here, so the folder ends up holding only this file before the load.
    const fs::path& folder = scratch_folder();
    const std::string content = as_text(data, size);
    const fs::path file = folder / file_name;
    // An empty input still creates the file, as a zero-byte one.
    write_file(file, content);

    // Exceptions from load are not caught here; the loaders passed in wrap the reader in
    // load_guarded.
    load(folder);

    // Compares byte for byte, so even an added line ending counts as a change.
    if (read_file(file) != content) throw Finding(std::string(file_name) + " was changed by reading it");
    const std::set<std::string> left = entries_of(folder);
    // Exactly one entry must be left, and it must be the file itself; any leftover temporary file
    // breaks this.
    if (left.size() != 1 || *left.begin() != file_name)
        throw Finding("reading " + std::string(file_name) + " left other files in its folder");
}

// A second scratch folder, for the files a reader's case is saved to.
const fs::path& save_folder() {
    // A second folder, so saving and reloading never touch the file that run_file_reader checks in
    // the scratch folder.
    static const ScratchFolder folder;
    return folder.fresh();
}

// The UTF-8 byte-order mark, EF BB BF.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Whether a saved data file is plain text: printable ASCII in CR LF records.
bool printable_records(const std::string& content) {
    for (std::size_t i = 0; i < content.size(); ++i) {
        const auto c = static_cast<unsigned char>(content[i]);
        // A CR is allowed only straight before LF; the pair is skipped as one. For example, "1
        // 2\r\n" passes, while a lone CR fails below because 0x0D is under 0x20.
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c < 0x20 || c > 0x7E) return false;
    }
    // The text must also end with CR LF, so an empty save or one whose last record has no
    // terminator fails.
    return content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") == 0;
}

// Calls one loader; model::Error is the readers' one way to give up.
template <typename Loader>
input::FileContent load_guarded(std::string_view what, Loader loader, bool& failed) {
    // Reset first, so the caller's flag never keeps the result of an earlier call.
    failed = false;
    try {
        return loader();
    } catch (const model::Error&) {
        failed = true;
        return input::FileContent::absent;
    } catch (const std::exception& other) {
        // Exceptions not derived from std::exception are not caught here and leave the target as
        // they are.
        throw Finding(std::string("an exception other than model::Error left the reader of ") + std::string(what) +
                      ": " + other.what());
    }
}

// Used on the values a reader produced; NaN and either infinity count as not finite.
bool all_finite(std::initializer_list<float> values) {
    for (const float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

int free_form_reader(const std::uint8_t* data, std::size_t size) {
    // The first byte is needed to choose the items, so an empty input has nothing to read.
    if (size == 0) return 0;

    // Up to eight items; bit i of the shape (taken modulo five) makes item i a real.
    const unsigned shape = data[0];
    // The low three bits give 1 to 8 items. Example: shape 0x2B gives 1 + 3 = 4 items.
    const std::size_t item_count = 1 + (shape & 7U);
    std::array<int, 8> integers{};
    std::array<float, 8> reals{};
    std::vector<text::ReadItem> items;
    for (std::size_t i = 0; i < item_count; ++i) {
        // Bits 3 to 7 choose real or integer, repeating after five items. For 0x2B, shape >> 3 is
        // 0b00101, so items 0 and 2 are reals and items 1 and 3 are integers.
        if (((shape >> 3U) >> (i % 5)) & 1U)
            items.emplace_back(reals[i]);
        else
            items.emplace_back(integers[i]);
    }

    // The first byte only chose the items; the text starts after it.
    const std::string content = as_text(data + 1, size - 1);
    const auto length = static_cast<std::streamoff>(content.size());
    // First pass: the default reading, with every outcome looping until the input ends.
    std::istringstream in(content);
    for (;;) {
        const std::streamoff before = position_of(in);
        const text::ReadOutcome outcome = text::read_free_form(in, items);
        // Each read is checked on all eight reals, including ones that no item used, which stay 0.
        for (const float r : reals)
            if (!std::isfinite(r)) throw Finding("a free-form read gave a real that is not finite");
        if (outcome == text::ReadOutcome::end_of_input) break;
        // A read that neither ends nor moves on would have a retrying question
        // ask forever; every other read leaves the reader at a line start.
        const std::streamoff after = position_of(in);
        if (after <= before) throw Finding("a free-form read that did not end consumed nothing");
        // The byte before the new position must be LF unless the whole input is used up, so a read
        // that ends without LF is accepted only at the end of the input.
        if (after != length && content[static_cast<std::size_t>(after - 1)] != '\n')
            throw Finding("a free-form read stopped inside a line");
    }

    // As a data file reads: a read that succeeds has given every item a value
    // of its own (the reals start as NaN, which no read can give).
    std::istringstream file(content);
    // Second pass over a fresh stream of the same text, this time refusing nulls as a data file
    // read does.
    for (;;) {
        // Reset before every read, so a NaN after a success can only mean that this read left an
        // item unset.
        reals.fill(std::numeric_limits<float>::quiet_NaN());
        const std::streamoff before = position_of(file);
        const text::ReadOutcome outcome = text::read_free_form(file, items, text::Nulls::refused);
        if (outcome == text::ReadOutcome::end_of_input) break;
        if (position_of(file) <= before) throw Finding("a data file read that did not end consumed nothing");
        // A read that did not succeed may leave items unset; only progress is required of it.
        if (outcome != text::ReadOutcome::success) continue;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].kind == text::ReadItem::Kind::real && std::isnan(reals[i]))
                throw Finding("a data file read succeeded leaving an item without a value");
    }

    // Third pass: one answer character per read, which must also consume input each time it does
    // not end.
    std::istringstream answers(content);
    char answer = ' ';
    for (;;) {
        const std::streamoff before = position_of(answers);
        if (text::read_answer_character(answers, answer) == text::ReadOutcome::end_of_input) break;
        if (position_of(answers) <= before) throw Finding("an answer read that did not end consumed nothing");
    }
    return 0;
}

int free_form_round_trip(const std::uint8_t* data, std::size_t size) {
    // Values in groups of up to nine, the longest record a data file holds.
    constexpr std::size_t GROUP = 9;
    std::vector<float> values;
    // Four bytes per value; 1 to 3 trailing bytes are ignored. Example: 10 bytes give two values.
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + at, 4);
        const float value = std::bit_cast<float>(bits);
        // NaN and the infinities are dropped, so only finite values are written.
        if (std::isfinite(value)) values.push_back(value);
    }
    // Example: 20 finite values are written as groups of 9, 9 and 2.
    for (std::size_t first = 0; first < values.size(); first += GROUP) {
        const std::size_t count = std::min(GROUP, values.size() - first);
        std::vector<text::WriteItem> written;
        for (std::size_t i = 0; i < count; ++i) written.emplace_back(values[first + i]);
        std::ostringstream out;
        text::write_free_form(out, written);
        const std::string records = out.str();

        // Splits the written text at each CR LF, so a record cannot end in bare LF or run to the
        // end of the text without a terminator.
        for (std::size_t start = 0; start < records.size();) {
            const std::size_t end = records.find("\r\n", start);
            if (end == std::string::npos) throw Finding("a written record does not end with CR LF");
            // The limit counts characters before the CR LF.
            if (end - start > 80) throw Finding("a written record passes column 80: " + records.substr(start, end - start));
            start = end + 2;
        }

        // Zeroed, so a read that filled fewer items would show as a mismatch unless the value
        // written was +0.
        std::array<float, GROUP> read{};
        std::vector<text::ReadItem> items;
        for (std::size_t i = 0; i < count; ++i) items.emplace_back(read[i]);
        std::istringstream in(records);
        // Default reading, as in the first pass of free_form_reader.
        if (text::read_free_form(in, items) != text::ReadOutcome::success)
            throw Finding("written values do not read back: " + records);
        // The bit patterns are compared, so -0 reading back as +0, or any rounding, counts as a
        // difference.
        for (std::size_t i = 0; i < count; ++i)
            if (std::bit_cast<std::uint32_t>(read[i]) != std::bit_cast<std::uint32_t>(values[first + i]))
                throw Finding("a written value reads back different: " + records);
    }
    return 0;
}

namespace {

// What one load of a data file gave: the outcome and the case it left.
struct Loaded {
    // Set when the reader threw model::Error.
    bool failed = false;
    // What the reader reported about the file; absent after a failure.
    input::FileContent content = input::FileContent::absent;
    // The case the reader filled, compared by the targets' same functions.
    model::AnalysisCase analysis{};
};

// The same bytes behind a byte-order mark load the same (unless they start
// with one themselves: only one is skipped); a readable file, saved as the
// program saves it, is plain text and loads back to the same case.
template <typename Load, typename Save, typename Same>
void check_reader(std::string_view file_name, const std::string& content, const Loaded& loaded, Load load,
                  Save save, Same same) {
    // When the input already starts with a mark, the test is skipped, since only one mark is
    // skipped and a second one would read differently.
    if (content.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) != 0) {
        const fs::path& folder = save_folder();
        write_file(folder / file_name, std::string(BYTE_ORDER_MARK) + content);
        // The save folder is used, leaving the original file in the scratch folder untouched.
        const Loaded marked = load(folder);
        if (marked.failed != loaded.failed || marked.content != loaded.content ||
            (loaded.content == input::FileContent::readable && !same(marked.analysis, loaded.analysis)))
            throw Finding(std::string(file_name) + " reads otherwise behind a byte-order mark");
    }
    // Only a load that succeeded and found a readable file is saved again.
    if (loaded.failed || loaded.content != input::FileContent::readable) return;
    const fs::path& folder = save_folder();
    // save reports trouble by returning a message; an empty optional means it wrote the file.
    if (const std::optional<std::string> warning = save(loaded.analysis, folder))
        throw Finding("saving " + std::string(file_name) + " failed: " + *warning);
    const std::string saved = read_file(folder / file_name);
    if (!printable_records(saved)) throw Finding(std::string(file_name) + " saved as other than printable records");
    // The saved file is loaded into a fresh case, just as the input was.
    const Loaded again = load(folder);
    if (again.failed || again.content != input::FileContent::readable || !same(again.analysis, loaded.analysis))
        throw Finding(std::string(file_name) + " saved does not read back to the same case");
}

// One reader's run on the input: loaded in a folder of its own (see
// run_file_reader), then checked by check_reader.
template <typename Load, typename Save, typename Same>
Loaded read_and_check(std::string_view file_name, const std::uint8_t* data, std::size_t size, Load load, Save save,
                      Same same) {
    Loaded loaded;
    // The loader's result is copied out of the lambda, because run_file_reader returns nothing.
    run_file_reader(file_name, data, size, [&](const fs::path& folder) { loaded = load(folder); });
    // Called after run_file_reader, while the scratch folder still holds the input file.
    check_reader(file_name, as_text(data, size), loaded, load, save, same);
    return loaded;
}

// Compares bit patterns, so -0 and +0 differ and a NaN equals a NaN with the same bits.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

int property_file_reader(const std::uint8_t* data, std::size_t size) {
    // Starts from a default case, so the reader alone decides material_count.
    const auto load = [](const fs::path& folder) {
        Loaded loaded;
        loaded.content = load_guarded(
            "PROPERTY", [&] { return input::load_property_file(loaded.analysis, folder); }, loaded.failed);
        return loaded;
    };
    const auto same = [](const model::AnalysisCase& a, const model::AnalysisCase& b) {
        if (a.material_count != b.material_count) return false;
        // Materials are numbered from 1, as are the arrays, so index 0 is never compared.
        for (int i = 1; i <= a.material_count; ++i) {
            const model::Material& x = a.materials[i];
            const model::Material& y = b.materials[i];
            if (!same_bits(x.e11, y.e11) || !same_bits(x.e22, y.e22) || !same_bits(x.nu12, y.nu12) ||
                !same_bits(x.g12, y.g12) || !same_bits(x.alpha11, y.alpha11) || !same_bits(x.alpha22, y.alpha22) ||
                !same_bits(x.beta11, y.beta11) || !same_bits(x.beta22, y.beta22) ||
                !same_bits(x.thickness, y.thickness))
                return false;
        }
        return true;
    };
    const Loaded loaded = read_and_check(input::PROPERTY_FILE, data, size, load, input::save_property_file, same);
    if (loaded.failed || loaded.content != input::FileContent::readable) return 0;
    // model::MAX_MATERIALS is the upper bound that the message calls 5.
    if (loaded.analysis.material_count < 1 || loaded.analysis.material_count > model::MAX_MATERIALS)
        throw Finding("PROPERTY read with a material count outside 1 to 5");
    for (int i = 1; i <= loaded.analysis.material_count; ++i) {
        const model::Material& m = loaded.analysis.materials[i];
        if (!all_finite({m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22, m.thickness}))
            throw Finding("PROPERTY read with a value that is not finite");
    }
    return 0;
}

int strength_file_reader(const std::uint8_t* data, std::size_t size) {
    const auto same = [](const model::AnalysisCase& a, const model::AnalysisCase& b) {
        for (int i = 1; i <= a.material_count; ++i) {
            const model::Strengths& x = a.strengths[i];
            const model::Strengths& y = b.strengths[i];
            if (!same_bits(x.sig11_plus, y.sig11_plus) || !same_bits(x.sig11_minus, y.sig11_minus) ||
                !same_bits(x.sig22_plus, y.sig22_plus) || !same_bits(x.sig22_minus, y.sig22_minus) ||
                !same_bits(x.sig12, y.sig12))
                return false;
        }
        return true;
    };
    // The case's material count is set before each load, so every count from 1 to MAX_MATERIALS is
    // tried on the same bytes. Each pass empties the scratch folder and writes the file again.
    for (int materials = 1; materials <= model::MAX_MATERIALS; ++materials) {
        const auto load = [materials](const fs::path& folder) {
            Loaded loaded;
            // Preset, since the strength reader fills the case with a material count already in
            // it.
            loaded.analysis.material_count = materials;
            loaded.content = load_guarded(
                "FSTRS.DAT", [&] { return input::load_strength_file(loaded.analysis, folder); }, loaded.failed);
            return loaded;
        };
        const Loaded loaded = read_and_check(input::STRENGTH_FILE, data, size, load, input::save_strength_file, same);
        // A refusal for one material count does not stop the tries with the counts after it.
        if (loaded.failed || loaded.content != input::FileContent::readable) continue;
        for (int i = 1; i <= materials; ++i) {
            const model::Strengths& s = loaded.analysis.strengths[i];
            if (!all_finite({s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12}))
                throw Finding("FSTRS.DAT read with a strength that is not finite");
        }
    }
    return 0;
}

int laminate_file_reader(const std::uint8_t* data, std::size_t size) {
    const auto load = [](const fs::path& folder) {
        Loaded loaded;
        // Set to the largest count, so the range check below accepts every material number from 1
        // to MAX_MATERIALS.
        loaded.analysis.material_count = model::MAX_MATERIALS;
        loaded.content = load_guarded(
            "LAMINATE", [&] { return input::load_laminate_file(loaded.analysis, folder); }, loaded.failed);
        return loaded;
    };
    // The symmetry answer may be saved as N where it was no printable
    // character; its meaning, symmetric or not, stays.
    const auto same = [](const model::AnalysisCase& a, const model::AnalysisCase& b) {
        if (a.layup.symmetric() != b.layup.symmetric() || a.layup.ply_count != b.layup.ply_count) return false;
        for (int p = 1; p <= a.layup.ply_count; ++p)
            if (a.layup.plies[p].material != b.layup.plies[p].material ||
                !same_bits(a.layup.plies[p].angle_degrees, b.layup.plies[p].angle_degrees))
                return false;
        return true;
    };
    const Loaded loaded = read_and_check(input::LAMINATE_FILE, data, size, load, input::save_laminate_file, same);
    if (loaded.failed || loaded.content != input::FileContent::readable) return 0;
    const model::Layup& layup = loaded.analysis.layup;
    if (layup.ply_count < 1 || layup.ply_count > model::MAX_PLIES)
        throw Finding("LAMINATE read with a ply count outside 1 to 60");
    for (int p = 1; p <= layup.ply_count; ++p) {
        const model::Ply& ply = layup.plies[p];
        // Ply materials are numbered from 1 to the case's material count.
        if (ply.material < 1 || ply.material > loaded.analysis.material_count)
            throw Finding("LAMINATE read with a material number out of range");
        // The stored radians must match, bit for bit, what degrees_to_radians gives for the stored
        // degrees.
        if (!std::isfinite(ply.angle_degrees) ||
            std::bit_cast<std::uint32_t>(ply.angle_radians) !=
                std::bit_cast<std::uint32_t>(model::degrees_to_radians(ply.angle_degrees)))
            throw Finding("LAMINATE read with an angle whose radians do not match its degrees");
    }
    return 0;
}

int whole_program(const std::uint8_t* data, std::size_t size) {
    const std::string input = as_text(data, size);
    const fs::path& folder = scratch_folder();

    // Keyboard, then PROPERTY, FSTRS.DAT and LAMINATE.
    static constexpr std::string_view FILES[] = {input::PROPERTY_FILE, input::STRENGTH_FILE, input::LAMINATE_FILE};
    // With no separator, the whole input is keyboard text and no data file is written.
    std::size_t end = input.find(FILE_SEPARATOR);
    const std::string keyboard = input.substr(0, end);
    std::string saved_before[std::size(FILES)];
    for (std::size_t f = 0; f < std::size(FILES) && end != std::string::npos; ++f) {
        const std::size_t start = end + 1;
        // The third file takes everything to the end. Example: "K\x1cP\x1c\x1cL\x1cX" gives
        // keyboard K, PROPERTY P, an empty FSTRS.DAT and LAMINATE "L\x1cX".
        end = f + 1 < std::size(FILES) ? input.find(FILE_SEPARATOR, start) : std::string::npos;
        const std::string content = input.substr(start, end == std::string::npos ? end : end - start);
        // An empty part leaves its file absent, rather than present with no bytes.
        if (!content.empty()) write_file(folder / FILES[f], content);
        // Kept so that a file the run merely left alone is not held to the printable check,
        // whatever the input held.
        saved_before[f] = content;
    }

    std::istringstream in(keyboard);
    std::ostringstream out;
    std::ostringstream err;
    text::Console console{in, out, err};
    int status = 0;
    try {
        // Every std::exception that escapes the run is a Finding; run_program must turn failures
        // into a status and messages.
        status = app::run_program(console, folder);
    } catch (const std::exception& escaped) {
        throw Finding(std::string("an exception left the program: ") + escaped.what());
    }

    // A data file the run saved (its bytes are not the input's) is plain
    // text, whatever the input held; a report beside the JSON record only.
    for (std::size_t f = 0; f < std::size(FILES); ++f) {
        const fs::path file = folder / FILES[f];
        if (!fs::exists(file)) continue;
        const std::string saved = read_file(file);
        // A file that was absent before has "" here, so any non-empty file the run created must be
        // printable.
        if (saved != saved_before[f] && !printable_records(saved))
            throw Finding(std::string(FILES[f]) + " saved as other than printable records");
    }
    // Answer.txt may only appear together with Answer.json.
    if (fs::exists(folder / "Answer.txt") && !fs::exists(folder / "Answer.json"))
        throw Finding("Answer.txt without Answer.json");

    // Every line on standard error is one of the program's own messages; a run
    // that fails says why.
    const std::string messages = err.str();
    // A non-zero status must come with at least one message.
    if (status != 0 && messages.empty()) throw Finding("a failed run gave no message");
    if (!messages.empty() && messages.back() != '\n') throw Finding("standard error ends inside a line");
    for (std::size_t start = 0; start < messages.size();) {
        if (messages.compare(start, 9, "velmora: ") != 0)
            throw Finding("a line on standard error is not a message of the program");
        // Each search finds an LF, because the text was checked above to end with one.
        start = messages.find('\n', start) + 1;
    }
    // The status is limited to what a process exit status can carry.
    if (status < 0 || status > 255) throw Finding("exit status outside 0 to 255");

    // Nothing but the data and result files stays behind: a temporary file of
    // a save is renamed or removed.
    static const std::set<std::string> KNOWN = {"PROPERTY",    "FSTRS.DAT",   "LAMINATE",   "Answer.txt",
                                                "Answer.json", "Envelop.txt", "Envelop.csv", "Envelop.svg"};
    const std::set<std::string> left = entries_of(folder);
    for (const std::string& name : left) {
        if (KNOWN.count(name) == 0) throw Finding("the run left " + name + " in its folder");
        // Answer.json's content is checked with report::ResultDocument::accept.
        if (name == "Answer.json" && !report::ResultDocument::accept(read_file(folder / name)))
            throw Finding("Answer.json is not valid JSON");
    }

    // The envelope table and picture come with "Envelop.txt", and the table
    // reads back as a whole, consistent one.
    const bool envelope = left.count("Envelop.txt") != 0;
    // All three envelope files are present together or absent together.
    if (envelope != (left.count("Envelop.csv") != 0) || envelope != (left.count("Envelop.svg") != 0))
        throw Finding("the envelope table and picture are not written exactly with Envelop.txt");
    if (envelope) {
        std::istringstream table(read_file(folder / "Envelop.csv"));
        try {
            (void)report::read_envelope_table(table);
        } catch (const report::TableError& error) {
            throw Finding(std::string("the envelope table written does not read back: ") + error.what());
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Case files and load-case tables.

namespace {

// Names are UTF-8 text, as every result file holds them.
void check_name(const std::string& name, std::string_view what) {
    if (unicode::first_ill_formed(name) != std::string_view::npos)
        throw Finding(std::string(what) + " was read with a name that is not UTF-8 text");
}

void check_load_cases(const std::vector<model::LoadCase>& cases) {
    for (const model::LoadCase& load_case : cases) {
        if (load_case.name.empty()) throw Finding("a load case was read without a name");
        check_name(load_case.name, "a load case");
        for (const float load : load_case.loads)
            if (!std::isfinite(load)) throw Finding("load case " + load_case.name + " holds a load that is not finite");
        if (!input::ultimate_factor_in_range(load_case.ultimate_factor))
            throw Finding("load case " + load_case.name + " holds an ultimate factor out of range");
    }
}

void check_study(const model::Study& study) {
    if (study.materials.empty() || study.laminates.empty() || study.load_cases.empty() || study.criteria.empty())
        throw Finding("a study was read without materials, laminates, load cases or criteria");
    for (const model::NamedMaterial& named : study.materials) {
        const model::Material& m = named.material;
        const model::Strengths& s = named.strengths;
        for (const float value : {m.e11, m.e22, m.g12, m.thickness, s.sig11_plus, s.sig11_minus, s.sig22_plus,
                                  s.sig22_minus, s.sig12})
            if (!(value > 0.0f) || !std::isfinite(value))
                throw Finding("material " + named.name + " holds a value that is not positive and finite");
    }
    for (const model::StudyLaminate& laminate : study.laminates) {
        if (laminate.plies.empty() || laminate.plies.size() > static_cast<std::size_t>(model::PLY_CAPACITY))
            throw Finding("laminate " + laminate.name + " has a ply count out of range");
        for (const model::StudyPly& ply : laminate.plies) {
            if (ply.material < 0 || static_cast<std::size_t>(ply.material) >= study.materials.size() ||
                !std::isfinite(ply.angle_degrees))
                throw Finding("laminate " + laminate.name + " holds a ply that names no material or no angle");
            // Every angle is turned into (-90, 90] as it is read, never -0.
            const float angle = ply.angle_degrees;
            if (!(angle > -90.0f && angle <= 90.0f) || (angle == 0.0f && std::signbit(angle)))
                throw Finding("laminate " + laminate.name + " holds a ply angle outside (-90, 90]");
        }
    }
    check_load_cases(study.load_cases);
    if (!input::ultimate_factor_in_range(study.ultimate_factor))
        throw Finding("the study's ultimate factor is out of range");
    if (study.load_case_file.find('\0') != std::string::npos)
        throw Finding("a load-case table was read from a path holding NUL");
    std::set<std::string_view> names;
    for (const model::LoadCase& load_case : study.load_cases)
        if (!names.insert(load_case.name).second) throw Finding("two load cases of one name were read");
}

}  // namespace

int case_file_reader(const std::uint8_t* data, std::size_t size) {
    const std::string input = as_text(data, size);
    const std::size_t separator = input.find(FILE_SEPARATOR);
    const fs::path& folder = scratch_folder();
    if (separator != std::string::npos) {
        // The part after the first separator becomes loads.csv beside the case, so a case file
        // that names it can read it.
        std::ofstream table(folder / "loads.csv", std::ios::binary);
        table << input.substr(separator + 1);
    }
    try {
        // The stream above is closed at the end of its block, so loads.csv is complete before
        // parsing starts. Without a separator, the whole input is the case file. Only
        // CaseFileError counts as an allowed refusal.
        check_study(input::parse_case_file(std::string_view(input).substr(0, separator), "case.toml", folder));
    } catch (const input::CaseFileError&) {
    }
    return 0;
}

int load_case_table_reader(const std::uint8_t* data, std::size_t size) {
    const std::string input = as_text(data, size);
    std::vector<model::LoadCase> cases;
    try {
        input::read_load_case_table(input, "loads.csv", model::LoadCase{}, cases);
    } catch (const input::CaseFileError& error) {
        // The first ten characters must be "loads.csv:", the name passed to the reader, so every
        // refusal names the file it came from.
        if (std::string_view(error.what()).substr(0, 10) != "loads.csv:")
            throw Finding(std::string("a refusal that does not name the file and line: ") + error.what());
        return 0;
    }
    check_load_cases(cases);
    return 0;
}

}  // namespace velmora::fuzz

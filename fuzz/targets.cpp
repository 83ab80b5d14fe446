#include "fuzz/targets.hpp"

#include "app/run_sequence.hpp"
#include "input/data_files.hpp"
#include "model/analysis_case.hpp"
#include "model/error.hpp"
#include "model/limits.hpp"
#include "report/envelope_table.hpp"
#include "report/result_document.hpp"
#include "text/console.hpp"
#include "text/free_form.hpp"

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
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::fuzz {

namespace {

namespace fs = std::filesystem;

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
    ScratchFolder() {
        std::string name = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw Finding("cannot create a scratch folder under " + name);
        path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, emptied.
    const fs::path& fresh() const {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_, error)) {
            std::error_code removed;
            fs::remove_all(entry.path(), removed);
            if (removed) throw Finding("cannot empty the scratch folder: " + removed.message());
        }
        if (error) throw Finding("cannot list the scratch folder: " + error.message());
        return path_;
    }

private:
    fs::path path_;
};

const fs::path& scratch_folder() {
    static const ScratchFolder folder;
    return folder.fresh();
}

void write_file(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) throw Finding("cannot write the fuzz input to " + file.string());
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the entries of a folder.
std::set<std::string> entries_of(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Position of the reading end of a stream, whatever its state flags.
std::streamoff position_of(std::istream& in) {
    return in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
}

// ---------------------------------------------------------------------------
// A data file reader on one file: the file as the input, a fresh case, and the
// checks every reader owes: only model::Error may leave it, the file is left
// as it was and nothing else appears in the folder.

template <typename Load>
void run_file_reader(std::string_view file_name, const std::uint8_t* data, std::size_t size, Load load) {
    const fs::path& folder = scratch_folder();
    const std::string content = as_text(data, size);
    const fs::path file = folder / file_name;
    write_file(file, content);

    load(folder);

    if (read_file(file) != content) throw Finding(std::string(file_name) + " was changed by reading it");
    const std::set<std::string> left = entries_of(folder);
    if (left.size() != 1 || *left.begin() != file_name)
        throw Finding("reading " + std::string(file_name) + " left other files in its folder");
}

// Calls one loader; model::Error is the readers' one way to give up.
template <typename Loader>
input::FileContent load_guarded(std::string_view what, Loader loader, bool& failed) {
    failed = false;
    try {
        return loader();
    } catch (const model::Error&) {
        failed = true;
        return input::FileContent::absent;
    } catch (const std::exception& other) {
        throw Finding(std::string("an exception other than model::Error left the reader of ") + std::string(what) +
                      ": " + other.what());
    }
}

bool all_finite(std::initializer_list<float> values) {
    for (const float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

int free_form_reader(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;

    // Up to eight items; bit i of the shape (taken modulo five) makes item i a real.
    const unsigned shape = data[0];
    const std::size_t item_count = 1 + (shape & 7U);
    std::array<int, 8> integers{};
    std::array<float, 8> reals{};
    std::vector<text::ReadItem> items;
    for (std::size_t i = 0; i < item_count; ++i) {
        if (((shape >> 3U) >> (i % 5)) & 1U)
            items.emplace_back(reals[i]);
        else
            items.emplace_back(integers[i]);
    }

    const std::string content = as_text(data + 1, size - 1);
    const auto length = static_cast<std::streamoff>(content.size());
    std::istringstream in(content);
    for (;;) {
        const std::streamoff before = position_of(in);
        const text::ReadOutcome outcome = text::read_free_form(in, items);
        for (const float r : reals)
            if (!std::isfinite(r)) throw Finding("a free-form read gave a real that is not finite");
        if (outcome == text::ReadOutcome::end_of_input) break;
        // A read that neither ends nor moves on would have a retrying question
        // ask forever; every other read leaves the reader at a line start.
        const std::streamoff after = position_of(in);
        if (after <= before) throw Finding("a free-form read that did not end consumed nothing");
        if (after != length && content[static_cast<std::size_t>(after - 1)] != '\n')
            throw Finding("a free-form read stopped inside a line");
    }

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
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + at, 4);
        const float value = std::bit_cast<float>(bits);
        if (std::isfinite(value)) values.push_back(value);
    }
    for (std::size_t first = 0; first < values.size(); first += GROUP) {
        const std::size_t count = std::min(GROUP, values.size() - first);
        std::vector<text::WriteItem> written;
        for (std::size_t i = 0; i < count; ++i) written.emplace_back(values[first + i]);
        std::ostringstream out;
        text::write_free_form(out, written);
        const std::string records = out.str();

        for (std::size_t start = 0; start < records.size();) {
            const std::size_t end = records.find("\r\n", start);
            if (end == std::string::npos) throw Finding("a written record does not end with CR LF");
            if (end - start > 80) throw Finding("a written record passes column 80: " + records.substr(start, end - start));
            start = end + 2;
        }

        std::array<float, GROUP> read{};
        std::vector<text::ReadItem> items;
        for (std::size_t i = 0; i < count; ++i) items.emplace_back(read[i]);
        std::istringstream in(records);
        if (text::read_free_form(in, items) != text::ReadOutcome::success)
            throw Finding("written values do not read back: " + records);
        for (std::size_t i = 0; i < count; ++i)
            if (std::bit_cast<std::uint32_t>(read[i]) != std::bit_cast<std::uint32_t>(values[first + i]))
                throw Finding("a written value reads back different: " + records);
    }
    return 0;
}

int property_file_reader(const std::uint8_t* data, std::size_t size) {
    run_file_reader(input::PROPERTY_FILE, data, size, [](const fs::path& folder) {
        model::AnalysisCase analysis{};
        bool failed = false;
        const input::FileContent content =
            load_guarded("PROPERTY", [&] { return input::load_property_file(analysis, folder); }, failed);
        if (failed || content != input::FileContent::readable) return;
        if (analysis.material_count < 1 || analysis.material_count > model::MAX_MATERIALS)
            throw Finding("PROPERTY read with a material count outside 1 to 5");
        for (int i = 1; i <= analysis.material_count; ++i) {
            const model::Material& m = analysis.materials[i];
            if (!all_finite({m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22, m.thickness}))
                throw Finding("PROPERTY read with a value that is not finite");
        }
    });
    return 0;
}

int strength_file_reader(const std::uint8_t* data, std::size_t size) {
    run_file_reader(input::STRENGTH_FILE, data, size, [](const fs::path& folder) {
        for (int materials = 1; materials <= model::MAX_MATERIALS; ++materials) {
            model::AnalysisCase analysis{};
            analysis.material_count = materials;
            bool failed = false;
            const input::FileContent content =
                load_guarded("FSTRS.DAT", [&] { return input::load_strength_file(analysis, folder); }, failed);
            if (failed || content != input::FileContent::readable) continue;
            for (int i = 1; i <= materials; ++i) {
                const model::Strengths& s = analysis.strengths[i];
                if (!all_finite({s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12}))
                    throw Finding("FSTRS.DAT read with a strength that is not finite");
            }
        }
    });
    return 0;
}

int laminate_file_reader(const std::uint8_t* data, std::size_t size) {
    run_file_reader(input::LAMINATE_FILE, data, size, [](const fs::path& folder) {
        model::AnalysisCase analysis{};
        analysis.material_count = model::MAX_MATERIALS;
        bool failed = false;
        const input::FileContent content =
            load_guarded("LAMINATE", [&] { return input::load_laminate_file(analysis, folder); }, failed);
        if (failed || content != input::FileContent::readable) return;
        const model::Layup& layup = analysis.layup;
        if (layup.ply_count < 1 || layup.ply_count > model::MAX_PLIES)
            throw Finding("LAMINATE read with a ply count outside 1 to 60");
        for (int p = 1; p <= layup.ply_count; ++p) {
            const model::Ply& ply = layup.plies[p];
            if (ply.material < 1 || ply.material > analysis.material_count)
                throw Finding("LAMINATE read with a material number out of range");
            if (!std::isfinite(ply.angle_degrees) ||
                std::bit_cast<std::uint32_t>(ply.angle_radians) !=
                    std::bit_cast<std::uint32_t>(model::degrees_to_radians(ply.angle_degrees)))
                throw Finding("LAMINATE read with an angle whose radians do not match its degrees");
        }
    });
    return 0;
}

int whole_program(const std::uint8_t* data, std::size_t size) {
    const std::string input = as_text(data, size);
    const fs::path& folder = scratch_folder();

    // Keyboard, then PROPERTY, FSTRS.DAT and LAMINATE.
    static constexpr std::string_view FILES[] = {input::PROPERTY_FILE, input::STRENGTH_FILE, input::LAMINATE_FILE};
    std::size_t end = input.find(FILE_SEPARATOR);
    const std::string keyboard = input.substr(0, end);
    for (std::size_t f = 0; f < std::size(FILES) && end != std::string::npos; ++f) {
        const std::size_t start = end + 1;
        end = f + 1 < std::size(FILES) ? input.find(FILE_SEPARATOR, start) : std::string::npos;
        const std::string content = input.substr(start, end == std::string::npos ? end : end - start);
        if (!content.empty()) write_file(folder / FILES[f], content);
    }

    std::istringstream in(keyboard);
    std::ostringstream out;
    std::ostringstream err;
    text::Console console{in, out, err};
    int status = 0;
    try {
        status = app::run_program(console, folder);
    } catch (const std::exception& escaped) {
        throw Finding(std::string("an exception left the program: ") + escaped.what());
    }

    // Every line on standard error is one of the program's own messages; a run
    // that fails says why.
    const std::string messages = err.str();
    if (status != 0 && messages.empty()) throw Finding("a failed run gave no message");
    if (!messages.empty() && messages.back() != '\n') throw Finding("standard error ends inside a line");
    for (std::size_t start = 0; start < messages.size();) {
        if (messages.compare(start, 9, "velmora: ") != 0)
            throw Finding("a line on standard error is not a message of the program");
        start = messages.find('\n', start) + 1;
    }
    if (status < 0 || status > 255) throw Finding("exit status outside 0 to 255");

    // Nothing but the data and result files stays behind: a temporary file of
    // a save is renamed or removed.
    static const std::set<std::string> KNOWN = {"PROPERTY",    "FSTRS.DAT",   "LAMINATE",   "Answer.txt",
                                                "Answer.json", "Envelop.txt", "Envelop.csv", "Envelop.svg"};
    const std::set<std::string> left = entries_of(folder);
    for (const std::string& name : left) {
        if (KNOWN.count(name) == 0) throw Finding("the run left " + name + " in its folder");
        if (name == "Answer.json" && !report::ResultDocument::accept(read_file(folder / name)))
            throw Finding("Answer.json is not valid JSON");
    }

    // The envelope table and picture come with "Envelop.txt", and the table
    // reads back as a whole, consistent one.
    const bool envelope = left.count("Envelop.txt") != 0;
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

}  // namespace velmora::fuzz

/*
 * Breaks a rich text into lines that fit a given width, as text_width measures them. atoms_of cuts
 * the text into pieces, each ending after a space, slash or comma. wrapped adds these greedily to
 * the current line and starts a new line when the next one does not fit. cut_to_width splits a
 * piece wider than a whole line between characters. Widths are always taken without trailing
 * spaces, and lines ended at a break are stored without them.
 */
#include "drawing/text_wrap.hpp"

#include "drawing/characters.hpp"
#include "drawing/text_metrics.hpp"

namespace velmora::drawing {

namespace {

// None of these bytes can occur inside a multi-byte UTF-8 character, so cutting after them keeps
// characters whole.
bool breaks_after(char c) { return c == ' ' || c == '/' || c == ','; }

// The text cut after every space, slash and comma: the pieces a line may end after.
std::vector<RichText> atoms_of(const RichText& text) {
    // Starts with one empty atom to append to. The break character stays at the end of its atom,
    // and an atom may span runs of both kinds. Text with no characters gives no atoms, and wrapped
    // then returns no lines.
    std::vector<RichText> atoms(1);
    for (const TextRun& run : text) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            if (!breaks_after(run.text[i])) continue;
            atoms.back().push_back({run.text.substr(start, i + 1 - start), run.subscript});
            atoms.emplace_back();
            start = i + 1;
        }
        if (start < run.text.size()) atoms.back().push_back({run.text.substr(start), run.subscript});
    }
    if (atoms.back().empty()) atoms.pop_back();
    return atoms;
}

// A piece too wide for a line on its own, cut between the characters it is
// drawn with.
std::vector<RichText> cut_to_width(const RichText& atom, double width, double size, bool bold) {
    std::vector<RichText> pieces(1);
    double used = 0.0;
    for (const TextRun& run : atom) {
        const double run_size = run.subscript ? size * SUBSCRIPT_SCALE : size;
        const std::string& text = run.text;
        std::size_t start = 0;
        for_each_character(text, [&](const Character& c) {
            const auto i = static_cast<std::size_t>(c.bytes.data() - text.data());
            const double w = text_width(c.bytes, run_size, bold);
            // `used > 0` keeps at least one character in each piece, so a character wider than the
            // whole width still gets a piece of its own. `used` carries across runs, so a piece
            // may span runs.
            if (used + w > width && used > 0.0) {
                if (i > start) pieces.back().push_back({text.substr(start, i - start), run.subscript});
                pieces.emplace_back();
                used = 0.0;
                start = i;
            }
            used += w;
        });
        if (start < text.size()) pieces.back().push_back({text.substr(start), run.subscript});
    }
    return pieces;
}

// The line without spaces at its end, and with neighbouring runs of the
// same kind joined again.
RichText without_trailing_space(const RichText& line) {
    RichText joined;
    for (const TextRun& run : line) {
        if (!joined.empty() && joined.back().subscript == run.subscript)
            joined.back().text += run.text;
        else
            joined.push_back(run);
    }
    // Stripping carries on through runs that end up empty, so "a" followed by a run of only spaces
    // becomes just "a".
    while (!joined.empty()) {
        std::string& last = joined.back().text;
        while (!last.empty() && last.back() == ' ') last.pop_back();
        if (!last.empty()) break;
        joined.pop_back();
    }
    return joined;
}

}  // namespace

std::vector<RichText> wrapped(const RichText& text, double width, double size, bool bold) {
    std::vector<RichText> lines;
    RichText line;
    for (const RichText& atom : atoms_of(text)) {
        RichText trial = line;
        trial.insert(trial.end(), atom.begin(), atom.end());
        // line.empty() lets an atom wider than the width start a fresh line; the cut below then
        // splits it. At width 50 and size 10, "12 " is followed by "34" because "12 34" measures
        // 28.62 px.
        if (text_width(without_trailing_space(trial), size, bold) <= width || line.empty()) {
            line = std::move(trial);
        } else {
            lines.push_back(without_trailing_space(line));
            line = atom;
        }
        // All pieces but the last become lines at once; the last stays open so that following
        // atoms can join it.
        if (text_width(without_trailing_space(line), size, bold) > width) {
            std::vector<RichText> pieces = cut_to_width(line, width, size, bold);
            line = pieces.back();
            pieces.pop_back();
            for (RichText& piece : pieces) lines.push_back(std::move(piece));
        }
    }
    if (!line.empty()) lines.push_back(without_trailing_space(line));
    return lines;
}

}  // namespace velmora::drawing

/*
 * Decides which SVG pictures a study run draws, names them, and builds their figures from the
 * finished StudyReport. study_pictures lists, for each laminate, a load–strain picture per
 * progressive load case and the envelope pictures the study asks for. Their names are reduced to
 * safe characters and kept unique within one folder. study_figure dispatches on the picture's
 * kind. The load–strain builder projects each event's strain vectors onto the axes that load_axes
 * derives from the load. write_study_picture renders the chosen figure as SVG.
 */
#include "study_report/study_pictures.hpp"

#include "criteria/criteria_table.hpp"
#include "drawing/svg_figure.hpp"
#include "report/envelope_pictures.hpp"
#include "report/study_words.hpp"
#include "text/shortest_real.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace velmora::report {

namespace {

// A name as a file name shows it: letters, digits, '-', '_' and '.' kept,
// anything else '_'.
std::string file_part(std::string_view name) {
    // For example, "Case A/1" becomes "Case_A_1". Every byte of a multi-byte character becomes its
    // own '_'.
    std::string part;
    for (const char c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        part += kept ? c : '_';
    }
    return part;
}

// `wanted` + ".svg", or with "-2", "-3", ... before the extension when an
// earlier picture has the name. A name longer than MAXIMUM_PICTURE_NAME is cut
// to fit and numbered from "-1" on, so that names cut alike stay apart.
std::string unique_name(const std::string& wanted, std::set<std::string>& taken) {
    // `taken` is shared by every picture of one run, and each name returned is inserted into it.
    // For example, if "x.svg" is already taken, the result is "x-2.svg", then "x-3.svg".
    constexpr std::string_view EXTENSION = ".svg";
    std::string name = wanted + std::string(EXTENSION);
    if (name.size() <= MAXIMUM_PICTURE_NAME && taken.insert(name).second) return name;
    for (int n = name.size() <= MAXIMUM_PICTURE_NAME ? 2 : 1;; ++n) {
        const std::string number = std::to_string(n);
        // The room leaves space for '-', the number and ".svg". A long `wanted` is cut so the
        // whole name ends exactly at MAXIMUM_PICTURE_NAME, and a number with more digits cuts it
        // shorter.
        const std::size_t room = MAXIMUM_PICTURE_NAME - EXTENSION.size() - 1 - number.size();
        name.assign(wanted, 0, room);
        name += '-';
        name += number;
        name += EXTENSION;
        if (taken.insert(name).second) return name;
    }
}

double length(double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); }

// The laminate as a title shows it: its layup as written, or its plies.
drawing::RichText layup_text(const model::StudyLaminate& laminate, const model::AnalysisCase& analysis) {
    if (!laminate.notation.empty()) return {{laminate.notation, false}};
    return laminate_description(analysis.layup);
}

// A ply angle as the table writes it: "−45°".
std::string angle_text(float degrees) {
    // A leading '-' is replaced by the minus sign U+2212, so -45 gives "−45°".
    const std::string text = text::shortest_real(degrees);
    return (text.starts_with('-') ? "\u2212" + text.substr(1) : text) + "\u00B0";
}

// The plies of events with their angles, each once, those of one angle
// together in the order they first fail: "4, 13 (90°); 2 (0°)".
std::string plies_text(const model::Layup& layup, const std::vector<const model::PlyFailure*>& failures) {
    // Groups keep the order in which their angle first appears, and a ply failing again is listed
    // once. For example, failures of ply 4 at 90°, ply 2 at 0° and ply 13 at 90° give "4, 13
    // (90°); 2 (0°)".
    std::vector<std::pair<float, std::string>> groups;
    std::set<int> listed;
    for (const model::PlyFailure* failure : failures) {
        if (!listed.insert(failure->ply).second) continue;
        const float angle = layup.plies[failure->ply].angle_degrees;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == angle; });
        if (group == groups.end()) group = groups.insert(groups.end(), {angle, ""});
        if (!group->second.empty()) group->second += ", ";
        group->second += std::to_string(failure->ply);
    }
    std::string text;
    for (const auto& [angle, plies] : groups) text.append(text.empty() ? "" : "; ").append(plies + " (" + angle_text(angle) + ")");
    return text;
}

// The modes of events: one word when every ply fails alike, otherwise each
// mode with its plies.
std::string modes_text(const std::vector<const model::PlyFailure*>& failures) {
    // Each ply-and-mode pair is listed once, so a ply failing in both modes appears in both lists.
    // With no failures at all, the matrix word is returned.
    std::string matrix;
    std::string fiber;
    std::set<std::pair<int, model::DamageMode>> listed;
    for (const model::PlyFailure* failure : failures) {
        if (!listed.insert({failure->ply, failure->mode}).second) continue;
        std::string& plies = failure->mode == model::DamageMode::fiber ? fiber : matrix;
        plies.append(plies.empty() ? "" : ", ").append(std::to_string(failure->ply));
    }
    const std::string matrix_word(study::damage_word(model::DamageMode::matrix));
    const std::string fiber_word(study::damage_word(model::DamageMode::fiber));
    if (fiber.empty()) return matrix_word;
    if (matrix.empty()) return fiber_word;
    return matrix_word + " (" + matrix + "), " + fiber_word + " (" + fiber + ")";
}

// The levels of a load case: limit load and its ultimate load.
std::vector<drawing::Level> load_levels(float ultimate) {
    // An ultimate factor of exactly 1 draws a single level instead of two at the same height.
    if (ultimate == 1.0f) return {{1.0, "limit = ultimate (1)"}};
    return {{1.0, "limit (1)"}, {static_cast<double>(ultimate), "ultimate (" + text::shortest_real(ultimate) + ")"}};
}

// `pictured` is the case's position among the laminate's pictured cases, found by binary search,
// so pictured_cases must be sorted. Progressive summaries are stored pictured-case by criterion:
// the summary for criterion c is at pictured * criteria + c.
drawing::Figure load_strain_figure(const StudyReport& report, std::size_t laminate_index, std::size_t case_index) {
    const model::Study& study = report.study;
    const model::StudyLaminate& laminate = study.laminates[laminate_index];
    const model::LaminateStudyResult& result = report.laminates[laminate_index];
    const model::LoadCase& load_case = study.load_cases[case_index];
    const std::vector<LoadAxis> axes = load_axes(load_case.loads, result.analysis.layup.total_thickness);
    const std::size_t pictured = static_cast<std::size_t>(
        std::lower_bound(result.pictured_cases.begin(), result.pictured_cases.end(), case_index) -
        result.pictured_cases.begin());

    drawing::Figure figure;
    figure.title.push_back({{"Load\u2013strain curves of \u201C" + laminate.name + "\u201D under \u201C" +
                                 load_case.name + "\u201D",
                             false}});
    figure.title.push_back(layup_text(laminate, result.analysis));
    figure.title.push_back({{"numbered dots: failure events; the strains include those of the temperature and "
                             "moisture change",
                             false}});
    figure.y_name = "load factor";
    figure.levels = load_levels(load_case.ultimate_factor);
    // A load with no usable axis gives a figure with a title and levels but no curves.
    if (axes.empty()) return figure;
    figure.x_name = axes.front().name;
    // The first axis is the figure's own x axis, and each further axis gets a panel.
    for (std::size_t a = 1; a < axes.size(); ++a) figure.panels.push_back({axes[a].name, std::nullopt});

    const std::size_t criteria = study.criteria.size();
    std::vector<std::optional<drawing::DataRange>> fits(axes.size());
    // Non-finite values never widen a range. Only the starting strain and the numbered dots are
    // fitted, not every point of the curve.
    const auto fit = [&fits](std::size_t a, double x) {
        if (!std::isfinite(x)) return;
        std::optional<drawing::DataRange>& range = fits[a];
        range = range ? drawing::DataRange{std::min(range->low, x), std::max(range->high, x)} : drawing::DataRange{x, x};
    };
    figure.table.header = {"#", "factor", "events", "plies (angle)", "modes"};
    if (criteria > 1) figure.table.header.insert(figure.table.header.begin() + 1, "criterion");
    int number = 0;
    for (std::size_t c = 0; c < criteria; ++c) {
        const criteria::CriterionRow& row = criteria::row_of(study.criteria[c]);
        const model::ProgressiveSummary& summary = result.cases.progressive[pictured * criteria + c];
        // A sequence counts as failing only with events and a finite last-ply factor. Otherwise
        // the curve is a legend entry marked "no ply fails" with no points.
        const bool fails = summary.event_count > 0 && std::isfinite(summary.last_ply_factor);
        const std::size_t end = fails ? summary.first_event + summary.event_count : summary.first_event;
        // The events the rising load reaches: each that fails plies at a
        // higher factor than the one before, with those that follow it at
        // the same factor in the degraded laminate (a cascade, whose strains
        // are those of the collapse rather than of the load).
        std::vector<std::size_t> reached;
        // For example, events at factors 1.2, 1.2 and 1.5 give two reached events: the first and
        // the third.
        for (std::size_t e = summary.first_event; e < end; ++e)
            if (e == summary.first_event || result.cases.events[e].factor != result.cases.events[e - 1].factor)
                reached.push_back(e);
        for (std::size_t a = 0; a < axes.size(); ++a) {
            drawing::Curve curve;
            curve.label = std::string(row.title) + (fails ? "" : ": no ply fails");
            curve.stroke = {std::string(row.colour), std::string(row.dashes)};
            curve.panel = a;
            // Each criterion appears once in the legend, through its curve on the first panel.
            curve.in_legend = a == 0;
            if (!fails) {
                figure.curves.push_back(std::move(curve));
                continue;
            }
            const LoadAxis& axis = axes[a];
            std::vector<drawing::DataPoint> points{{axis.strain(summary.initial), 0.0}};
            fit(a, points.front().x);
            // After the final event the laminate carries nothing: the curve
            // ends there, without the strains of the wholly degraded laminate.
            for (std::size_t e = summary.first_event; e < end; ++e) {
                const model::ProgressiveEvent& event = result.cases.events[e];
                const double factor = static_cast<double>(event.factor);
                const drawing::DataPoint before{axis.strain(event.before), factor};
                if (std::isfinite(before.x)) points.push_back(before);
                if (std::find(reached.begin(), reached.end(), e) != reached.end()) {
                    fit(a, before.x);
                    curve.dots.push_back(before);
                    // `number` counts the dots of earlier criteria, so dots are numbered on
                    // through all criteria and match the table's "#" column. It only advances in
                    // the table loop below, so every panel of one criterion shows the same
                    // numbers.
                    curve.dot_labels.push_back(std::to_string(number + 1 + static_cast<int>(curve.dots.size()) - 1));
                }
                const double after = axis.strain(event.after);
                // The final event's after-strain is left out, as is any non-finite strain.
                if (e + 1 < end && std::isfinite(after)) points.push_back({after, factor});
            }
            curve.pieces.push_back(std::move(points));
            figure.curves.push_back(std::move(curve));
        }
        // A row per numbered dot: its events, as the events file numbers
        // them in the sequence, and the plies of all of them.
        for (std::size_t r = 0; r < reached.size(); ++r) {
            // The events from one reached event up to the next form its cascade. The last group
            // runs to the end of the sequence.
            const std::size_t last = r + 1 < reached.size() ? reached[r + 1] : end;
            std::vector<const model::PlyFailure*> failures;
            for (std::size_t e = reached[r]; e < last; ++e) {
                const model::ProgressiveEvent& event = result.cases.events[e];
                for (int f = 0; f < event.failure_count; ++f)
                    failures.push_back(&result.cases.failures[static_cast<std::size_t>(event.first_failure + f)]);
            }
            // For example, a dot reached at the 3rd event of its sequence, with one cascaded event
            // after it, shows "3–4".
            const std::size_t first_number = reached[r] - summary.first_event + 1;
            std::string events = std::to_string(first_number);
            if (last - reached[r] > 1) events += "\u2013" + std::to_string(last - summary.first_event);
            std::vector<std::string> cells{std::to_string(++number), text::shortest_real(result.cases.events[reached[r]].factor),
                                           events, plies_text(result.analysis.layup, failures), modes_text(failures)};
            if (criteria > 1) cells.insert(cells.begin() + 1, std::string(row.title));
            figure.table.rows.push_back(std::move(cells));
        }
    }
    figure.x_fit = fits.front();
    for (std::size_t a = 1; a < axes.size(); ++a) figure.panels[a - 1].x_fit = fits[a];
    return figure;
}

// Draws the last-ply envelope request's first-ply and last-ply curves for the laminate. The
// last-ply curve is solid and emphasised, the first-ply one dashed.
drawing::Figure last_ply_envelope_figure(const StudyReport& report, std::size_t laminate_index) {
    const model::Study& study = report.study;
    const model::LastPlyEnvelopeRequest& request = *study.last_ply_envelope;
    const model::StudyLaminate& laminate = study.laminates[laminate_index];
    const model::LaminateStudyResult& result = report.laminates[laminate_index];
    const criteria::CriterionRow& row = criteria::row_of(request.criterion);

    drawing::Figure figure;
    figure.title.push_back(
        {{"First-ply and last-ply failure envelopes of \u201C" + laminate.name + "\u201D by " + std::string(row.title),
          false}});
    figure.title.push_back(layup_text(laminate, result.analysis));
    figure.x_name = std::string(model::RESULTANT_NAMES[request.resultants.first]);
    figure.y_name = std::string(model::RESULTANT_NAMES[request.resultants.second]);

    const auto curve_of = [&](bool last, std::string label, drawing::Stroke stroke) {
        drawing::Curve curve;
        curve.label = std::move(label);
        curve.stroke = std::move(stroke);
        curve.emphasised = last;
        bool gaps = false;
        std::vector<drawing::DataPoint> piece;
        for (const model::LastPlyEnvelopePoint& point : result.envelope) {
            const float* at = last ? point.last_ply : point.first_ply;
            // A point with either coordinate non-finite breaks the curve into separate pieces.
            // Only a curve with no break, and at least one piece, is drawn closed.
            if (!std::isfinite(at[0]) || !std::isfinite(at[1])) {
                gaps = true;
                if (!piece.empty()) curve.pieces.push_back(std::move(piece));
                piece.clear();
                continue;
            }
            piece.push_back({static_cast<double>(at[0]), static_cast<double>(at[1])});
        }
        if (!piece.empty()) curve.pieces.push_back(std::move(piece));
        curve.closed = !gaps && !curve.pieces.empty();
        if (gaps) curve.label += "; gaps where no ply fails at any load";
        return curve;
    };
    figure.curves.push_back(curve_of(false, "first-ply failure", {std::string(row.colour), "2 4"}));
    figure.curves.push_back(curve_of(true, "last-ply failure", {std::string(row.colour), ""}));
    return figure;
}

// The laminate's first-ply envelopes by every criterion of the study, drawn
// as the dialogue draws a run's, no criterion chosen.
drawing::Figure first_ply_envelopes_figure(const StudyReport& report, std::size_t laminate_index) {
    const model::Study& study = report.study;
    const model::StudyLaminate& laminate = study.laminates[laminate_index];
    const model::LaminateStudyResult& result = report.laminates[laminate_index];
    drawing::Figure figure;
    figure.title.push_back({{"First-ply failure envelopes of \u201C" + laminate.name + "\u201D", false}});
    figure.title.push_back(layup_text(laminate, result.analysis));
    figure.title.push_back(environment_line(study.environment));
    add_criteria_curves(figure, envelope_table(study.first_ply_envelope->resultants, result.first_ply_envelopes), false);
    return figure;
}

}  // namespace

// For example, "wing" gives "wing.pictures".
std::string study_picture_folder(std::string_view case_file_stem) {
    return std::string(case_file_stem) + ".pictures";
}

// For each laminate, the order is: one load–strain picture per progressive load case in case
// order, then the first-ply picture, then the last-ply picture. One `taken` set covers all
// laminates, so no two pictures share a file name.
std::vector<StudyPicture> study_pictures(const model::Study& study) {
    std::vector<StudyPicture> pictures;
    std::set<std::string> taken;
    for (std::size_t l = 0; l < study.laminates.size(); ++l) {
        const std::string laminate = file_part(study.laminates[l].name);
        for (std::size_t c = 0; c < study.load_cases.size(); ++c) {
            if (!study.load_cases[c].progressive) continue;
            pictures.push_back({unique_name("load-strain." + laminate + "." + file_part(study.load_cases[c].name), taken),
                                l, c, StudyPicture::Kind::load_strain});
        }
        if (study.first_ply_envelope)
            pictures.push_back({unique_name("first-ply-envelopes." + laminate, taken), l, std::nullopt,
                                StudyPicture::Kind::first_ply_envelopes});
        if (study.last_ply_envelope)
            pictures.push_back({unique_name("last-ply-envelope." + laminate, taken), l, std::nullopt,
                                StudyPicture::Kind::last_ply_envelope});
    }
    return pictures;
}

// Matches the prefixes study_pictures gives and the ".svg" ending, which is how the clean-up
// recognises a picture from an earlier run.
bool is_study_picture_name(std::string_view name) {
    return (name.starts_with("load-strain.") || name.starts_with("first-ply-envelopes.") ||
            name.starts_with("last-ply-envelope.")) &&
           name.ends_with(".svg");
}

// Looks at two groups of loads: indices 1 to 3, and 4 to 6. A group whose length is zero or not
// finite gets no axis. The weights are the group's unit direction, turned so that its
// largest-magnitude load comes out positive. For example, loads (0, -200, 0) give a length of 200,
// a sign of -1 and weights (0, 1, 0). Being a single resultant, that axis is named after
// MIDPLANE_KEYS[1]. The second group is scaled by thickness / 2 and its name gets "× H/2".
std::vector<LoadAxis> load_axes(const model::LoadVector& load, float thickness) {
    std::vector<LoadAxis> axes;
    for (const int first : {1, 4}) {
        const double magnitude = length(load[first], load[first + 1], load[first + 2]);
        if (!(magnitude > 0.0) || !std::isfinite(magnitude)) continue;
        LoadAxis axis;
        axis.first = first;
        axis.scale = first == 1 ? 1.0 : static_cast<double>(thickness) / 2.0;
        int largest = first;
        int resultants = 0;
        for (int i = first; i < first + 3; ++i) {
            // The comparison is strict, so among equal magnitudes the first one stays largest.
            if (std::fabs(load[i]) > std::fabs(load[largest])) largest = i;
            if (load[i] != 0.0f) ++resultants;
        }
        const double sign = load[largest] < 0.0f ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i) axis.weights[i] = sign * static_cast<double>(load[first + i]) / magnitude;
        if (resultants == 1)
            axis.name = std::string(study::MIDPLANE_KEYS[largest - 1]);
        else
            axis.name = first == 1 ? "strain along the load" : "curvature along the moments";
        if (first == 4) axis.name += " \u00D7 H/2";
        axes.push_back(std::move(axis));
    }
    return axes;
}

// Projects strains first to first + 2 onto the axis's weights, then applies the axis scale.
double LoadAxis::strain(const model::StrainVector& strains) const {
    double along = 0.0;
    for (int i = 0; i < 3; ++i) along += static_cast<double>(strains[first + i]) * weights[i];
    return along * scale;
}

drawing::Figure study_figure(const StudyReport& report, const StudyPicture& picture) {
    // A last_ply_envelope picture, and any value outside the handled cases, falls through to the
    // last-ply figure. A load–strain picture must carry its load case, or value() throws
    // std::bad_optional_access.
    switch (picture.kind) {
    case StudyPicture::Kind::load_strain: return load_strain_figure(report, picture.laminate, picture.load_case.value());
    case StudyPicture::Kind::first_ply_envelopes: return first_ply_envelopes_figure(report, picture.laminate);
    case StudyPicture::Kind::last_ply_envelope: break;
    }
    return last_ply_envelope_figure(report, picture.laminate);
}

void write_study_picture(std::ostream& out, const StudyReport& report, const StudyPicture& picture) {
    drawing::write_svg(out, study_figure(report, picture));
}

}  // namespace velmora::report

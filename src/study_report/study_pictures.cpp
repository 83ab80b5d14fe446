#include "study_report/study_pictures.hpp"

#include "criteria/criteria_table.hpp"
#include "drawing/svg_figure.hpp"
#include "report/envelope_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace velmora::report {

namespace {

// A name as a file name shows it: letters, digits, '-', '_' and '.' kept,
// anything else '_'.
std::string file_part(std::string_view name) {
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
    constexpr std::string_view EXTENSION = ".svg";
    std::string name = wanted + std::string(EXTENSION);
    if (name.size() <= MAXIMUM_PICTURE_NAME && taken.insert(name).second) return name;
    for (int n = name.size() <= MAXIMUM_PICTURE_NAME ? 2 : 1;; ++n) {
        const std::string number = std::to_string(n);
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

drawing::Figure load_strain_figure(const StudyReport& report, std::size_t laminate_index, std::size_t case_index) {
    const model::Study& study = report.study;
    const model::StudyLaminate& laminate = study.laminates[laminate_index];
    const model::LaminateStudyResult& result = report.laminates[laminate_index];
    const model::LoadCase& load_case = study.load_cases[case_index];
    const LoadMeasure measure = load_measure(load_case.loads, result.analysis.layup.total_thickness);
    const std::size_t pictured = static_cast<std::size_t>(
        std::lower_bound(result.pictured_cases.begin(), result.pictured_cases.end(), case_index) -
        result.pictured_cases.begin());

    drawing::Figure figure;
    figure.title.push_back({{"Load\u2013strain curves of \u201C" + laminate.name + "\u201D under \u201C" +
                                 load_case.name + "\u201D",
                             false}});
    figure.title.push_back(layup_text(laminate, result.analysis));
    figure.title.push_back({{"dots: failure events; the strains include those of the temperature and moisture "
                             "change",
                             false}});
    figure.x_name = measure.in_plane ? "\u03B5 along N" : "H\u03BA/2 along M";
    figure.y_name = measure.in_plane ? "N/H" : "6M/H\u00B2";

    const std::size_t criteria = study.criteria.size();
    for (std::size_t c = 0; c < criteria; ++c) {
        if (measure.magnitude == 0.0) break;
        const criteria::CriterionRow& row = criteria::row_of(study.criteria[c]);
        const std::size_t at = pictured * criteria + c;
        const model::ProgressiveSummary& summary = result.cases.progressive[at];
        drawing::Curve curve;
        curve.label = std::string(row.title);
        curve.stroke = {std::string(row.colour), std::string(row.dashes)};
        if (summary.event_count == 0 || !std::isfinite(measure.stress(summary.last_ply_factor))) {
            curve.label += ": no ply fails";
            figure.curves.push_back(std::move(curve));
            continue;
        }
        std::vector<drawing::DataPoint> points{{measure.strain(summary.initial, load_case.loads), 0.0}};
        // After the final event the laminate carries nothing: the curve ends
        // there, without the strains of the wholly degraded laminate.
        const std::size_t end = summary.first_event + summary.event_count;
        for (std::size_t e = summary.first_event; e < end; ++e) {
            const model::ProgressiveEvent& event = result.cases.events[e];
            const double stress = measure.stress(event.factor);
            const drawing::DataPoint before{measure.strain(event.before, load_case.loads), stress};
            points.push_back(before);
            curve.dots.push_back(before);
            if (e + 1 < end) points.push_back({measure.strain(event.after, load_case.loads), stress});
        }
        curve.pieces.push_back(std::move(points));
        figure.curves.push_back(std::move(curve));
    }
    return figure;
}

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

std::string study_picture_folder(std::string_view case_file_stem) {
    return std::string(case_file_stem) + ".pictures";
}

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

bool is_study_picture_name(std::string_view name) {
    return (name.starts_with("load-strain.") || name.starts_with("first-ply-envelopes.") ||
            name.starts_with("last-ply-envelope.")) &&
           name.ends_with(".svg");
}

LoadMeasure load_measure(const model::LoadVector& load, float thickness) {
    LoadMeasure measure;
    measure.thickness = static_cast<double>(thickness);
    const double forces = length(load[1], load[2], load[3]);
    measure.in_plane = forces > 0.0;
    measure.magnitude = measure.in_plane ? forces : length(load[4], load[5], load[6]);
    return measure;
}

double LoadMeasure::stress(float factor) const {
    const double load = static_cast<double>(factor) * magnitude;
    return in_plane ? load / thickness : 6.0 * load / (thickness * thickness);
}

double LoadMeasure::strain(const model::StrainVector& strains, const model::LoadVector& load) const {
    const int first = in_plane ? 1 : 4;
    double along = 0.0;
    for (int i = first; i < first + 3; ++i) along += static_cast<double>(strains[i]) * static_cast<double>(load[i]);
    along /= magnitude;
    return in_plane ? along : along * thickness / 2.0;
}

drawing::Figure study_figure(const StudyReport& report, const StudyPicture& picture) {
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

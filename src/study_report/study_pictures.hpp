#pragma once

#include "drawing/figure.hpp"
#include "files/file_replacement.hpp"
#include "study_report/study_report.hpp"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::report {

// The folder the pictures of a case file "NAME.toml" go to: "NAME.pictures".
std::string study_picture_folder(std::string_view case_file_stem);

// One picture of a study: its file name in the picture folder and what it
// shows of a laminate: its load-strain curves under one load case
// (`load_case`), its first-ply envelopes by every criterion, or its
// first-ply and last-ply envelopes by one.
struct StudyPicture {
    enum class Kind { load_strain, first_ply_envelopes, last_ply_envelope };
    std::string file_name;
    std::size_t laminate = 0;
    std::optional<std::size_t> load_case;  // load_strain
    Kind kind = Kind::load_strain;
};

// The longest name a picture gets, in bytes: its new file's name, 11 bytes
// longer while it is written, still fits a file system's 255.
inline constexpr std::size_t MAXIMUM_PICTURE_NAME = files::LONGEST_REPLACEABLE_NAME;

// The pictures a study draws, laminate by laminate: for each load case
// followed to the last ply "load-strain.LAMINATE.CASE.svg", then, when the
// case file asks for those envelopes, "first-ply-envelopes.LAMINATE.svg" and
// "last-ply-envelope.LAMINATE.svg". Names keep letters, digits, '-', '_' and
// '.', any other character becoming '_'; a name that comes out the same as an
// earlier one gets "-2", "-3", ...; a name longer than MAXIMUM_PICTURE_NAME is
// cut to fit, with "-1", "-2", ... (in the order of the pictures) before the
// extension. The names follow from the study alone, so every run of a case
// file gives the same ones.
std::vector<StudyPicture> study_pictures(const model::Study& study);

// Whether a file name is of the patterns of study pictures,
// "load-strain.*.svg", "first-ply-envelopes.*.svg" and
// "last-ply-envelope.*.svg": the names a run may remove from a picture folder
// when it no longer draws them.
bool is_study_picture_name(std::string_view name);

// One horizontal axis of a load-strain picture: the midplane quantity
// work-conjugate to one part of a load case, its in-plane forces N (the
// strains) or its moments M (the curvatures times H/2, the strains they give
// at the faces). A part with one resultant measures that resultant's own
// quantity with its sign (eps_xx under Nxx alone, so that compression runs
// to negative strain); a part with several the quantity along it,
// (N . e) / |N|, turned to the sign of its largest resultant (the first of
// equal ones), which its own quantity also has.
struct LoadAxis {
    int first = 1;            // 1 for the in-plane part, 4 for the moments
    double weights[3] = {};   // the signed unit direction of the part
    double scale = 1.0;       // 1, or H/2 for the curvatures
    std::string name;         // eps_xx, ..., "strain along the load", "kappa_xx × H/2", ...

    double strain(const model::StrainVector& strains) const;
};

// The axes of a load case's picture: the in-plane part's, then the moments',
// each when the load has that part.
std::vector<LoadAxis> load_axes(const model::LoadVector& load, float thickness);

// The figure of a picture: the load-strain curves of every criterion of the
// study overlaid, the load factor against the quantity of each axis of
// load_axes (a panel each), from the strains of the temperature and moisture
// change alone to the last event, each event a numbered dot at its factor
// before the plies are degraded and a step to the strains after it (none
// after the last), the horizontal range fitted to the strains before the
// events, dashed levels at limit (1) and ultimate load, and a table of the
// events (factor, plies with their angles, modes); the
// first-ply envelopes of every criterion overlaid, as the dialogue draws a
// run's; or the first-ply and last-ply envelopes of the envelope's criterion,
// a direction without a failure load leaving a gap.
drawing::Figure study_figure(const StudyReport& report, const StudyPicture& picture);

// The picture as an SVG document.
void write_study_picture(std::ostream& out, const StudyReport& report, const StudyPicture& picture);

}  // namespace velmora::report

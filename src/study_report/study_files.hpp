#pragma once

#include "model/study.hpp"
#include "study_report/study_pictures.hpp"
#include "study_report/study_report.hpp"
#include "study_report/study_stream.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace velmora::report {

// Every file a run of a case file "NAME.toml" puts in its output folder, and
// every file of an earlier run of the name that it removes, so that after the
// run the files of the name describe this run alone.
struct StudyFiles {
    struct Table {
        std::filesystem::path path;
        // None for the files written as the results are computed
        // (NAME.results.csv, NAME.events.csv).
        void (*write)(std::ostream& out, const StudyReport& report);
    };
    // NAME.results.csv, NAME.results.json unless the study leaves it out,
    // then NAME.events.csv, NAME.first-ply-envelopes.csv and
    // NAME.last-ply-envelope.csv where the study asks for them.
    std::vector<Table> tables;
    std::filesystem::path picture_folder;  // NAME.pictures
    std::vector<StudyPicture> pictures;    // in picture_folder
    // An earlier run's NAME.results.json, NAME.events.csv,
    // NAME.first-ply-envelopes.csv or NAME.last-ply-envelope.csv that this run
    // does not write, and the pictures in picture_folder of the patterns of
    // study pictures (is_study_picture_name) that it does not draw: regular
    // files and links (a link is removed, never what it leads to); a folder or
    // anything else at such a name stays.
    std::vector<std::filesystem::path> stale;
    // The picture folder goes too when the clean-up leaves it empty: this run
    // draws nothing, and the folder held earlier pictures and nothing else.
    bool remove_picture_folder = false;
};

// The files of a run of `study` into `folder`, found by looking at the folder
// as it is. Throws ResultFileError when the picture folder is a symbolic link
// (never followed, whatever the run draws), when anything else but a folder
// is at its name while the run draws pictures, or when the picture folder
// cannot be read: the run would leave pictures it cannot remove.
StudyFiles plan_study_files(const std::filesystem::path& folder, std::string_view case_file_stem,
                            const model::Study& study);

// A file the run would write or remove that is one of its inputs (the case
// file or its load-case table): the same file, through a link or a hard link
// too, or the very link that names the input.
struct InputClash {
    std::filesystem::path output;
    std::filesystem::path input;
    bool removed = false;  // by the clean-up; otherwise replaced by a result
};
std::optional<InputClash> first_input_clash(const StudyFiles& files,
                                            const std::vector<std::filesystem::path>& inputs);

// Writes every table and picture of `files` as one result set
// (files::ResultSet): all to new files first, then all renamed into place,
// then the stale files removed. `compute` analyses the study, filling
// `report.laminates` and giving its result rows to the stream as it goes
// (StudyStream); the files that take the whole study (the JSON document, the
// envelopes, the pictures) are written after it. Throws ResultFileError
// naming the file and the reason when one cannot be written, put in place or
// removed; a failure before the renames, an exception from `compute` too,
// leaves the folder as it was.
void write_study_files(const StudyFiles& files, StudyReport report,
                       const std::function<void(StudyStream& stream)>& compute);

}  // namespace velmora::report

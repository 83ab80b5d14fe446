#pragma once

#include "criteria/criteria_table.hpp"
#include "model/analysis_case.hpp"
#include "report/csv_rows.hpp"
#include "model/criterion_envelope.hpp"
#include "model/error.hpp"

#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::report {

inline constexpr const char* ENVELOPE_TABLE_FILE_NAME = "Envelop.csv";

// The envelope table: the envelopes of every criterion of a run, point by
// point, as "Envelop.csv" holds them and the pictures draw them.
//
// "Envelop.csv": plain comma-separated values, one header line naming every
// column, then one row per envelope point. After the point number come the
// groups of columns, one per criterion the run computed, the chosen
// criterion's first and the others in their numbering order. A group is named
// by its criterion's column key and holds, in this order:
//   <key>_angle     the direction of the loads, degrees from the first
//                   resultant's positive half-axis, 0 to 360 (each criterion
//                   aims its directions at its own intercepts); empty for a
//                   point at the origin, which has no direction
//   <key>_<first>   the first resultant at first-ply failure (e.g. tsai_wu_Nxx)
//   <key>_<second>  the second resultant at first-ply failure
//   <key>_ply       the ply that fails
//   <key>_mode      the failure mode's key in capitals (FIBER), for a
//                   criterion that names modes
//   <key>_status    fails, residual or unanalysable (see PointStatus)
// Reals are the shortest text that reads back to the same single-precision
// value, a zero without a sign. A point without failure loads has empty cells
// where they would be.

// What a point holds for one criterion.
enum class PointStatus {
    fails,         // a ply fails under load: both resultants and the ply are given
    residual,      // the residual stresses alone fail a ply before any load: no failure loads
    unanalysable,  // the criterion's envelope cannot be analysed: every cell empty
};
std::string_view status_word(PointStatus status);

// One criterion's values at one point.
struct TablePoint {
    PointStatus status = PointStatus::unanalysable;
    bool has_angle = false;  // a point that has a direction
    float angle = 0.0f;
    float first = 0.0f;   // fails only
    float second = 0.0f;  // fails only
    int ply = 0;          // fails only
    model::FailureMode mode = model::FailureMode::none;  // fails only, of a criterion that names modes
};

// One criterion's points, in point order.
struct TableCriterion {
    model::FailureCriterion criterion;
    std::vector<TablePoint> points;

    // Whether at least one point has failure loads.
    bool has_failure_loads() const;
};

// The two resultants and the criteria of a run, the run's chosen criterion
// first.
struct EnvelopeTable {
    model::ResultantPair resultants;
    std::vector<TableCriterion> criteria;

    model::FailureCriterion chosen() const { return criteria.at(0).criterion; }
    // The criterion's columns; nullptr when the table holds none.
    const TableCriterion* of(model::FailureCriterion criterion) const;
};

// The table of a run's envelopes, in the order given (the chosen criterion
// first).
EnvelopeTable envelope_table(const model::ResultantPair& resultants,
                             std::span<const model::CriterionEnvelope> envelopes);

// The names of all columns of `table`, in order.
std::vector<std::string> envelope_table_columns(const EnvelopeTable& table);
// The same of a table of `criteria`, in their order, in the plane of `resultants`.
std::vector<std::string> envelope_table_columns(const model::ResultantPair& resultants,
                                                std::span<const model::FailureCriterion> criteria);

// Writes the whole table: the header line and 2001 rows, each ending with
// CR LF like every record the program writes.
void write_envelope_table(std::ostream& out, const EnvelopeTable& table);

// How a table writes its modes: in capitals ("FIBER", as "Envelop.csv" has
// them), or as their keys ("fiber", as a case file's results have them).
enum class ModeWords { capitals, keys };

// The table's 2001 rows among other rows, each after a first cell
// `first_cell` when one is given (the laminate of a case file's envelopes).
void write_envelope_rows(CsvRows& csv, const EnvelopeTable& table, std::optional<std::string_view> first_cell,
                         ModeWords words);

// A text that is not an envelope table, or not a whole and consistent one;
// the message names the line and what is wrong with it.
class TableError : public model::Error {
public:
    explicit TableError(const std::string& message) : model::Error(model::ErrorKind::unusable_input, message) {}
};

// Reads an envelope table strictly: the header exactly as written for some
// pair of resultants and one or more criteria of the table of criteria, each
// once, in any order; exactly 2001 rows numbered 1 to 2001, every cell empty
// or a finite number as its column and status require. Lines may end with
// CR LF or LF. Throws TableError.
EnvelopeTable read_envelope_table(std::istream& in);

}  // namespace velmora::report

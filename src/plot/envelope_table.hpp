#pragma once

#include "criteria/criteria_table.hpp"
#include "model/analysis_case.hpp"
#include "model/criterion_envelope.hpp"
#include "model/error.hpp"

#include <array>
#include <span>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::plot {

inline constexpr const char* ENVELOPE_TABLE_FILE_NAME = "Envelop.csv";

// "Envelop.csv", the envelope table: plain comma-separated values, one header
// line naming every column, then one row per envelope point. After the point
// number come three groups of columns, one per criterion, the chosen
// criterion's first and the other two in their numbering order. A group is
// named by its criterion's key and holds, in this order:
//   <key>_angle     the direction of the loads, degrees from the first
//                   resultant's positive half-axis, 0 to 360 (each criterion
//                   aims its directions at its own intercepts); empty for a
//                   point at the origin, which has no direction
//   <key>_<first>   the first resultant at first-ply failure (e.g. tsai_wu_Nxx)
//   <key>_<second>  the second resultant at first-ply failure
//   <key>_ply       the ply that fails
//   <key>_mode      FIBER, MATRIX or SHEAR (maximum stress only)
//   <key>_status    fails, residual or unanalysable (see PointStatus)
// Reals are the shortest text that reads back to the same single-precision
// value, a zero without a sign. A point without failure loads has empty cells
// where they would be.

// The key that names a criterion's columns: max_stress, tsai_hill, tsai_wu.
std::string_view criterion_key(model::FailureCriterion criterion);
// The criterion's name in words: Maximum stress, Tsai-Hill, Tsai-Wu.
std::string_view criterion_title(model::FailureCriterion criterion);
// The word of a maximum stress failure mode; empty for none.
std::string_view failure_mode_word(model::FailureCriterion criterion, model::FailureMode mode);

// What a row holds for one criterion.
enum class PointStatus {
    fails,         // a ply fails under load: both resultants and the ply are given
    residual,      // the residual stresses alone fail a ply before any load: no failure loads
    unanalysable,  // the criterion's envelope cannot be analysed: every cell empty
};
std::string_view status_word(PointStatus status);

// The names of all columns, in order, for the criteria in `order` (the
// chosen one first) and the two resultants (positions 1 to 6).
std::vector<std::string> envelope_table_columns(std::span<const model::FailureCriterion> order,
                                                const model::ResultantPair& resultants);

// Writes the whole table: the header line and 2001 rows, each ending with
// CR LF like every record the program writes.
void write_envelope_table(std::ostream& out, const model::ResultantPair& resultants,
                          std::span<const model::CriterionEnvelope> envelopes);

// One criterion's cells of one row, as read back.
struct TablePoint {
    PointStatus status = PointStatus::unanalysable;
    bool has_angle = false;  // a point that has a direction
    float angle = 0.0f;
    float first = 0.0f;   // fails only
    float second = 0.0f;  // fails only
    int ply = 0;          // fails only
    model::FailureMode mode = model::FailureMode::none;  // maximum stress and fails only
};

// One criterion's columns: every point, in point order.
struct TableCriterion {
    model::FailureCriterion criterion;
    std::vector<TablePoint> points;

    // Whether there is at least one point with failure loads.
    bool has_failure_loads() const;
};

// An envelope table read back: the two resultants and the three criteria in
// the file's order (the run's chosen criterion first).
struct EnvelopeTable {
    model::ResultantPair resultants;
    std::array<TableCriterion, criteria::CRITERION_COUNT> criteria;

    model::FailureCriterion chosen() const { return criteria[0].criterion; }
    const TableCriterion& of(model::FailureCriterion criterion) const;
};

// A text that is not an envelope table, or not a whole and consistent one;
// the message names the line and what is wrong with it. Exit status 2.
class TableError : public model::Error {
public:
    explicit TableError(const std::string& message) : model::Error(model::ErrorKind::unusable_input, message) {}
};

// Reads an envelope table strictly: the header exactly as written for some
// pair of resultants and order of criteria, exactly 2001 rows numbered 1 to
// 2001, every cell empty or a finite number as its column and status require.
// Lines may end with CR LF or LF. Throws TableError.
EnvelopeTable read_envelope_table(std::istream& in);

}  // namespace velmora::plot

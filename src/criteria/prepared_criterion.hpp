#pragma once

#include "criteria/criteria_table.hpp"
#include "criteria/face_lanes.hpp"
#include "mechanics/face_stresses.hpp"
#include "model/analysis_case.hpp"
#include "model/response.hpp"
#include "model/results.hpp"

#include <cstddef>

namespace velmora::criteria {

// A criterion ready to judge the faces of a layup under any number of
// mechanical stress fields (a first-ply failure, the directions of an
// envelope, a set of load cases) on top of the same residual stresses: its
// kernel's terms, formed once from the materials and the residual stresses.
class PreparedCriterion {
public:
    PreparedCriterion(model::FailureCriterion criterion, const model::Layup& layup,
                      const model::MaterialTables& materials, const model::FaceStresses& residual_12);
    PreparedCriterion(const PreparedCriterion&) = delete;
    PreparedCriterion& operator=(const PreparedCriterion&) = delete;

    model::FailureCriterion criterion() const { return row_->criterion; }
    int ply_count() const { return ply_count_; }

    // Judges every face under `mechanical`, `width` lanes at a time (every
    // width gives the same results), and returns the run's first failure:
    // the faces are taken in ply and face order (ply 1 face 1, ply 1 face 2,
    // ply 2 face 1, ...); only a strictly smaller factor replaces the one
    // found so far, so of equal factors the first face is named; a face whose
    // residual stresses alone fail it ends the run there, keeping the
    // smallest factor found before it. Each face's own result goes to `faces`.
    model::CriterionResult judge(const mechanics::FaceStresses12& mechanical, FaceResultLanes& faces,
                                 LaneWidth width = LaneWidth::wide) const;

private:
    const CriterionRow* row_;
    int ply_count_;
    alignas(strictest_alignment()) std::byte terms_[largest_terms()];
};

}  // namespace velmora::criteria

#pragma once

// A laminate's mechanics: materials, plies and loads as an analysis case
// (velmora::model), its stiffness quantities ([Q], [QBAR], [ABD], [abd], the
// thermal and moisture resultants) and its engineering constants.
//
//   velmora::model::AnalysisCase analysis = ...;  // or model::analysis_case_of(study, laminate)
//   const auto stiffness = velmora::mechanics::laminate_stiffness(analysis);
//   const auto constants = velmora::mechanics::engineering_constants(analysis, stiffness);

#include "mechanics/laminate_moduli.hpp"
#include "mechanics/material_check.hpp"
#include "mechanics/stiffness_pipeline.hpp"
#include "model/analysis_case.hpp"
#include "model/engineering_constants.hpp"
#include "model/error.hpp"
#include "model/stiffness.hpp"

#pragma once

// A study: laminates checked against many load cases under several criteria,
// built in code or read from a case file (velmora/cases.hpp). validate()
// returns its problems; analyse_laminate() and analyse_study() return its
// results, handing the result of every load case to a ResultSink as they are
// computed.
//
//   velmora::parallel::WorkPool pool;
//   if (velmora::study::validate(study).empty()) {
//       const auto laminate = velmora::study::analyse_laminate(study, 0, pool);
//       // laminate.result.governing, laminate.outcomes.results, ...
//   }

#include "model/study.hpp"
#include "model/study_results.hpp"
#include "parallel/work_pool.hpp"
#include "study/study_analysis.hpp"
#include "study/validation.hpp"

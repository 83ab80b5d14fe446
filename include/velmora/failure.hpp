#pragma once

// Failure of a laminate: the first ply under unit loads and the criterion of
// the case, the failure envelope in the plane of two resultants, the
// first-ply results of many load cases under many criteria, and the sequence
// of ply failures to the last ply. The criteria are the rows of
// velmora::criteria::CRITERIA (criterion_named("tsai-wu") finds one).

#include "criteria/criteria_table.hpp"
#include "failure/failure_envelope.hpp"
#include "failure/first_ply_failure.hpp"
#include "failure/load_case_set.hpp"
#include "failure/progressive.hpp"
#include "model/criteria_results.hpp"
#include "model/progressive_results.hpp"
#include "model/results.hpp"
#include "parallel/work_pool.hpp"

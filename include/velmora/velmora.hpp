#pragma once

// The library of velmora: classical lamination theory, failure criteria,
// first-ply and last-ply failure, and studies of many laminates and load
// cases. Link the CMake target velmora::velmora (find_package(velmora CONFIG)).

#include "velmora/cases.hpp"
#include "velmora/failure.hpp"
#include "velmora/mechanics.hpp"
#include "velmora/study.hpp"
#include "model/version.hpp"

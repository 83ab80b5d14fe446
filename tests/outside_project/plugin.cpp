/*
 * Computes the plate's governing reserve factor inside the shared library, on a one-thread pool.
 */
#include "plugin.hpp"

#include "plate.hpp"

float plugin_reserve_factor() {
    velmora::parallel::WorkPool pool(1);
    return velmora::study::analyse_laminate(plate_study(), 0, pool).result.governing->outcome.results[0].reserve_factor;
}

#include "plate.hpp"
#include "plugin.hpp"

#include <iostream>

// Checks a study built in code, analyses its laminate and prints the
// governing first-ply result, then the same from the shared library.
int main() {
    using namespace velmora;
    const model::Study study = plate_study();
    for (const study::Problem& problem : study::validate(study)) {
        std::cerr << study::describe(problem) << '\n';
        return 1;
    }
    parallel::WorkPool pool;
    const study::LaminateOutcomes laminate = study::analyse_laminate(study, 0, pool);
    if (!laminate.result.governing) return 1;
    const model::LoadCaseResult& governing = laminate.result.governing->outcome.results[0];
    const float from_plugin = plugin_reserve_factor();
    if (from_plugin != governing.reserve_factor) return 1;
    std::cout << study.laminates[0].name << ' ' << study.load_cases[0].name << ' '
              << criteria::row_of(study.criteria[0]).key << ' ' << governing.reserve_factor << ' ' << governing.margin
              << ' ' << laminate.result.analysis.layup.used_plies().size() << " plies\n";
    return 0;
}

#pragma once

#include "app/analysis_case.hpp"
#include "support/program_runner.hpp"
#include "text/console.hpp"
#include "text/input_failure.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace velmora::testing {

// One scripted run of a dialogue step: what it wrote, the case it left, and
// the input failure that ended it, if any.
struct ScriptedRun {
    std::string out;
    std::string err;
    std::string unread;  // input the step did not consume
    std::optional<text::InputFailure> failure;
};

// Runs `step(analysis, console)` with `input` as the keyboard.
template <typename Step>
ScriptedRun run_scripted(AnalysisCase& analysis, const std::string& input, Step step) {
    std::istringstream in(input);
    std::ostringstream out, err;
    text::Console console{in, out, err};
    ScriptedRun run;
    try {
        step(analysis, console);
    } catch (const text::InputFailure& failure) {
        run.failure = failure;
    }
    run.out = out.str();
    run.err = err.str();
    in.clear();
    run.unread.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// A case allocated once per test: it is a few tens of kilobytes.
inline std::unique_ptr<AnalysisCase> fresh_case() { return std::make_unique<AnalysisCase>(); }

// Two materials as a confirmed material block leaves them.
inline void define_two_materials(AnalysisCase& analysis) {
    analysis.material_count = 2;
    analysis.materials.e11[1] = 181.0e9f;
    analysis.materials.e22[1] = 10.3e9f;
    analysis.materials.nu12[1] = 0.28f;
    analysis.materials.g12[1] = 7.17e9f;
    analysis.materials.thickness[1] = 0.125f;
    analysis.materials.e11[2] = 38.6e9f;
    analysis.materials.e22[2] = 8.27e9f;
    analysis.materials.nu12[2] = 0.26f;
    analysis.materials.g12[2] = 4.14e9f;
    analysis.materials.thickness[2] = 0.25f;
}

// The first `count` materials of two cases hold the same single-precision
// values (bit for bit, but -0 equal to 0).
inline ::testing::AssertionResult same_materials(const AnalysisCase& a, const AnalysisCase& b, int count) {
    const MaterialProperties& x = a.materials;
    const MaterialProperties& y = b.materials;
    for (int m = 1; m <= count; ++m) {
        const float left[] = {x.e11[m], x.e22[m], x.nu12[m], x.g12[m], x.alp11[m],
                              x.alp22[m], x.beta11[m], x.beta22[m], x.thickness[m]};
        const float right[] = {y.e11[m], y.e22[m], y.nu12[m], y.g12[m], y.alp11[m],
                               y.alp22[m], y.beta11[m], y.beta22[m], y.thickness[m]};
        for (int v = 0; v < 9; ++v)
            if (!(left[v] == right[v]))
                return ::testing::AssertionFailure() << "material " << m << " value " << v + 1 << ": "
                                                     << left[v] << " vs " << right[v];
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult same_strengths(const AnalysisCase& a, const AnalysisCase& b, int count) {
    for (int m = 1; m <= count; ++m) {
        const FailureStrengths& x = a.strengths[m];
        const FailureStrengths& y = b.strengths[m];
        const float left[] = {x.sig11_plus, x.sig11_minus, x.sig22_plus, x.sig22_minus, x.sig12};
        const float right[] = {y.sig11_plus, y.sig11_minus, y.sig22_plus, y.sig22_minus, y.sig12};
        for (int v = 0; v < 5; ++v)
            if (!(left[v] == right[v]))
                return ::testing::AssertionFailure() << "strengths of material " << m << " value " << v + 1 << ": "
                                                     << left[v] << " vs " << right[v];
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult same_plies(const AnalysisCase& a, const AnalysisCase& b, int count) {
    for (int p = 1; p <= count; ++p) {
        if (a.plies.material[p] != b.plies.material[p] || !(a.plies.angle_degrees[p] == b.plies.angle_degrees[p]) ||
            !(a.plies.angle_radians[p] == b.plies.angle_radians[p]))
            return ::testing::AssertionFailure() << "ply " << p << ": " << a.plies.material[p] << " "
                                                 << a.plies.angle_degrees[p] << " vs " << b.plies.material[p] << " "
                                                 << b.plies.angle_degrees[p];
    }
    return ::testing::AssertionSuccess();
}

// Number of times `part` occurs in `text`.
inline int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace velmora::testing

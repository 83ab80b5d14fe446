#pragma once

#include "model/analysis_case.hpp"
#include "support/case_builder.hpp"
#include "support/program_runner.hpp"
#include "text/console.hpp"
#include "text/input_failure.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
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
ScriptedRun run_scripted(model::AnalysisCase& analysis, const std::string& input, Step step) {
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

// Two materials as a confirmed material block leaves them, with plies of
// 0.125 and 0.25 so that the laminate echoes show round thicknesses.
inline model::AnalysisCase two_material_case() {
    model::AnalysisCase analysis{};
    analysis.material_count = 2;
    analysis.materials[1] = carbon_epoxy();
    analysis.materials[1].thickness = 0.125f;
    analysis.materials[2] = glass_epoxy();
    analysis.materials[2].thickness = 0.25f;
    return analysis;
}

// Every value in full, a zero with its sign, for failure messages.
inline std::string describe(std::initializer_list<float> values) {
    std::string text = "{";
    for (const float v : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.9g", text.size() > 1 ? " " : "", static_cast<double>(v));
        text += number;
    }
    return text + "}";
}
inline std::string describe(const model::Material& m) {
    return describe({m.e11, m.e22, m.nu12, m.g12, m.alpha11, m.alpha22, m.beta11, m.beta22, m.thickness});
}
inline std::string describe(const model::Strengths& s) {
    return describe({s.sig11_plus, s.sig11_minus, s.sig22_plus, s.sig22_minus, s.sig12});
}
inline std::string describe(const model::Ply& p) {
    return "material " + std::to_string(p.material) + " at " + describe({p.angle_degrees, p.angle_radians});
}

// Equal single-precision values (bit for bit, but -0 equal to 0), shown in
// full when they differ.
template <typename T>
::testing::AssertionResult same_value(const T& actual, const T& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " vs " << describe(expected);
}

// The first `count` entries of two tables are equal.
template <typename T, int N>
::testing::AssertionResult same_entries(const model::OneBased<T, N>& a, const model::OneBased<T, N>& b, int count,
                                        const char* what) {
    for (int i = 1; i <= count; ++i)
        if (!(a[i] == b[i]))
            return ::testing::AssertionFailure() << what << ' ' << i << ": " << describe(a[i]) << " vs "
                                                 << describe(b[i]);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult same_materials(const model::AnalysisCase& a, const model::AnalysisCase& b,
                                                 int count) {
    return same_entries(a.materials, b.materials, count, "material");
}
inline ::testing::AssertionResult same_strengths(const model::AnalysisCase& a, const model::AnalysisCase& b,
                                                 int count) {
    return same_entries(a.strengths, b.strengths, count, "strengths of material");
}
inline ::testing::AssertionResult same_plies(const model::AnalysisCase& a, const model::AnalysisCase& b, int count) {
    return same_entries(a.layup.plies, b.layup.plies, count, "ply");
}

// Number of times `part` occurs in `text`.
inline int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace velmora::testing

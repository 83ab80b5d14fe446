#pragma once

// A small case file for the tests of the case-file route's result files: a
// carbon [0/±45/90]s laminate named "plate" under load cases named as asked,
// followed to the last ply and with a last-ply envelope when asked, or with
// its load cases in a table.

#include <string>
#include <vector>

namespace velmora::testing {

// Carbon/epoxy as a case file gives it, SI units.
inline constexpr char CARBON_MATERIAL[] = R"([materials.carbon]
E1 = 181e9
E2 = 10.3e9
G12 = 7.17e9
nu12 = 0.28
alpha1 = 0.02e-6
alpha2 = 22.5e-6
beta1 = 0
beta2 = 0.006
ply_thickness = 0.125e-3
Xt = 1500e6
Xc = 1500e6
Yt = 40e6
Yc = 246e6
S = 68e6
)";

struct StudyCase {
    std::vector<std::string> load_cases = {"tension"};
    bool progressive = false;
    bool envelope = false;
    std::string load_case_file;  // the load cases from this table instead
    double load = 100e3;         // Nxx of the first load case, N/m
};

inline std::string study_case_text(const StudyCase& c) {
    std::string text;
    if (!c.load_case_file.empty()) text += "load_case_file = \"" + c.load_case_file + "\"\n\n";
    text += CARBON_MATERIAL;
    text += R"(
[laminates.plate]
layup = "[0/±45/90]s"
material = "carbon"

[environment]
stress_free_temperature = 177
service_temperature = 21
moisture_change = 0.5
)";
    if (c.progressive) text += "\n[analysis]\nprogressive = true\n";
    if (c.envelope) text += "\n[last_ply_envelope]\nresultants = [\"Nxx\", \"Nxy\"]\ndirections = 37\n";
    if (!c.load_case_file.empty()) return text;
    for (std::size_t i = 0; i < c.load_cases.size(); ++i)
        text += "\n[[load_cases]]\nname = \"" + c.load_cases[i] + "\"\nNxx = " +
                std::to_string(c.load * static_cast<double>(i + 1)) + "\nNxy = 20e3\n";
    return text;
}

}  // namespace velmora::testing

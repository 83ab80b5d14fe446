/*
 * Checks a study and gathers every problem it finds rather than stopping at the first, each
 * problem under a key that names the value as a case file writes it. member joins keys with a dot,
 * item adds a one-based index in brackets, and add_within puts the part-relative keys of
 * material_problems and load_case_problems under their part's key. validate walks materials,
 * laminates, environment, criteria, envelopes, load cases and run size in that order. It runs the
 * criteria's material checks last, and only when no material or laminate problem was found.
 * missing_value and criterion_problem are also used outside validation, criterion_problem by the
 * analysis of each laminate.
 */
#include "study/validation.hpp"

#include "criteria/criteria_table.hpp"
#include "mechanics/material_check.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace velmora::study {

namespace {

// NaN fails the comparison and infinity fails isfinite, so both are rejected.
bool positive_finite(float value) { return value > 0.0f && std::isfinite(value); }

std::string in_quotes(std::string_view text) { return std::string("\"").append(text).append("\""); }

// Indices are shown one-based: item("load_cases", 0) gives "load_cases[1]".
std::string item(std::string_view list, std::size_t index) {
    return std::string(list).append("[").append(std::to_string(index + 1)).append("]");
}

std::string member(std::string_view table, std::string_view key) {
    // An empty key gives the table alone, so a problem about a whole part keeps the part's own
    // key.
    return key.empty() ? std::string(table) : std::string(table).append(".").append(key);
}

// The problems of a part, under the key of the part.
void add_within(std::vector<Problem>& all, const std::string& part, std::vector<Problem> problems) {
    // A problem keyed "E1" within part "materials.skin" becomes "materials.skin.E1"; an empty key
    // leaves the part's key.
    for (Problem& problem : problems) all.push_back({member(part, problem.key), std::move(problem.what)});
}

// Indexed from 0 for the loads numbered 1 to 6, so RESULTANT_KEYS[i - 1] names loads[i].
constexpr std::string_view RESULTANT_KEYS[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};

bool in_criteria(const model::Study& study, model::FailureCriterion criterion) {
    return std::find(study.criteria.begin(), study.criteria.end(), criterion) != study.criteria.end();
}

void add_envelope_plane(std::vector<Problem>& all, std::string_view table, const model::ResultantPair& pair) {
    const std::string key = member(table, "resultants");
    // Resultants are numbered 1 to 6 and each one outside that range adds its own problem, so the
    // pair {0, 0} gives three problems: two for the range and one for being equal.
    for (const int resultant : {pair.first, pair.second})
        if (resultant < 1 || resultant > 6)
            all.push_back({key, "must name two resultants, such as [\"Nxx\", \"Nyy\"]"});
    if (pair.first == pair.second) all.push_back({key, "must name two different resultants"});
}

// A list of named things (materials, laminates): at least one, at most
// `capacity`, each with a name of its own.
template <typename Named>
void add_named_list(std::vector<Problem>& all, const std::vector<Named>& list, std::string_view key,
                    std::string_view noun, std::size_t capacity) {
    const std::string thing(noun);
    // The emptiness and capacity checks are independent of the per-item checks below, which still
    // run over whatever the list holds.
    if (list.empty()) all.push_back({std::string(key), "the study defines no " + thing});
    if (list.size() > capacity)
        all.push_back({std::string(key), "a study holds at most " + std::to_string(capacity) + " " + std::string(key)});
    // The map's string views point into the list's own names, which outlive it.
    std::unordered_map<std::string_view, std::size_t> names;
    for (const Named& named : list) {
        const std::string part = member(key, named.name);
        // A nameless item's key is the list's key alone, since member drops the empty name.
        if (named.name.empty()) all.push_back({part, "a " + thing + " needs a name"});
        // Every repeat after the first is reported, so three items sharing a name give two
        // problems; two nameless items are also reported as defined twice.
        if (!names.emplace(named.name, 0).second)
            all.push_back({part, thing + " " + in_quotes(named.name) + " is defined twice"});
    }
}

}  // namespace

bool ultimate_factor_in_range(float factor) {
    // The bounds are inclusive, and a NaN fails both comparisons, so it counts as out of range.
    return factor >= MIN_ULTIMATE_FACTOR && factor <= MAX_ULTIMATE_FACTOR;
}

std::string describe(const Problem& problem) {
    return problem.key.empty() ? problem.what : problem.key + ": " + problem.what;
}

std::vector<Problem> material_problems(const model::NamedMaterial& named) {
    std::vector<Problem> problems;
    const model::Material& m = named.material;
    const model::Strengths& s = named.strengths;
    // The moduli, Poisson ratio and thickness as every route checks them; a
    // thickness not given is judged where a laminate needs it.
    model::Material checked = m;
    // A NaN thickness means none was given; putting 1 in its place lets material_fault judge the
    // other properties, while the missing thickness is reported per ply by missing_value.
    if (std::isnan(checked.thickness)) checked.thickness = 1.0f;
    // material_fault returns at most one fault, so at most one problem about the moduli, Poisson
    // ratio or thickness comes from here.
    if (const auto fault = mechanics::material_fault(checked, 1)) {
        using Property = mechanics::MaterialFault::Property;
        // Any property other than the four moduli and Poisson ratio is reported as ply_thickness.
        const std::string_view key = fault->property == Property::e11    ? "E1"
                                     : fault->property == Property::e22  ? "E2"
                                     : fault->property == Property::nu12 ? "nu12"
                                     : fault->property == Property::g12  ? "G12"
                                                                          : "ply_thickness";
        // Apart from the positive-definiteness limit, nu12 is only required to be finite, while
        // the other properties must also be positive.
        problems.push_back(
            {std::string(key), fault->problem == mechanics::MaterialFault::Problem::too_large_for_the_moduli
                                   ? "its square must be below E1/E2 (the stiffness is otherwise not positive definite)"
                               : key == "nu12" ? "must be finite"
                                               : "must be positive and finite"});
    }
    // Each strength is checked independently, so every bad strength is reported.
    for (const auto& [key, value] : {std::pair<std::string_view, float>{"Xt", s.sig11_plus}, {"Xc", s.sig11_minus},
                                     {"Yt", s.sig22_plus}, {"Yc", s.sig22_minus}, {"S", s.sig12}})
        if (!positive_finite(value)) problems.push_back({std::string(key), "must be positive and finite"});
    for (const auto& [key, value] : {std::pair<std::string_view, float>{"alpha1", m.alpha11}, {"alpha2", m.alpha22},
                                     {"beta1", m.beta11}, {"beta2", m.beta22}})
        if (!std::isfinite(value) && !std::isnan(value)) problems.push_back({std::string(key), "must be finite"});
    // Each parameter as every criterion that declares it checks it.
    for (const criteria::CriterionRow& row : criteria::CRITERIA)
        for (const criteria::Parameter& parameter : row.parameters())
            if (const std::optional<float> value = named.parameters.find(parameter.key))
                if (const char* fault = parameter.fault(*value))
                    problems.push_back({std::string(parameter.key), fault});
    // Every given entry must be declared by at least one criterion of the table, whether or not
    // the study uses that criterion.
    for (const model::CriterionParameters::Entry& entry : named.parameters) {
        bool declared = false;
        for (const criteria::CriterionRow& row : criteria::CRITERIA)
            for (const criteria::Parameter& parameter : row.parameters()) declared |= parameter.key == entry.key();
        if (!declared) problems.push_back({std::string(entry.key()), "no criterion takes this parameter"});
    }
    return problems;
}

std::vector<Problem> load_case_problems(const model::LoadCase& load_case) {
    std::vector<Problem> problems;
    if (load_case.name.empty()) problems.push_back({"name", "must not be empty"});
    // Loads are indexed from 1 to 6, so loads[0] is never checked; for i = 4 the key is "Mxx".
    for (int i = 1; i <= 6; ++i)
        if (!std::isfinite(load_case.loads[i]))
            problems.push_back({std::string(RESULTANT_KEYS[i - 1]), "must be finite"});
    if (!ultimate_factor_in_range(load_case.ultimate_factor))
        problems.push_back({"ultimate_factor", "must be a number " + std::string(ULTIMATE_FACTOR_RANGE)});
    return problems;
}

std::optional<Problem> degradation_problem(float degradation) {
    // The range is half-open: exactly 1 is rejected, and NaN fails the comparisons and is rejected
    // too.
    if (degradation >= model::MIN_DEGRADATION && degradation < 1.0f) return std::nullopt;
    return Problem{"degradation", "must be at least 1e-12 and less than 1 (a small factor such as 1e-6)"};
}

std::vector<Problem> size_problems(const model::Study& study) {
    std::vector<Problem> problems;
    const std::size_t criteria = study.criteria.size();
    // For example, 10 laminates, 100000 load cases and 4 criteria give 4000000 results, above
    // MAX_RESULTS, so one problem with an empty key is reported.
    const std::size_t results = study.laminates.size() * study.load_cases.size() * criteria;
    if (results > MAX_RESULTS)
        problems.push_back({"", "the study asks for " + std::to_string(results) +
                                    " results (laminates x load cases x criteria); a run computes at most " +
                                    std::to_string(MAX_RESULTS) +
                                    ": split the laminates or the load cases over several runs"});
    std::size_t plies = 0;
    for (const model::StudyLaminate& laminate : study.laminates) plies += laminate.plies.size();
    const auto followed = static_cast<std::size_t>(std::count_if(
        study.load_cases.begin(), study.load_cases.end(), [](const model::LoadCase& c) { return c.progressive; }));
    // Plies are summed over all laminates and multiplied only by the load cases with progressive
    // set: 24 plies, 5000 followed cases and 10 criteria give 1200000.
    const std::size_t progressive = plies * followed * criteria;
    if (progressive > MAX_PROGRESSIVE_PLIES)
        problems.push_back({"", "the study follows " + std::to_string(progressive) +
                                    " plies to the last ply (plies of the laminates x load cases followed x "
                                    "criteria); a run follows at most " +
                                    std::to_string(MAX_PROGRESSIVE_PLIES) +
                                    ": split the laminates or the load cases over several runs"});
    return problems;
}

std::optional<std::string> criterion_problem(const model::Study& study, const model::AnalysisCase& laminate) {
    std::vector<std::string> names;
    names.reserve(study.materials.size());
    // The names are passed in the study's material order, so an index into the materials finds its
    // name.
    for (const model::NamedMaterial& material : study.materials) names.push_back(material.name);
    for (const criteria::CriterionRow& row : criteria::CRITERIA) {
        // A criterion is checked when the study lists it or when it is the last-ply envelope's
        // criterion, even if it is absent from the list.
        const bool used = in_criteria(study, row.criterion) ||
                          (study.last_ply_envelope && study.last_ply_envelope->criterion == row.criterion);
        if (!used) continue;
        // Criteria are tried in the table's order and the first fault is returned, so later
        // criteria are not checked once one fails.
        if (std::optional<std::string> fault =
                criteria::criterion_fault(row.criterion, laminate.layup, laminate.material_tables(), names))
            return fault;
    }
    return std::nullopt;
}

std::optional<MissingValue> missing_value(const model::Material& material, const model::StudyLaminate& laminate,
                                          const model::Environment& environment) {
    // The checks return the first missing value only, in the order thickness, temperature,
    // moisture; a thickness the material lacks is missing only when the laminate gives none of its
    // own.
    if (std::isnan(material.thickness) && !laminate.ply_thickness)
        return MissingValue{"ply_thickness", "every ply needs; give it there, or as the laminate's `ply_thickness`"};
    // Expansion coefficients matter only when the temperature changes; the key names alpha1 when
    // it is missing, otherwise alpha2.
    if (environment.delta_temperature != 0.0f && (std::isnan(material.alpha11) || std::isnan(material.alpha22)))
        return MissingValue{std::isnan(material.alpha11) ? "alpha1" : "alpha2",
                            "the change of temperature in [environment] needs"};
    if (environment.delta_moisture != 0.0f && (std::isnan(material.beta11) || std::isnan(material.beta22)))
        return MissingValue{std::isnan(material.beta11) ? "beta1" : "beta2",
                            "the moisture_change in [environment] needs"};
    return std::nullopt;
}

std::vector<Problem> validate(const model::Study& study) {
    std::vector<Problem> problems;

    add_named_list(problems, study.materials, "materials", "material",
                   static_cast<std::size_t>(model::MATERIAL_CAPACITY));
    for (const model::NamedMaterial& material : study.materials)
        add_within(problems, member("materials", material.name), material_problems(material));

    add_named_list(problems, study.laminates, "laminates", "laminate", MAX_LAMINATES);
    for (const model::StudyLaminate& laminate : study.laminates) {
        const std::string part = member("laminates", laminate.name);
        const std::string plies = member(part, "plies");
        if (laminate.plies.empty()) problems.push_back({plies, "the laminate has no plies"});
        if (laminate.plies.size() > static_cast<std::size_t>(model::PLY_CAPACITY))
            problems.push_back({plies, "a laminate has at most " + std::to_string(model::PLY_CAPACITY) + " plies"});
        for (std::size_t k = 0; k < laminate.plies.size(); ++k) {
            const model::StudyPly& ply = laminate.plies[k];
            // An out-of-range material index is reported, and the missing-value check below then
            // skips that ply.
            if (ply.material < 0 || static_cast<std::size_t>(ply.material) >= study.materials.size())
                problems.push_back({item(plies, k), "names material " + std::to_string(ply.material) +
                                                        ", and the study has " +
                                                        std::to_string(study.materials.size())});
            // The checks form one chain, so a ply whose angle is not finite or out of range gets
            // no missing-value check; -360 passes, since its absolute value is not above the
            // limit.
            if (!std::isfinite(ply.angle_degrees)) problems.push_back({item(plies, k), "the angle is not finite"});
            else if (std::fabs(ply.angle_degrees) > MAX_ANGLE_DEGREES)
                problems.push_back({item(plies, k), std::string(ANGLE_RANGE)});
            else if (ply.material >= 0 && static_cast<std::size_t>(ply.material) < study.materials.size())
                if (const std::optional<MissingValue> missing = missing_value(
                        study.materials[static_cast<std::size_t>(ply.material)].material, laminate, study.environment))
                    problems.push_back({item(plies, k), "material \"" +
                                                            study.materials[static_cast<std::size_t>(ply.material)].name +
                                                            "\" gives no " + std::string(missing->key) + ", which " +
                                                            std::string(missing->need)});
        }
        // Checked only when the laminate gives its own thickness.
        if (laminate.ply_thickness && !positive_finite(*laminate.ply_thickness))
            problems.push_back({member(part, "ply_thickness"), "must be positive and finite"});
    }

    const model::Environment& environment = study.environment;
    for (const auto& [key, value] :
         {std::pair<std::string_view, float>{"stress_free_temperature", environment.stress_free_temperature},
          {"service_temperature", environment.service_temperature},
          {"moisture_change", environment.delta_moisture}})
        if (!std::isfinite(value)) problems.push_back({member("environment", key), "must be finite"});
    // The change in temperature is reported under service_temperature's key.
    if (!std::isfinite(environment.delta_temperature))
        problems.push_back({"environment.service_temperature", "the change in temperature is not finite"});

    if (study.criteria.empty()) problems.push_back({"analysis.criteria", "the study names no criterion"});
    for (std::size_t i = 0; i < study.criteria.size(); ++i) {
        const model::FailureCriterion criterion = study.criteria[i];
        const std::string key = item("analysis.criteria", i);
        if (!criteria::is_criterion(criterion.number))
            problems.push_back({key, "is no criterion; the criteria are " + criteria::criterion_options()});
        else if (i > 0 && study.criteria[i - 1].number >= criterion.number)
            problems.push_back({key, "the criteria are listed in the order of the table, each once"});
    }
    if (!ultimate_factor_in_range(study.ultimate_factor))
        problems.push_back({"analysis.ultimate_factor", "must be a number " + std::string(ULTIMATE_FACTOR_RANGE)});
    // The problem's key "degradation" is placed under "analysis".
    if (const std::optional<Problem> problem = degradation_problem(study.progressive.degradation))
        problems.push_back({member("analysis", problem->key), problem->what});

    // The first-ply envelope's resultants are reported under the "envelope" key.
    if (study.first_ply_envelope) add_envelope_plane(problems, "envelope", study.first_ply_envelope->resultants);
    if (const auto& envelope = study.last_ply_envelope) {
        add_envelope_plane(problems, "last_ply_envelope", envelope->resultants);
        if (!criteria::is_criterion(envelope->criterion.number))
            problems.push_back({"last_ply_envelope.criterion",
                                "is no criterion; the criteria are " + criteria::criterion_options()});
        if (envelope->directions < model::MIN_ENVELOPE_DIRECTIONS ||
            envelope->directions > model::MAX_ENVELOPE_DIRECTIONS)
            problems.push_back({"last_ply_envelope.directions",
                                "must be a whole number from " + std::to_string(model::MIN_ENVELOPE_DIRECTIONS) +
                                    " to " + std::to_string(model::MAX_ENVELOPE_DIRECTIONS) +
                                    " (a direction every tenth of a degree)"});
    }

    if (study.load_cases.empty()) problems.push_back({"load_cases", "the study gives no load case"});
    if (study.load_cases.size() > MAX_LOAD_CASES)
        problems.push_back({"load_cases", "a study holds at most " + std::to_string(MAX_LOAD_CASES) + " load cases"});
    std::unordered_map<std::string_view, std::size_t> case_names;
    for (std::size_t i = 0; i < study.load_cases.size(); ++i) {
        const model::LoadCase& load_case = study.load_cases[i];
        const std::string part = item("load_cases", i);
        add_within(problems, part, load_case_problems(load_case));
        // A nameless case is already reported by load_case_problems and is left out of the
        // duplicate check.
        if (load_case.name.empty()) continue;
        // The map keeps the first index for each name, so a name at index 0 repeated at index 4 is
        // reported at load_cases[5].name as first given as load_cases[1].
        const auto [first, added] = case_names.emplace(load_case.name, i);
        if (!added)
            problems.push_back({member(part, "name"), "load case " + in_quotes(load_case.name) + " is named twice (first as " +
                                                          item("load_cases", first->second) +
                                                          "); every load case needs a name of its own"});
    }

    std::vector<Problem> size = size_problems(study);
    problems.insert(problems.end(), size.begin(), size.end());

    // The criteria's checks need every ply's material in place.
    const bool plies_sound = std::none_of(problems.begin(), problems.end(), [](const Problem& problem) {
        return problem.key.starts_with("materials") || problem.key.starts_with("laminates");
    });
    if (plies_sound)
        for (const model::StudyLaminate& laminate : study.laminates)
            if (std::optional<std::string> fault = criterion_problem(study, model::analysis_case_of(study, laminate)))
                problems.push_back({member("laminates", laminate.name), *fault});
    return problems;
}

}  // namespace velmora::study

#include "failure/criterion.hpp"

namespace velmora::failure {

model::CriterionResult evaluate_criterion(model::FailureCriterion criterion, const CriterionInput& input) {
    switch (criterion) {
    case model::FailureCriterion::maximum_stress: return maximum_stress(input);
    case model::FailureCriterion::tsai_hill: return tsai_hill(input);
    case model::FailureCriterion::tsai_wu: return tsai_wu(input);
    }
    return tsai_wu(input);  // not reached: every criterion is handled above
}

}  // namespace velmora::failure

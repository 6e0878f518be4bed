#include "account/workspace_plan.h"

#include <atomic>

#include "base/text.h"

namespace tarvel {
namespace {

std::atomic<WorkspacePlanState> confirmed_plan = WorkspacePlanState::unconfirmed;

WorkspacePlanState plan_of(const MeConfig& config, const WorkspacePolicy& policy) {
    if (is_team_workspace(config, policy)) return WorkspacePlanState::team;
    const std::string plan = ascii_lower(trim(config.workspace_plan.value_or("")));
    if (plan == "pro") return WorkspacePlanState::pro;
    return plan == "basic" ? WorkspacePlanState::basic : WorkspacePlanState::unconfirmed;
}

}  // namespace

bool is_team_workspace(const MeConfig& config, const WorkspacePolicy& policy) {
    return is_one_of(ascii_lower(config.workspace_plan.value_or("")), {"team", "enterprise"}) ||
           (policy.workspace_type && !equals_ignoring_ascii_case(*policy.workspace_type, "personal"));
}

WorkspacePlanState byok_workspace_plan() {
    return confirmed_plan;
}

void record_workspace_plan(const MeConfig& config, const WorkspacePolicy& policy) {
    confirmed_plan = plan_of(config, policy);
}

void invalidate_byok_plan() {
    confirmed_plan = WorkspacePlanState::unconfirmed;
}

}  // namespace tarvel

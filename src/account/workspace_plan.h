#pragma once

#include <cstdint>

#include "account/me_config.h"
#include "account/policy.h"

// The plan that the last sync confirmed for the active workspace. It decides what the BYOK commands may do.

namespace tarvel {

enum class WorkspacePlanState : std::uint8_t { basic, pro, team, unconfirmed };

/// Whether the plan is "team" or "enterprise", or the policy names any type of workspace but "personal".
bool is_team_workspace(const MeConfig& config, const WorkspacePolicy& policy);

/// Unconfirmed until a sync has recorded a plan, and again after each change of sign-in or workspace.
WorkspacePlanState byok_workspace_plan();

void record_workspace_plan(const MeConfig& config, const WorkspacePolicy& policy);

void invalidate_byok_plan();

}  // namespace tarvel

#pragma once

#include <optional>
#include <string_view>

#include "account/policy.h"
#include "base/result.h"

// The member's choice to run Codex on their own ChatGPT subscription, and whether the organisation allows it.

namespace tarvel {

/// Whether personal ChatGPT is chosen. A store that fails counts as no.
bool get_chatgpt_login();

/// "1" chooses personal ChatGPT, and "0" the organisation's channel. The caller holds `WORKSPACE_SELECTION_LOCK`.
Result<void> write_chatgpt_login_mode(std::string_view value);

/// Takes the choice back because the policy forbids it, and records that with `reason`.
/// The caller holds `WORKSPACE_SELECTION_LOCK`.
void revoke_personal_chatgpt(std::string_view reason);

bool forbids_personal_chatgpt(const WorkspacePolicy& policy);

/// Asks the admin server. A policy that cannot be had blocks nothing.
bool personal_chatgpt_blocked(std::string_view admin_base, std::optional<std::string_view> workspace,
                              Duration timeout = kDefaultPolicyTimeout);

/// The opposite question for the active workspace. Yes when that cannot be read.
bool personal_chatgpt_allowed(std::string_view admin_base, Duration timeout);

}  // namespace tarvel

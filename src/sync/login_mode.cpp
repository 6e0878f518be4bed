#include "sync/login_mode.h"

#include "account/active_workspace.h"
#include "account/admin_request.h"
#include "account/chatgpt_login.h"
#include "account/credential_keys.h"
#include "account/handoff.h"
#include "account/keychain.h"
#include "account/session_state.h"
#include "sync/ensure.h"
#include "sync/release.h"

namespace tarvel {
namespace {

/// A workspace that changes while its policy is asked more often than this is left as it is.
constexpr int kPolicyAttempts = 3;

/// The policy that decides is that of the workspace in force when the choice is written, so a change of workspace
/// while the policy was asked has it asked again.
Result<PoisonableLock::Guard> allow_personal_chatgpt() {
    for (int attempt = 1;; ++attempt) {
        const ActiveWorkspace workspace = TRY(read_active_workspace());
        if (personal_chatgpt_blocked(default_admin_base(), workspace.id, kQuickPolicyTimeout)) {
            return fail("组织策略不允许使用个人 ChatGPT 订阅");
        }
        auto selection = guard_workspace_selection(workspace);
        if (selection || attempt == kPolicyAttempts) return selection;
    }
}

Result<GivenBackFile> choose_personal_chatgpt() {
    const auto selection = TRY(allow_personal_chatgpt());
    TRY(write_chatgpt_login_mode("1"));
    return release_codex_config();
}

/// Both changes under one hold of the lock, so that a sync sees both or neither.
Result<void> choose_organisation() {
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
    TRY(write_chatgpt_login_mode("0"));
    remove_handoff_marker();
    return {};
}

/// Puts personal ChatGPT to the policy of a workspace that `change` selects, at once rather than at the next sync.
Result<void> under_new_workspace_policy(std::string_view key, const std::function<Result<void>()>& change) {
    if (key != kActiveWorkspaceKey) return change();
    const auto before = stored_workspace_id();
    TRY(change());
    const auto after = stored_workspace_id();
    if (after == before || !get_chatgpt_login()) return {};
    // The sync takes the choice back where the policy forbids it, and gives Codex the gateway again.
    if (personal_chatgpt_blocked(default_admin_base(), after, kQuickPolicyTimeout)) {
        std::ignore = ensure_codex_config(default_admin_base());
    }
    return {};
}

}  // namespace

Result<std::optional<std::string>> set_chatgpt_login(bool enabled, const std::optional<std::string>& lang) {
    if (enabled) return unusable_record_notice(TRY(choose_personal_chatgpt()), Language(lang.value_or("")));
    TRY(choose_organisation());
    // The choice stands either way, and the keeper tries again.
    std::ignore = ensure_codex_config(default_admin_base());
    return std::nullopt;
}

Result<void> set_choice_entry(std::string_view key, std::string_view value) {
    return under_new_workspace_policy(key, [&] { return keychain_set(key, value); });
}

Result<void> delete_choice_entry(std::string_view key) {
    return under_new_workspace_policy(key, [&] { return keychain_delete(key); });
}

}  // namespace tarvel

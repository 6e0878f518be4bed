/*
 * Stores the login choice as a credential, and decides from a workspace's policy whether personal
 * ChatGPT is barred.
 */
#include "account/chatgpt_login.h"

#include "account/active_workspace.h"
#include "account/credential_keys.h"
#include "account/session_state.h"
#include "activity/activity_log.h"
#include "platform/credentials.h"

namespace tarvel {

bool get_chatgpt_login() {
    // Only an exact "1" counts; a missing entry or any other text gives false.
    return read_credential(kChatgptLoginModeKey).value_or(std::nullopt) == "1";
}

Result<void> write_chatgpt_login_mode(std::string_view value) {
    TRY(write_credential(kChatgptLoginModeKey, value));
    // Reached only once the store took the value, so a failed write leaves the generation as it
    // was.
    ++SYNC_INTENT_GENERATION;
    return {};
}

void revoke_personal_chatgpt(std::string_view reason) {
    std::ignore = write_chatgpt_login_mode("0");
    record_activity("policy.chatgpt", "组织策略已收回「使用自己的 ChatGPT 订阅」，已切回组织通道", "ok",
                    {{"reason", reason}, {"source", "policy"}});
}

bool forbids_personal_chatgpt(const WorkspacePolicy& policy) {
    // An enterprise workspace must allow it explicitly: an unset `personal_chatgpt` forbids it
    // there, while in a workspace of another type even false does not, unless `login_method` is
    // set.
    return policy.login_method || (policy.workspace_type == "enterprise" && !policy.personal_chatgpt.value_or(false));
}

bool personal_chatgpt_blocked(std::string_view admin_base, std::optional<std::string_view> workspace,
                              Duration timeout) {
    return forbids_personal_chatgpt(fetch_own_policy(admin_base, workspace, timeout));
}

bool personal_chatgpt_allowed(std::string_view admin_base, Duration timeout) {
    const auto workspace = read_active_workspace();
    return !workspace || !personal_chatgpt_blocked(admin_base, workspace->id, timeout);
}

}  // namespace tarvel

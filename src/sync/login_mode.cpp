#include "sync/login_mode.h"

#include "account/active_workspace.h"
#include "account/admin_request.h"
#include "account/chatgpt_login.h"
#include "account/handoff.h"
#include "account/session_state.h"
#include "sync/ensure.h"
#include "sync/release.h"

namespace tarvel {
namespace {

Result<GivenBackFile> choose_personal_chatgpt() {
    const ActiveWorkspace workspace = TRY(read_active_workspace());
    if (personal_chatgpt_blocked(default_admin_base(), workspace.id, kQuickPolicyTimeout)) {
        return fail("组织策略不允许使用个人 ChatGPT 订阅");
    }
    const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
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

}  // namespace

Result<std::optional<std::string>> set_chatgpt_login(bool enabled, const std::optional<std::string>& lang) {
    if (enabled) return unusable_record_notice(TRY(choose_personal_chatgpt()), Language(lang.value_or("")));
    TRY(choose_organisation());
    // The choice stands either way, and the keeper tries again.
    std::ignore = ensure_codex_config(default_admin_base());
    return std::nullopt;
}

}  // namespace tarvel

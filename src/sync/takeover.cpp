#include "sync/takeover.h"

#include "account/chatgpt_login.h"

namespace tarvel {

Result<Takeover> decide_takeover(const SyncFlow& flow, std::string_view admin_base) {
    using enum Takeover::Verdict;
    const ActiveWorkspace workspace = TRY(read_active_workspace());
    const SyncIntent intent = take_sync_intent();

    if (intent.handoff && !personal_chatgpt_blocked(admin_base, workspace.id)) {
        return Takeover{handed_off, workspace, intent};
    }
    if (!intent.personal_chatgpt) return Takeover{allowed, workspace, intent};
    if (!personal_chatgpt_blocked(admin_base, workspace.id, flow.policy_timeout)) {
        return Takeover{personal_chatgpt, workspace, intent};
    }

    const auto selection = TRY(guard_workspace_selection(workspace));
    flow.trace("org policy 收回个人 ChatGPT 选择（强制登录或未允许订阅），切回组织通道");
    revoke_personal_chatgpt(flow.revoke_reason);
    // The revocation has itself changed the intent.
    return Takeover{allowed, workspace, take_sync_intent()};
}

}  // namespace tarvel

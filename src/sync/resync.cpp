#include "sync/resync.h"

#include "account/policy.h"
#include "activity/activity_log.h"
#include "sync/takeover.h"
#include "sync/workspace_sync.h"

namespace tarvel {
namespace {

constexpr SyncFlow kResync{
    .name = "resync",
    .revoke_reason = "resync",
    .policy_timeout = kQuickPolicyTimeout,
    .verbose = false,
};

Result<ResyncResult> resync(std::string_view admin_base, std::optional<std::string_view> workspace) {
    const Takeover takeover = TRY(decide_takeover(kResync, admin_base));
    if (takeover.verdict == Takeover::Verdict::handed_off) return fail("HANDOFF");
    if (takeover.verdict == Takeover::Verdict::personal_chatgpt) return fail("CHATGPT_MODE");

    const auto is_another = [&](const ActiveWorkspace& active) { return workspace && active.id != workspace; };
    if (is_another(takeover.workspace)) return fail("workspace selection must be persisted before resync");
    SyncSession session = TRY(load_sync_session(takeover.intent));
    if (is_another(session.workspace)) return fail("workspace selection changed while resync was starting");

    auto [summary, token_changed] = TRY(sync_workspace(kResync, admin_base, std::move(session)));
    return ResyncResult{summary.base_url,     summary.config_path, summary.models_written,
                        summary.workspace_id, token_changed,       std::move(summary.codex_refusals)};
}

void record_resynced(const Result<ResyncResult>& result) {
    Json payload = {{"source", "resync"}};
    if (!result) return record_activity("config.sync", "重新同步配置失败", "failed", payload, result.error());
    if (!result->token_changed) return;
    payload.update({{"base_url", result->base_url},
                    {"models", result->models},
                    {"workspace_id", result->workspace_id},
                    {"token_changed", true}});
    record_activity("config.sync", "远程配置已变更并应用", "ok", payload);
}

}  // namespace

Json ResyncResult::to_json() const {
    return {
        {"ok", true},
        {"base_url", base_url},
        {"config_path", config_path},
        {"models", models},
        {"workspace_id", workspace_id},
        {"token_changed", token_changed},
        {"codex_refusals", codex_refusals},
    };
}

Result<ResyncResult> resync_config_ws(std::string_view admin_base, std::string_view workspace) {
    return resync(admin_base, workspace);
}

Result<Json> resync_config_worker(std::string_view admin_base) {
    const auto result = resync(admin_base, std::nullopt);
    record_resynced(result);
    if (!result) return fail(result.error());
    return result->to_json();
}

}  // namespace tarvel

#include "sync/ensure.h"

#include <thread>

#include "account/admin_request.h"
#include "account/credential_keys.h"
#include "account/policy.h"
#include "activity/activity_log.h"
#include "base/worker.h"
#include "platform/credentials.h"
#include "sync/release.h"
#include "sync/takeover.h"
#include "sync/workspace_sync.h"

namespace tarvel {
namespace {

constexpr SyncFlow kEnsure{
    .name = "ensure",
    .revoke_reason = "ensure_augmentations",
    .policy_timeout = kDefaultPolicyTimeout,
    .verbose = true,
};

constexpr std::chrono::seconds kKeeperDelay(90);
constexpr std::chrono::minutes kKeeperInterval(5);

/// The user may have switched back while we waited for the policy.
Result<ApplySummary> release_if_still_wanted(const Takeover& takeover) {
    const auto selection = TRY(guard_workspace_selection(takeover.workspace));
    TRY(check_sync_intent(takeover.intent));
    TRY(release_codex_config());
    return chatgpt_native_summary();
}

void record_applied(const Result<ApplySummary>& summary) {
    constexpr std::string_view kSummary = "应用 Codex 配置";
    Json payload = {{"source", "apply_codex_config"}};
    if (!summary) return record_activity("config.sync", kSummary, "failed", payload, summary.error());
    payload.update(summary->to_json());
    payload.erase("config_path");
    record_activity("config.sync", kSummary, "ok", payload);
}

void keep_config(std::string_view admin_base) {
    if (!read_credential(kRefreshTokenKey).value_or(std::nullopt)) return;
    const auto summary = ensure_codex_config(admin_base);
    if (!summary) return diagnostic("keeper: {}", summary.error());
    diagnostic("keeper: ok ({} models, {} plugins)", summary->models_written, summary->plugins_enabled);
}

}  // namespace

Result<ApplySummary> ensure_codex_config(std::string_view admin_base) {
    const Takeover takeover = TRY(decide_takeover(kEnsure, admin_base));
    if (takeover.verdict == Takeover::Verdict::handed_off) {
        kEnsure.note("handoff marker active（用户已 cleanup 让出），跳过接管");
        return chatgpt_native_summary();
    }
    if (takeover.verdict == Takeover::Verdict::personal_chatgpt) return release_if_still_wanted(takeover);

    SyncSession session = TRY(load_sync_session(takeover.intent));
    SyncOutcome outcome = TRY(sync_workspace(kEnsure, admin_base, std::move(session)));
    return std::move(outcome.summary);
}

Json apply_codex_config_worker(std::string_view admin_base) {
    diagnostic("apply_codex_config: spawn bg");
    const auto summary = ensure_codex_config(admin_base);
    record_applied(summary);
    diagnostic("apply_codex_config: bg done ok={}", summary.has_value());
    if (!summary) return {{"ok", false}, {"result", nullptr}, {"error", summary.error()}};
    return {{"ok", true}, {"result", *summary}, {"error", nullptr}};
}

void keeper() {
    const std::string admin_base = default_admin_base();
    std::this_thread::sleep_for(kKeeperDelay);
    while (true) {
        run_reported("keeper", [&] { keep_config(admin_base); });
        std::this_thread::sleep_for(kKeeperInterval);
    }
}

}  // namespace tarvel

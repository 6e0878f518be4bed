#include "sync/byok.h"

#include "account/admin_request.h"
#include "account/chatgpt_login.h"
#include "account/session_state.h"
#include "account/workspace_plan.h"
#include "base/diagnostic.h"
#include "base/known_secrets.h"
#include "codex_config/auth_stub.h"
#include "codex_config/config_readers.h"
#include "codex_config/hand_back.h"
#include "codex_runtime/status.h"
#include "history/migration.h"
#include "sync/ensure.h"
#include "sync/release.h"
#include "sync/write_config.h"

namespace tarvel {
namespace {

Result<ByokPlan> check_byok_plan(std::string_view plan_text) {
    using enum WorkspacePlanState;
    const ByokPlan plan = TRY(parse_byok_plan(plan_text));
    const WorkspacePlanState confirmed = byok_workspace_plan();
    if (confirmed == team) {
        return fail(
            "Team workspace BYOK is managed by the administrator gateway; member-side local configuration is disabled");
    }
    if (confirmed == unconfirmed) {
        return fail("BYOK workspace plan has not been confirmed by the server; sync workspace permissions first");
    }
    if (confirmed != (plan == ByokPlan::pro ? pro : basic)) {
        return fail("BYOK workspace plan does not match the active workspace; sync workspace permissions first");
    }
    return plan;
}

Result<ApplySummary> point_codex_at(const Provider& provider, const WrittenCatalog& catalog,
                                    const std::optional<std::string>& codex_version) {
    ApplySummary summary = TRY(write_codex_config(provider, catalog, std::nullopt, codex_version));
    TRY(write_auth_stub());
    return summary;
}

/// Whether `config.toml` still gives Codex the key of one of `channels`.
bool holds_a_key_of(const ByokChannels& channels) {
    const auto token = read_config_bearer_token();
    return token &&
           std::ranges::any_of(channels, [&](const ByokChannel& channel) { return channel.api_key == *token; });
}

/// A key that the member took away must not stay in use until the next sync. Codex goes back to the gateway now, and
/// where that fails, it loses our provider, and with it the key.
Result<ApplySummary> withdraw_channel(const ByokChannels& withdrawn) {
    auto synced = ensure_codex_config(default_admin_base());
    const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    if (holds_a_key_of(withdrawn)) TRY(clean_up_config());
    return synced;
}

}  // namespace

KindedResult<ByokChannels, StoredListFailure> list_byok_channels(std::string_view plan) {
    const ByokPlan checked = TRY(check_byok_plan(plan));
    return load_byok_channels(checked);
}

Result<ByokChannels> save_byok_channels(const ByokChannels& channels, std::string_view plan) {
    const ByokPlan checked = TRY(check_byok_plan(plan));
    return store_byok_channels(checked, channels);
}

Result<ApplySummary> apply_byok_channels(const ByokChannels& channels, std::string_view plan) {
    const auto codex_version = codex_status().version;
    ByokChannels withdrawn;
    {
        // A sync writing at the same time could leave one provider's catalog beside the other's address.
        const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
        withdrawn = load_byok_channels(ByokPlan::pro).value_or(ByokChannels());
        const ByokChannels stored = TRY(save_byok_channels(channels, plan));
        if (const auto channel = channel_to_apply(stored)) {
            const WrittenCatalog catalog = TRY(write_catalog(channel->models, {}));
            return point_codex_at(channel_provider(*channel), catalog, codex_version);
        }
        std::ranges::copy(stored, std::back_inserter(withdrawn));
        if (!holds_a_key_of(withdrawn)) return ApplySummary();
    }
    return withdraw_channel(withdrawn);
}

Result<ApplySummary> apply_byok_config(const std::string& base_url, const std::string& api_key,
                                       const std::vector<std::string>& models, std::string_view plan) {
    remember_secret("BYOK key last applied", api_key);
    const auto codex_version = codex_status().version;
    const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    TRY(check_byok_plan(plan));
    if (get_chatgpt_login()) {
        const auto selection = TRY(WORKSPACE_SELECTION_LOCK.lock());
        TRY(release_codex_config());
        return chatgpt_native_summary();
    }
    const WrittenCatalog catalog = TRY(write_catalog(models, {}));
    const Provider provider{{.token = api_key, .base_url = base_url, .models = models}};
    ApplySummary summary = TRY(point_codex_at(provider, catalog, codex_version));
    const std::size_t migrated = migrate_rollouts_to_managed_provider(catalog.models, catalog.default_model);
    if (migrated > 0) diagnostic("byok: migrated {} rollout(s) to tarvel provider", migrated);
    return summary;
}

}  // namespace tarvel

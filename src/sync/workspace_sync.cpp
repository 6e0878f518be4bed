#include "sync/workspace_sync.h"

#include "account/workspace_plan.h"
#include "codex_config/auth_stub.h"
#include "codex_config/config_readers.h"
#include "codex_config/marlpad.h"
#include "codex_runtime/cli.h"
#include "codex_runtime/status.h"
#include "history/migration.h"
#include "plugins/curated_catalog.h"
#include "plugins/curated_snapshot.h"
#include "plugins/curated_source.h"
#include "plugins/readback.h"
#include "sync/answer_excerpt.h"
#include "sync/write_config.h"

namespace tarvel {
namespace {

/// What the admin server has for a workspace.
struct Fetched {
    MeConfig config;
    WorkspacePolicy policy;
    std::optional<std::string> curated_catalog;
};

/// Only the configuration is a must. `session` follows a refresh of the tokens.
Result<Fetched> fetch_workspace(const SyncFlow& flow, std::string_view admin_base, SyncSession& session) {
    flow.trace("keychain_get(access)");
    flow.trace("fetch_config");
    const std::string body = TRY(fetch_config(admin_base, session.tokens, session.workspace.id));
    auto config = prefixed("解析 config 失败: ", parse_me_config(body));
    if (!config && flow.verbose) return fail("{}; body={}", config.error(), answer_excerpt(body));

    Fetched fetched;
    fetched.config = TRY(std::move(config));
    const std::string& token = session.tokens.access_token;
    flow.trace("fetch_policy_enforce");
    fetched.policy = fetch_policy(admin_base, token, session.workspace.id, flow.policy_timeout);
    flow.trace("discover_curated_plugins");
    flow.trace("refresh_remote_curated_snapshot");
    if (auto catalog = fetch_curated_marketplace(admin_base, token)) fetched.curated_catalog = *std::move(catalog);
    return fetched;
}

/// What Windows' tools tell of the installed Codex. Asked before the session's locks are taken, so that those are not
/// held the longer for it: everything that changes the session waits on them.
struct InstalledCodex {
    std::optional<std::string> version;
    std::optional<Path> agent;
};

InstalledCodex find_installed_codex() {
    return {.version = codex_status().version, .agent = find_codex_cli()};
}

/// The member's own channel if one is in use, and else the gateway. A team workspace allows no channels.
Result<Provider> settle_provider(const SyncFlow& flow, const Fetched& fetched) {
    if (is_team_workspace(fetched.config, fetched.policy)) {
        flow.note("clearing member-side BYOK for Team workspace");
        TRY(delete_byok_channels());
        return Provider{fetched.config};
    }
    // Read as on the larger plan: the smaller one forbids only channels that are never applied.
    const auto channels = load_byok_channels(ByokPlan::pro);
    if (!channels) flow.note("ignoring the stored BYOK channels: " + channels.error().text);
    const auto channel = channels ? channel_to_apply(*channels) : std::nullopt;
    return channel ? channel_provider(*channel) : Provider{fetched.config};
}

/// The steps that follow the configuration. None of them can fail the sync.
void follow_up(const SyncFlow& flow, const InstalledCodex& codex, const WrittenCatalog& catalog,
               const std::optional<CuratedSnapshot>& snapshot) {
    configure_marlpad(codex.agent);
    if (snapshot) verify_curated_plugins(*snapshot);
    const std::size_t migrated = migrate_rollouts_to_managed_provider(catalog.models, catalog.default_model);
    if (migrated > 0) flow.note(fmt::format("migrated {} rollout(s) to tarvel provider", migrated));
}

Result<SyncOutcome> write_workspace(const SyncFlow& flow, const SyncSession& session, const Fetched& fetched) {
    const InstalledCodex codex = find_installed_codex();
    const WritePermit permit = TRY(permit_writing(session));
    // First, because a workspace without models stops at the catalog, and is the very one that needs BYOK.
    record_workspace_plan(fetched.config, fetched.policy);
    const Provider provider = TRY(settle_provider(flow, fetched));
    const MeConfig& config = provider.config;

    flow.trace(fmt::format("write_catalog ({} models)", config.models.size()));
    const WrittenCatalog catalog = TRY(write_catalog(config.models, config.supported_reasoning_levels));
    const auto snapshot = fetched.curated_catalog.and_then(refresh_curated_snapshot);
    if (snapshot) set_curated_marketplace_source(snapshot->dir);

    flow.trace("write_codex_config");
    const bool token_changed = read_config_bearer_token() != config.token;
    ApplySummary summary = TRY(write_codex_config(provider, catalog, fetched.policy, codex.version));
    summary.workspace_id = fetched.config.workspace_id ? fetched.config.workspace_id : session.workspace.id;
    flow.trace("write_auth_stub");
    TRY(write_auth_stub());

    follow_up(flow, codex, catalog, snapshot);
    flow.trace(fmt::format("done ({} models, {} plugins)", summary.models_written, summary.plugins_enabled));
    return SyncOutcome{std::move(summary), token_changed};
}

}  // namespace

Result<SyncOutcome> sync_workspace(const SyncFlow& flow, std::string_view admin_base, SyncSession session) {
    const Fetched fetched = TRY(fetch_workspace(flow, admin_base, session));
    return write_workspace(flow, session, fetched);
}

}  // namespace tarvel

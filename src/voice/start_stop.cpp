#include "voice/start_stop.h"

#include "account/active_workspace.h"
#include "account/admin_request.h"
#include "account/chatgpt_login.h"
#include "account/handoff.h"
#include "account/me_config.h"
#include "account/session_state.h"
#include "base/json.h"
#include "base/settings.h"
#include "codex_config/auth_stub.h"
#include "codex_config/codex_files.h"
#include "codex_config/toml_tables.h"
#include "codex_config/toml_values.h"
#include "codex_config/voice_block.h"
#include "platform/files.h"

namespace tarvel {
namespace {

struct VoiceSessionSnapshot {
    ActiveWorkspace workspace;
    std::uint64_t generation;
};

struct ProviderEntry {
    std::string base_url;
    std::string token;
};

Result<VoiceSessionSnapshot> snapshot_voice_session() {
    const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    const ActiveWorkspace workspace = TRY(read_active_workspace());
    return VoiceSessionSnapshot{workspace, VOICE_GENERATION};
}

Result<void> bump_voice_generation() {
    const auto admission = TRY(SESSION_ADMISSION_LOCK.lock());
    ++VOICE_GENERATION;
    return {};
}

Result<void> require_managed_mode(std::uint64_t generation) {
    if (handoff_active() || get_chatgpt_login()) return fail("请先启用 tarvel 托管配置");
    return check_voice_generation(generation);
}

Result<ProviderEntry> read_provider_entry(const Path& config_path) {
    const auto text = read_text_file(config_path).value_or(std::nullopt);
    if (!text) return fail("请先同步 tarvel 配置");
    if (!check_toml(*text)) return fail("Codex config.toml 无效");
    if (toml_string_at(*text, {"model_provider"}) != kManagedProvider) return fail("语音需要当前 tarvel 托管 provider");

    const std::string name(kManagedProvider);
    const auto base_url = toml_string_at(*text, {"model_providers", name, "base_url"});
    const auto token = toml_string_at(*text, {"model_providers", name, "experimental_bearer_token"});
    if (base_url && token) return ProviderEntry{*base_url, *token};
    if (base_url) return fail("缺少网关 token");
    return fail(defines_table(scan_toml(*text), {"model_providers", name}) ? "缺少网关地址" : "缺少 tarvel provider");
}

/// A sidecar that runs on what the file says is on another workspace's gateway, and ends too.
Result<void> require_workspace_gateway(const ProviderEntry& entry, const MeConfig& config) {
    if (net::join_url(entry.base_url, "") == net::join_url(config.base_url, "") && entry.token == config.token)
        return {};
    TRY(interrupt_voice());
    return fail("语音需要当前工作区的 tarvel 网关配置；请先同步配置");
}

Result<void> require_auth_stub() {
    const auto path = auth_json_path();
    if (!path) return fail("缺少 auth.json");
    const auto text = read_text_file(*path).value_or(std::nullopt);
    if (!text) return fail("请先同步 tarvel 认证");
    const auto auth = parse_json(*text);
    if (!auth) return fail("auth.json 无效");
    if (!is_auth_stub(*auth)) return fail("语音需要 tarvel 托管认证");
    return {};
}

}  // namespace

Result<VoiceStatus> start_voice() {
    const VoiceSessionSnapshot session = TRY(snapshot_voice_session());
    TRY(require_managed_mode(session.generation));
    const MeConfig config = TRY(fetch_me_config(default_admin_base()));
    TRY(check_voice_generation(session.generation));

    const auto selection = TRY(guard_workspace_selection(session.workspace));
    TRY(require_access_token(kSignedOutText));
    TRY(require_managed_mode(session.generation));
    const auto config_path = codex_config_path();
    if (!config_path) return fail("无法解析 Codex config.toml");
    const ProviderEntry entry = TRY(read_provider_entry(*config_path));
    TRY(require_workspace_gateway(entry, config));
    TRY(require_auth_stub());
    return start_voice_sidecar(*config_path, entry.base_url, entry.token, settings::kPlaceholderKey,
                               session.generation);
}

Result<VoiceStatus> stop_voice() {
    const auto bumped = bump_voice_generation();
    const auto workspace = read_active_workspace();
    const auto selection = workspace ? guard_workspace_selection(*workspace) : fail(workspace.error());
    const auto stopped = stop_voice_sidecar();
    const auto config_path = codex_config_path();
    const auto removed = config_path ? remove_voice_config_block(*config_path) : Result<void>();

    TRY(bumped);
    if (!selection) return fail(selection.error());
    TRY(stopped);
    TRY(removed);
    return VoiceStatus{};
}

}  // namespace tarvel

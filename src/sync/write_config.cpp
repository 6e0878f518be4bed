#include "sync/write_config.h"

#include "account/reports.h"
#include "base/worker.h"
#include "codex_config/automation.h"
#include "codex_config/codex_files.h"
#include "codex_config/codex_refusals.h"
#include "codex_config/compose_config.h"
#include "codex_config/edit_config.h"
#include "codex_config/original_config.h"
#include "platform/files.h"
#include "plugins/curated_source.h"
#include "plugins/local_marketplace.h"
#include "plugins/plugin_switch.h"
#include "voice/supervisor.h"

namespace tarvel {
namespace {

ConfigInputs gather_inputs(const Provider& provider, const WrittenCatalog& catalog,
                           const std::optional<WorkspacePolicy>& policy,
                           const std::optional<std::string>& codex_version) {
    const MeConfig& config = provider.config;
    return {
        .base_url = config.base_url,
        .token = config.token,
        .models = config.models,
        .default_model = catalog.default_model,
        .catalog_path = catalog.path,
        .supported_reasoning_levels = config.supported_reasoning_levels,
        .default_reasoning_effort = config.default_reasoning_effort,
        .policy_effort = policy ? policy->reasoning_effort : std::nullopt,
        .codex_version = codex_version,
        .local_marketplace = read_local_plugin_marketplace(),
        .curated_marketplace = curated_marketplace_source(),
        .channel_comment = provider.channel.transform(byok_channel_comment),
        .denied_mcp_servers = policy ? std::optional(policy->denied_mcp_servers) : std::nullopt,
        .machine = machine_facts(),
    };
}

}  // namespace

Provider channel_provider(const ByokChannel& channel) {
    return {{.token = channel.api_key, .base_url = channel.base_url, .models = channel.models}, channel};
}

Result<ApplySummary> write_codex_config(const Provider& provider, const WrittenCatalog& catalog,
                                        const std::optional<WorkspacePolicy>& policy,
                                        const std::optional<std::string>& codex_version) {
    const Path path = TRY(require_home(codex_config_path()));
    ConfigInputs inputs = gather_inputs(provider, catalog, policy, codex_version);
    const auto edited = edit_config(path, [&](std::string_view old_text) {
        // Read under the file's lock, so that a plug-in switched just now stays as the user set it.
        inputs.disabled_plugins = read_disabled_plugins();
        return compose_keeping_original(path, old_text, inputs);
    });
    if (!edited && edited.error().kind == EditFailure::refused) {
        const ErrorReport report{edited.error().text, std::nullopt, "config_selfvalidate", inputs.codex_version};
        start_worker("error report", [report] { post_error_report(report); });
    }
    TRY(edited);
    TRY(reconcile_voice_after_config_write(path, inputs.base_url, inputs.token));
    install_automation_skill(path.parent_path());

    // Read again, since the voice block may have moved the user's lines.
    const auto written = read_text_file(path).value_or(std::nullopt);
    std::vector<std::string> refusal_texts;
    for (const CodexRefusal& refusal : find_codex_refusals(written.value_or(""))) {
        refusal_texts.push_back(refusal_text(refusal, false));
    }
    return ApplySummary{
        .models_written = catalog.models.size(),
        .plugins_enabled = inputs.local_marketplace ? inputs.local_marketplace->plugins.size() : 0,
        .base_url = inputs.base_url,
        .config_path = path_text(path),
        .codex_refusals = std::move(refusal_texts),
    };
}

}  // namespace tarvel

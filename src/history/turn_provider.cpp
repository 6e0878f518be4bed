/*
 * Works out who served a turn, and where, from a rollout's settings and the text of the
 * configuration. Names are normalized first, which lets `provider_endpoint` compare them exactly.
 * Addresses that come from settings or TOML pass through `sanitize_url`, and `provider_endpoint`
 * supplies one where just the provider is known.
 */
#include "history/turn_provider.h"

#include <algorithm>

#include "base/redaction.h"
#include "base/settings.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "codex_config/toml_values.h"

namespace tarvel {
namespace {

constexpr std::size_t kMaxProviderSize = 64;

std::optional<std::string> normalize_provider(std::string_view name) {
    // " OpenAI " becomes "openai", while "open ai" is refused for its inner blank.
    const std::string id = ascii_lower(trim(name));
    const bool is_plain =
        std::ranges::all_of(id, [](char c) { return is_ascii_alphanumeric(c) || std::string_view(".-_").contains(c); });
    if (id.empty() || id.size() > kMaxProviderSize || !is_plain) return std::nullopt;
    return id;
}

}  // namespace

std::optional<std::string> rollout_model_provider(const JsonView& settings) {
    for (const JsonView& name : {settings["model_provider"], settings["model_provider_id"],
                                 settings["thread_settings"]["model_provider_id"]}) {
        // The first name present decides, even when it is unfit: the later keys are not tried
        // then.
        if (name.exists()) return name.text().and_then(normalize_provider);
    }
    return std::nullopt;
}

std::optional<std::string> rollout_endpoint(const JsonView& settings) {
    for (const std::string_view key : {"base_url", "endpoint", "provider_url", "api_base"}) {
        // Unlike a name above, an address that is no text or that `sanitize_url` rejects gives way
        // to the next key.
        if (auto url = settings[key].text().and_then(sanitize_url)) return url;
    }
    return std::nullopt;
}

std::string managed_endpoint(std::string_view config_text) {
    return toml_string_at(config_text, {"model_providers", std::string(kManagedProvider), "base_url"})
        .and_then(sanitize_url)
        .value_or(std::string(settings::kGatewayUrl));
}

std::optional<std::string> provider_endpoint(std::string_view provider, std::string_view managed_endpoint) {
    if (provider == kManagedProvider) return std::string(managed_endpoint);
    if (provider == "openai") return "https://api.openai.com/v1";
    return std::nullopt;
}

}  // namespace tarvel

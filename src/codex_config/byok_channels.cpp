#include "codex_config/byok_channels.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "base/json_fields.h"
#include "base/json_read.h"
#include "base/known_secrets.h"
#include "base/text.h"
#include "base/unicode.h"
#include "codex_config/toml_values.h"
#include "platform/credentials.h"

namespace tarvel {
namespace {

constexpr std::string_view kCredentialKey = "byok_channels";
constexpr std::size_t kMaxLabelBytes = 120;

/// `json`, in any of its forms, as an object with the members that `to_json` writes.
Result<Json> in_written_form(const Json& json) {
    if (json.is_array()) {
        Json channel = ByokChannel().to_json();
        if (json.size() != channel.size()) {
            return fail("invalid length {}, expected struct ByokChannel with {} elements", json.size(), channel.size());
        }
        std::copy(json.begin(), json.end(), channel.begin());
        return channel;
    }
    Json channel = json;
    for (const auto& [name, alias] : {std::pair{"base_url", "baseUrl"}, std::pair{"api_key", "apiKey"},
                                      std::pair{"fallback_enabled", "fallbackEnabled"}}) {
        if (!json.contains(alias)) continue;
        if (json.contains(name)) return fail("duplicate field `{}`", name);
        channel[name] = member_or_null(json, alias);
    }
    return channel;
}

std::optional<std::string_view> preset_base_url(std::string_view provider) {
    if (provider == "glm") return "https://open.bigmodel.cn/api/v1";
    if (provider == "zai") return "https://api.z.ai/api/v1";
    if (provider == "deepseek") return "https://api.deepseek.com";
    if (provider == "openai") return "https://api.openai.com/v1";
    return std::nullopt;
}

bool is_valid_label(std::string_view label) {
    return !is_blank(label) && label.size() <= kMaxLabelBytes;
}

bool is_direct(const ByokChannel& channel) {
    return channel.path == "direct";
}

std::vector<std::string> sorted_models(const std::vector<std::string>& models) {
    std::set<std::string> distinct;
    for (const std::string& model : models) {
        if (!is_blank(model)) distinct.emplace(trim(model));
    }
    return {distinct.begin(), distinct.end()};
}

Result<void> normalize(ByokChannel& channel) {
    if (!is_valid_label(channel.id)) return fail("BYOK channel id 无效");
    if (!is_valid_label(channel.name)) return fail("BYOK channel name 无效");
    if (is_direct(channel) && is_blank(channel.api_key)) return fail("BYOK channel {} 缺少 API key", channel.id);
    const auto base_url = preset_base_url(trim(channel.provider));
    if (!base_url) return fail("不支持的 BYOK provider: {}", channel.provider);
    if (!is_one_of(channel.path, {"direct", "gateway"})) return fail("BYOK channel path 必须是 direct 或 gateway");
    channel.models = sorted_models(channel.models);
    if (channel.models.empty()) return fail("BYOK channel {} 至少需要一个模型", channel.id);
    channel.provider = std::string(trim(channel.provider));
    channel.base_url = *base_url;
    channel.priority = std::max(channel.priority, 0);
    return {};
}

std::string slug_id(std::string_view text) {
    std::string slug;
    while (!text.empty()) {
        const std::string_view character = first_characters(text, 1);
        slug += is_bare_key(character) || character == "." ? character : "_";
        text.remove_prefix(character.size());
    }
    return slug;
}

}  // namespace

Result<ByokChannel> ByokChannel::from_json(const Json& json) {
    const Json members = TRY(in_written_form(json));
    ByokChannel channel;
    TRY(read_into(channel.id, members, "id"));
    TRY(read_into(channel.name, members, "name"));
    TRY(read_into(channel.provider, members, "provider"));
    TRY(read_into(channel.base_url, members, "base_url"));
    TRY(read_into(channel.api_key, members, "api_key"));
    TRY(read_into(channel.models, members, "models"));
    TRY(read_into(channel.path, members, "path"));
    TRY(read_into(channel.priority, members, "priority"));
    TRY(read_into(channel.fallback_enabled, members, "fallback_enabled"));
    TRY(read_into(channel.enabled, members, "enabled"));
    remember_secret(fmt::format("BYOK channel {}", channel.id), channel.api_key);
    return channel;
}

TARVEL_JSON_WRITER(ByokChannel, id, name, provider, base_url, api_key, models, path, priority, fallback_enabled,
                   enabled)

Result<ByokPlan> parse_byok_plan(std::string_view plan) {
    const std::string name = ascii_lower(trim(plan));
    if (name == "pro") return ByokPlan::pro;
    if (name == "basic") return ByokPlan::basic;
    if (name == "team" || name == "enterprise") {
        return fail("Team BYOK 由工作区管理员通过托管网关管理，成员端不能修改本地配置");
    }
    return fail("BYOK workspace plan 不可用，请先同步工作区权限");
}

Result<ByokChannels> validate_byok_channels(ByokPlan plan, ByokChannels channels) {
    for (ByokChannel& channel : channels) TRY(normalize(channel));
    std::ranges::stable_sort(channels, {}, [](const auto& channel) { return std::tie(channel.priority, channel.id); });
    if (!std::in_range<std::int32_t>(channels.size())) return fail("BYOK channel 数量过多");
    for (std::int32_t position = 0; ByokChannel & channel : channels) channel.priority = position++;
    if (plan == ByokPlan::basic && !std::ranges::all_of(channels, is_direct)) {
        return fail("Basic BYOK 仅支持直连 channel");
    }
    return channels;
}

std::optional<ByokChannel> channel_to_apply(const ByokChannels& channels) {
    for (const ByokChannel& channel : channels) {
        if (channel.enabled && is_direct(channel)) return channel;
    }
    return std::nullopt;
}

std::string_view kind_name(StoredListFailure /*failure*/) {
    return "stored_list_refused";
}

KindedResult<ByokChannels, StoredListFailure> load_byok_channels(ByokPlan plan) {
    const auto stored = TRY(read_credential(kCredentialKey));
    auto channels = parse_json_as<ByokChannels>(stored.value_or("[]"));
    if (!channels) return fail_as(StoredListFailure::refused, "BYOK channel 数据损坏");
    auto valid = validate_byok_channels(plan, *std::move(channels));
    if (!valid) return fail_as(StoredListFailure::refused, std::move(valid).error());
    return *std::move(valid);
}

Result<ByokChannels> store_byok_channels(ByokPlan plan, ByokChannels channels) {
    ByokChannels valid = TRY(validate_byok_channels(plan, std::move(channels)));
    TRY(write_credential(kCredentialKey, json_text(valid)));
    return valid;
}

Result<void> delete_byok_channels() {
    return delete_credential(kCredentialKey);
}

void remember_stored_byok_keys() {
    const auto stored = read_credential(kCredentialKey).value_or(std::nullopt);
    // Reading a channel remembers its key.
    std::ignore = parse_json_as<ByokChannels>(stored.value_or("[]"));
}

std::string byok_channel_comment(const ByokChannel& channel) {
    return fmt::format("{}id={} provider={} path={} priority={} fallback={}", kChannelCommentPrefix,
                       slug_id(channel.id), slug_id(channel.provider), slug_id(channel.path), channel.priority,
                       channel.fallback_enabled);
}

bool is_byok_channel_comment(std::string_view line) {
    return trim_start(line).starts_with(kChannelCommentPrefix);
}

}  // namespace tarvel

#include "plugins/shared_plugins.h"

#include "account/token_refresh.h"
#include "activity/activity_log.h"
#include "base/redaction.h"
#include "base/text.h"
#include "plugins/add_marketplace.h"

namespace tarvel {
namespace {

std::string shared_plugins_url(std::string_view admin_base) {
    return net::join_url(admin_base, "/api/v1/me/shared-plugins");
}

Result<Exchange> call_as_member(std::string_view admin_base, const AdminCall& call) {
    std::string token = TRY(require_access_token(kSignedOutText));
    return call_with_refresh(admin_base, token, call);
}

/// `redact_text` alone knows only web addresses, and a Git source may have any scheme.
std::string without_credentials(std::string_view source) {
    return redact_text(source.contains("://") ? sanitize_url(source).value_or(std::string(kRedacted)) : source);
}

}  // namespace

Result<std::string> list_shared_plugins(std::string_view admin_base) {
    const auto get = [&](std::string_view token) { return admin_get(shared_plugins_url(admin_base), token); };
    Exchange exchange = TRY(call_as_member(admin_base, get));
    return exchange.read_text("共享列表请求失败: ");
}

Result<void> share_plugin(std::string_view admin_base, std::string_view name, std::string_view source,
                          std::optional<std::string_view> category) {
    const std::string body = json_text({{"category", category}, {"name", name}, {"source", source}});
    const auto post = [&](std::string_view token) {
        return admin_post_json(shared_plugins_url(admin_base), token, body, kDefaultAdminTimeout);
    };
    const Exchange exchange = TRY(call_as_member(admin_base, post));
    return prefixed("分享失败: ", exchange.check());
}

Result<std::string> install_shared_plugin(std::string_view source) {
    source = trim(source);
    if (source.empty()) return fail("source 为空，无法安装");
    // The agent would read it as an option.
    if (source.starts_with('-')) return fail("source 不能以 - 开头，无法安装");
    const Path agent = TRY(require_codex_cli());

    const std::string shown = without_credentials(source);
    const Json payload = {{"source", shown}, {"kind", "shared"}};
    const auto record_refusal = [&](std::string_view detail) {
        record_activity("skill.download", "安装共享插件失败 · " + shown, "failed", payload,
                        replace_all(detail, source, shown));
    };
    TRY(add_marketplace(agent, source, record_refusal));
    record_activity("skill.download", "安装共享插件 · " + shown, "ok", payload);
    return fmt::format("已注册来源「{}」；请在 Codex 插件面板启用", source);
}

}  // namespace tarvel

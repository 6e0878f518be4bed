/*
 * Asks the admin server for the configuration of a workspace, in two ways. `fetch_me_config` finds
 * the token and the workspace itself and parses the answer, while `fetch_config` works on the
 * caller's snapshot and hands back the raw text. Both go through `call_with_refresh`, so a 401
 * leads to one refresh and one repeat.
 */
#include "account/me_config.h"

#include "account/active_workspace.h"
#include "account/device.h"
#include "account/token_refresh.h"
#include "base/json_fields.h"
#include "base/json_read.h"
#include "base/known_secrets.h"
#include "base/version.h"

namespace tarvel {

Result<MeConfig> MeConfig::from_json(const Json& json) {
    MeConfig config;
    TARVEL_JSON_READ_FIELDS(config, json, token, base_url, models, workspace_id, workspace_plan);
    TARVEL_JSON_READ_FIELDS_IF_PRESENT(config, json, supported_reasoning_levels, default_reasoning_effort);
    // Registered as soon as it is read, so that no caller gets a config whose token is not yet
    // known as a secret. Without a workspace id the label ends in "server-default".
    remember_secret(fmt::format("gateway token of {}", config.workspace_id.value_or("server-default")), config.token);
    return config;
}

Result<MeConfig> parse_me_config(std::string_view text) {
    // The names are those of the seven members that `from_json` reads.
    return parse_json_record<MeConfig>(text, {"token", "base_url", "models", "workspace_id", "workspace_plan",
                                              "supported_reasoning_levels", "default_reasoning_effort"});
}

std::string me_config_url(std::string_view admin_base, std::optional<std::string_view> workspace) {
    return workspace_url(admin_base, "/api/v1/me/config", workspace);
}

Result<MeConfig> fetch_me_config(std::string_view admin_base) {
    // A local copy is enough, because a refresh stores the new tokens before it changes this one.
    std::string token = TRY(require_access_token());
    const std::string url = me_config_url(admin_base, stored_workspace_id());
    const auto get = [&](std::string_view bearer) { return admin_get(url, bearer, kShortAdminTimeout); };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, get));
    const std::string body = TRY(exchange.read_text("拉取配置失败: "));
    return prefixed("配置解析失败: ", parse_me_config(body));
}

Result<std::string> fetch_config(std::string_view admin_base, TokenSnapshot& tokens,
                                 std::optional<std::string_view> workspace) {
    const auto get = [&](std::string_view token) {
        return admin_send({.url = me_config_url(admin_base, workspace),
                           .headers = {net::bearer(token),
                                       device_id_header(),
                                       {"X-Client-Version", app_version()},
                                       {"X-Client-Platform", std::string(kClientPlatform)}}},
                          kDefaultAdminTimeout);
    };
    Exchange exchange = TRY(call_with_refresh(admin_base, tokens, get));
    // A 401 that gets this far answers the repeated request, so the fresh token was refused too.
    if (exchange.has_status(401)) return fail("refresh 后仍 401（会话已失效）");
    return exchange.read_text("config 请求失败: ", "读取响应失败: ");
}

}  // namespace tarvel

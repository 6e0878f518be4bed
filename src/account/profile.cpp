/*
 * Tells who is signed in, fetches the member's profile and gets a link to the console. Both
 * requests start from the stored access token and go through `call_with_refresh`, so a 401 leads
 * to one refresh and one repeat. The fixture modes answer before the credential store or the
 * network is touched: either mode for the user, but only the models one for the profile.
 */
#include "account/profile.h"

#include "account/active_workspace.h"
#include "account/credential_keys.h"
#include "account/token_refresh.h"
#include "account/workspaces.h"
#include "base/json_read.h"
#include "fixtures/models_interaction.h"
#include "fixtures/onboarding.h"
#include "platform/credentials.h"

namespace tarvel {
namespace {

struct ConsoleAuthUrlResponse {
    std::string url;

    static Result<ConsoleAuthUrlResponse> from_json(const Json& json) {
        ConsoleAuthUrlResponse response;
        TRY(read_into(response.url, json, "url"));
        return response;
    }
};

std::string fixture_profile() {
    const WorkspaceItem workspace = fixture_workspace();
    return json_text({
        {"billing",
         {{"balance_micros", 1'000'000},
          {"plan", "pro"},
          {"subscription_quota_micros", 1'000'000},
          {"subscription_used_micros", 0},
          {"wallet_micros", 1'000'000}}},
        {"email", "models-acceptance@example.invalid"},
        {"models", Json::array({"gpt-5.6-terra", "gpt-5.6-sol"})},
        {"plan", "pro"},
        {"workspace",
         {{"id", workspace.id}, {"kind", workspace.type}, {"name", workspace.name}, {"role", workspace.role}}},
    });
}

// A refresh replaces `token` for the caller too, so a second request starts with the new one.
Result<Exchange> request_profile(std::string_view admin_base, std::string& token,
                                 std::optional<std::string_view> workspace) {
    const std::string url = workspace_url(admin_base, "/api/v1/me", workspace);
    return call_with_refresh(admin_base, token, [&](std::string_view bearer) { return admin_get(url, bearer); });
}

}  // namespace

Result<std::optional<std::string>> logged_in_user() {
    if (models_interaction_fixture_mode()) return "controlled-models-user";
    if (codex_onboarding_fixture_mode()) return "controlled-onboarding-user";
    const auto refresh_token = TRY(read_credential(kRefreshTokenKey));
    auto user_id = read_credential(kUserIdKey);
    // Without a refresh token the stored id decides, and is returned as it was read, be it an id,
    // nullopt or an error. With one, the user counts as signed in even if the id is missing or
    // cannot be read, and "signed-in" stands in for it.
    if (!refresh_token) return user_id;
    return user_id.value_or(std::nullopt).value_or("signed-in");
}

Result<std::string> fetch_me_profile(std::string_view admin_base) {
    if (models_interaction_fixture_mode()) return fixture_profile();
    std::string token = TRY(require_access_token(kSignedOutText));
    const auto workspace = stored_workspace_id();
    Exchange exchange = TRY(request_profile(admin_base, token, workspace));
    // A 403 is taken as a refusal of the workspace only if the request named one and was not a
    // repeat after a refresh. After a repeat, the 403 goes to the caller and the selection stays.
    if (workspace && exchange.has_status(403) && !exchange.repeated) {
        // A failure here does not matter to this answer, since the next request names no workspace
        // either way.
        std::ignore = deselect_workspace(*workspace);
        exchange = TRY(request_profile(admin_base, token, std::nullopt));
    }
    return exchange.read_text("profile 请求失败: ");
}

Result<std::string> console_auth_url(std::string_view admin_base, std::string_view next) {
    std::string token = TRY(require_access_token());
    const std::string url = net::join_url(admin_base, "/api/v1/me/console-auth-code");
    const auto post = [&](std::string_view bearer) {
        return admin_post_json(url, bearer, json_text({{"next", next}}));
    };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, post));
    const std::string body = TRY(exchange.read_text("生成 console 登录链接失败: ", "读取 console 登录链接失败: "));
    const auto link =
        TRY(prefixed("解析 console 登录链接失败: ", parse_json_record<ConsoleAuthUrlResponse>(body, {"url"})));
    // An empty link still parses as a text, so it needs its own check.
    if (link.url.empty()) return fail("console 登录链接为空");
    return link.url;
}

}  // namespace tarvel

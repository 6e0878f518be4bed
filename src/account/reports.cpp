/*
 * Makes three calls to the admin server, each of which needs a non-empty access token and sends
 * nothing without one. Only the request for the feedback token goes through `call_with_refresh`.
 * The version and error reports are sent once, so a 401 to them changes no tokens and signs nobody
 * out.
 */
#include "account/reports.h"

#include "account/device.h"
#include "account/token_refresh.h"
#include "base/json.h"
#include "base/redaction.h"
#include "base/version.h"

namespace tarvel {

Result<std::string> fetch_feedback_token(std::string_view admin_base) {
    std::string token = TRY(require_nonempty_access_token());
    const std::string url = net::join_url(admin_base, "/api/v1/me/feedback-token");
    const auto get = [&](std::string_view bearer) { return admin_get(url, bearer); };
    Exchange exchange = TRY(call_with_refresh(admin_base, token, get));
    return exchange.read_text("feedback token 请求失败: ", "读取 feedback token 响应失败: ");
}

Result<std::string> post_version_report(std::string_view admin_base) {
    const std::string token = TRY(require_nonempty_access_token());
    const Json body = {
        {"deviceId", get_or_create_device_id()}, {"platform", kClientPlatform}, {"version", app_version()}};
    return admin_post_json(net::join_url(admin_base, "/api/v1/me/version"), token, json_text(body)).read_text("");
}

void post_error_report(const ErrorReport& report) {
    const auto token = require_nonempty_access_token();
    if (!token) return;
    // Message and stack are masked here, as the body is built, so callers can pass them raw. A
    // missing stack stays missing.
    const Json body = {
        {"appVersion", app_version()}, {"codexVersion", report.codex_version},
        {"kind", report.kind},         {"message", redact_secrets(report.message)},
        {"platform", kClientPlatform}, {"stack", report.stack.transform(redact_secrets)},
    };
    admin_post_json(net::join_url(default_admin_base(), "/api/v1/me/error"), *token, json_text(body));
}

}  // namespace tarvel

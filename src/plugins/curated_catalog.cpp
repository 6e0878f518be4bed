/*
 * Fetches the catalog's text from the admin server, either with a fixed access token or with
 * tokens that can be refreshed on the way. Both ways share the same request and the same judgement
 * of the answer.
 */
#include "plugins/curated_catalog.h"

#include "account/device.h"
#include "account/token_refresh.h"
#include "base/unicode.h"

namespace tarvel {
namespace {

Exchange request_catalog(std::string_view admin_base, std::string_view access_token) {
    return admin_send({.url = net::join_url(admin_base, "/api/v1/me/marketplace"),
                       .headers = {net::bearer(access_token), device_id_header()}},
                      kDefaultAdminTimeout);
}

/// The text is stored as it came, so bad bytes are refused rather than replaced.
Result<std::string> read_catalog(Exchange exchange) {
    // Tested before the general check, so that a 401 gets its own message, which asks the user to
    // sign in again. One that remains after a refresh ends here too.
    if (exchange.has_status(401)) return fail("鉴权失败（请重新登录）");
    TRY(prefixed("marketplace 请求失败: ", exchange.check()));
    auto text = TRY(prefixed("读取响应失败: ", exchange.answer->read_bytes()));
    if (!is_valid_utf8(text)) return fail("读取响应失败: the body is not valid UTF-8");
    return text;
}

}  // namespace

Result<std::string> fetch_curated_marketplace(std::string_view admin_base, std::string_view access_token) {
    return read_catalog(request_catalog(admin_base, access_token));
}

Result<std::string> fetch_curated_marketplace(std::string_view admin_base, TokenSnapshot& tokens) {
    // The token is a parameter, so that the request can be repeated with a new one.
    const auto request = [&](std::string_view token) { return request_catalog(admin_base, token); };
    Exchange exchange = TRY(call_with_refresh(admin_base, tokens, request));
    return read_catalog(std::move(exchange));
}

}  // namespace tarvel

/*
 * Builds addresses for the admin server and sends requests to it. The GET and POST helpers only
 * fill in a request; `admin_send` sets the transport rules and returns the outcome as an
 * `Exchange`, whose `read_text` checks the status before it touches the body.
 */
#include "account/admin_request.h"

#include <atomic>

#include "base/settings.h"
#include "platform/environment.h"

namespace tarvel {
namespace {

std::atomic<AdminRequestWatcher> request_watcher = nullptr;

}  // namespace

std::string default_admin_base() {
    return env_var("TARVEL_ADMIN_URL").value_or(std::string(settings::kAdminUrl));
}

bool is_valid_workspace_id(std::string_view id) {
    return !id.empty() && id.find_first_not_of("-0123456789abcdefABCDEF") == std::string_view::npos;
}

std::string workspace_url(std::string_view admin_base, std::string_view path,
                          std::optional<std::string_view> workspace) {
    std::string url = net::join_url(admin_base, path);
    // The query is appended without looking for an existing one, so `path` must not carry its own
    // `?`.
    if (workspace && is_valid_workspace_id(*workspace)) url.append("?workspace=").append(*workspace);
    return url;
}

Result<void> Exchange::check() const {
    if (!answer) return fail(answer.error());
    if (answer->is_error()) return fail(answer->status_description());
    return {};
}

Result<std::string> Exchange::read_text(std::string_view request_prefix, std::string_view read_prefix) {
    // Returns early on a transport failure or an error status, so `answer` holds a response when
    // the next line dereferences it.
    TRY(prefixed(request_prefix, check()));
    return prefixed(read_prefix, answer->read_text());
}

Exchange admin_send(net::Request request, Duration timeout) {
    // This and the next two assignments replace whatever the caller put in those fields.
    request.timeouts.overall = timeout;
    request.proxy = net::default_proxy(request.url);
    request.trust = net::Trust::built_in;
    // Loaded once into a local, so that the null test and the call use the same pointer even if
    // another thread replaces it. Must come before the move below, while the request is still
    // whole.
    if (const AdminRequestWatcher watcher = request_watcher) watcher(request);
    return {net::send(std::move(request))};
}

void watch_admin_requests(AdminRequestWatcher watcher) {
    request_watcher = watcher;
}

Exchange admin_get(std::string_view url, std::string_view token, Duration timeout) {
    return admin_send({.url = std::string(url), .headers = {net::bearer(token)}}, timeout);
}

Exchange admin_post_json(std::string_view url, std::string_view token, std::string_view body, Duration timeout) {
    return admin_send({.method = "POST",
                       .url = std::string(url),
                       .headers = {net::bearer(token), net::json_content_type()},
                       .body = std::string(body)},
                      timeout);
}

}  // namespace tarvel

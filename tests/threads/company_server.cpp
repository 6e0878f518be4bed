/*
 * Answers the text of a request with the text of an answer. A sign-in's access token is refused
 * until a refresh has traded the refresh token for one that ends in `kRefreshed`; the session is
 * then read back from that token and goes into the gateway token. The answer counter and the
 * rotation switch are shared by all requests, and are atomic so that concurrent ones can use them.
 */
#include "threads/company_server.h"

#include <atomic>
#include <thread>

#include <fmt/core.h>

#include "base/json.h"
#include "unit/support/scripted_server.h"

namespace tarvel {
namespace {

/// Marks a token that a refresh has handed out.
constexpr char kRefreshed = '+';
constexpr std::string_view kRefreshSuffix = "-refresh";

/// Of a header, a query parameter or a JSON member: what follows `start` up to the next delimiter.
std::string value_after(const std::string& request, std::string_view start) {
    const auto found = request.find(start);
    if (found == request.npos) return "";
    const auto value = found + start.size();
    // Without a delimiter the count becomes huge, and `substr` stops at the end of the request.
    return request.substr(value, request.find_first_of("\r&\" ", value) - value);
}

std::string refresh_answer(const std::string& request) {
    const std::string refresh = value_after(request, R"("refresh":")");
    const auto suffix = refresh.find(kRefreshSuffix);
    if (suffix == refresh.npos) return http_answer(401);
    // Each refresh token is new, as the server hands it out.
    const std::string session = refresh.substr(0, suffix);
    // From `s1-refresh` come `s1+` and `s1-refresh+`; the next refresh gives `s1+` again and
    // `s1-refresh++`, as the session is what stands before the suffix.
    return http_answer(200, json_text({{"access", session + kRefreshed}, {"refresh", refresh + kRefreshed}}));
}

std::atomic<int> config_answers = 0;
std::atomic<bool> rotating = false;

std::string config_answer(const std::string& session, const std::string& workspace) {
    // One increment gives each request its own number, which sets both the delay (5, 42, 79 and 41
    // ms for the first four) and the suffix of a rotated token.
    const int answer = config_answers++;
    // Of different lengths, so that a sync that began earlier may well end later.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + answer * 37 % 75));
    std::string token = gateway_token(session, workspace);
    if (rotating) token += fmt::format("#{}", answer);
    const Json config = {{"token", token},
                         {"base_url", "http://127.0.0.1:9/v1"},
                         {"models", {"gpt-5"}},
                         {"workspace_id", workspace.empty() ? Json(nullptr) : Json(workspace)},
                         {"workspace_plan", "pro"}};
    return http_answer(200, json_text(config));
}

}  // namespace

std::string signed_in_access_token(std::string_view session) {
    return std::string(session);
}

std::string signed_in_refresh_token(std::string_view session) {
    return fmt::format("{}{}", session, kRefreshSuffix);
}

std::string gateway_token(std::string_view session, std::string_view workspace) {
    return fmt::format("gw-{}-{}", session, workspace.empty() ? "none" : workspace);
}

void rotate_gateway_tokens(bool on) {
    rotating = on;
}

std::string issued_as(std::string_view token) {
    // `gw-s1-a1#7` becomes `gw-s1-a1`; without a `#`, `find` gives `npos` and the whole token
    // stays.
    return std::string(token.substr(0, token.find('#')));
}

std::string company_answer(const std::string& request) {
    if (request.starts_with("POST /api/v1/auth/refresh ")) return refresh_answer(request);
    std::string access = value_after(request, "Authorization: Bearer ");
    if (!access.ends_with(kRefreshed)) return http_answer(401);
    access.pop_back();
    // Without the parameter the workspace is empty: `gateway_token` then ends in `-none`, and
    // `workspace_id` is null.
    if (request.starts_with("GET /api/v1/me/config")) return config_answer(access, value_after(request, "?workspace="));
    if (request.starts_with("GET /api/v1/me/policy")) return http_answer(200, "{}");
    return http_answer(404);
}

}  // namespace tarvel

#include "account/admin_request.h"
#include "account/handoff.h"
#include "account/me_config.h"
#include "account/policy.h"
#include "account/profile.h"
#include "account/reports.h"
#include "account/usage.h"
#include "account/workspaces.h"
#include "platform/user_folders.h"
#include "unit/account/fresh_session.h"
#include "unit/support/scripted_server.h"

namespace tarvel {
namespace {

/// Each request as "GET /api/v1/me", without its query, and the time that it was given.
std::vector<std::pair<std::string, Duration>> sent_requests;

void note_admin_request(const net::Request& request) {
    const auto path = request.url.find("/api/");
    const auto query = request.url.find('?');
    sent_requests.emplace_back(request.method + " " + request.url.substr(path, query - path),
                               *request.timeouts.overall);
}

/// Signed in with a stale access token, so that every endpoint that refreshes also sends its request twice.
class AdminTimeouts : public FreshSession {
protected:
    AdminTimeouts() {
        must(write_active_workspace("a1"));
        profile.set_env("TARVEL_ADMIN_URL", server.url());
        watch_admin_requests(note_admin_request);
    }
    ~AdminTimeouts() override { watch_admin_requests(nullptr); }

    const ScriptedServer server{[](const std::string& request) {
        if (request.starts_with("POST /api/v1/auth/refresh ")) {
            return http_answer(200, R"({"access": "new", "refresh": "newer"})");
        }
        return request.contains("Bearer new\r\n") ? http_answer(200, "{}") : http_answer(401);
    }};
};

TEST_F(AdminTimeouts, EachEndpointKeepsItsOwn) {
    using std::chrono::seconds;
    using Call = std::function<void(const std::string& admin_base)>;
    const Call profile = [](const std::string& base) { std::ignore = fetch_me_profile(base); };
    const Call quota = [](const std::string& base) { std::ignore = fetch_org_quota(base); };
    const struct {
        std::string_view request;
        seconds timeout;
        Call call;
    } endpoints[] = {
        {"POST /api/v1/auth/refresh", seconds(30), profile},
        {"GET /api/v1/me/config", seconds(30),
         [](const std::string& base) {
             TokenSnapshot tokens = must(snapshot_tokens());
             std::ignore = fetch_config(base, tokens, "a1");
         }},
        {"GET /api/v1/me/config", seconds(15), [](const std::string& base) { std::ignore = fetch_me_config(base); }},
        {"GET /api/v1/me", seconds(30), profile},
        {"GET /api/v1/me/workspaces", seconds(15),
         [](const std::string& base) { std::ignore = fetch_workspaces(base); }},
        {"POST /api/v1/me/workspace/select", seconds(15),
         [](const std::string& base) { std::ignore = select_workspace(base, "a1", true); }},
        {"POST /api/v1/me/console-auth-code", seconds(15),
         [](const std::string& base) { std::ignore = console_auth_url(base, "/"); }},
        {"GET /api/v1/me/policy", seconds(6), [](const std::string& base) { policy_disabled_plugins(base); }},
        {"GET /api/v1/me/policy", seconds(20),
         [](const std::string& base) {
             put_file(*handoff_marker_path(), "");
             handoff_visible(base);
         }},
        {"GET /api/v1/me/policy", seconds(20), quota},
        {"GET /api/v1/me/usage", seconds(30), quota},
        {"GET /api/v1/me/feedback-token", seconds(30),
         [](const std::string& base) { std::ignore = fetch_feedback_token(base); }},
        {"POST /api/v1/me/version", seconds(15),
         [](const std::string& base) { std::ignore = post_version_report(base); }},
        {"POST /api/v1/me/error", seconds(15), [](const std::string&) { post_error_report({.message = "boom"}); }},
    };
    for (const auto& [request, timeout, call] : endpoints) {
        must(store_tokens("old", "older"));
        sent_requests.clear();
        call(server.url());

        int seen = 0;
        for (const auto& [what, given] : sent_requests) {
            if (what != request) continue;
            ++seen;
            EXPECT_EQ(given, timeout) << request;
        }
        EXPECT_GT(seen, 0) << request << " was never sent";
    }
}

}  // namespace
}  // namespace tarvel

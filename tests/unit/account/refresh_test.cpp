#include "account/me_config.h"
#include "activity/activity_log.h"
#include "unit/account/fresh_session.h"
#include "unit/support/scripted_server.h"

namespace tarvel {
namespace {

using Refresh = FreshSession;

/// Takes only the access token "new", and answers a refresh with `refresh_answer`.
ScriptedServer::Script admin_server(const std::string& refresh_answer) {
    return [=](const std::string& request) {
        if (request.starts_with("POST /api/v1/auth/refresh ")) return refresh_answer;
        return request.contains("Bearer new\r\n") ? http_answer(200, "the config") : http_answer(401);
    };
}

TEST_F(Refresh, KeepsASyncsSnapshotCurrentAndLeavesTheVoiceRunning) {
    const ScriptedServer server(admin_server(http_answer(200, R"({"access": "new", "refresh": "newer"})")));
    must(store_tokens("old", "older"));
    TokenSnapshot ours = must(snapshot_tokens());
    TokenSnapshot overtaken = ours;
    voice_stops = 0;

    EXPECT_EQ(must(fetch_config(server.url(), ours, "a")), "the config");
    EXPECT_TRUE(check_token_snapshot(ours));
    EXPECT_EQ(voice_stops, 0);
    const std::string repeated = server.requests().at(2);
    for (const auto* part : {"?workspace=a ", "X-Device-Id: ", "X-Client-Version: ", "X-Client-Platform: windows"}) {
        EXPECT_TRUE(repeated.contains(part)) << part;
    }

    EXPECT_EQ(error_of(fetch_config(server.url(), overtaken, "a")), kSessionChangedText);
    EXPECT_EQ(server.requests().size(), 4) << "an overtaken sync must not spend the new refresh token";
}

TEST_F(Refresh, ASecond401EndsTheFetch) {
    const ScriptedServer server(admin_server(http_answer(200, R"({"access": "useless", "refresh": "newer"})")));
    must(store_tokens("old", "older"));
    TokenSnapshot tokens = must(snapshot_tokens());

    EXPECT_EQ(error_of(fetch_config(server.url(), tokens, std::nullopt)), "refresh 后仍 401（会话已失效）");
    EXPECT_EQ(error_of(fetch_me_config(server.url())),
              fmt::format("拉取配置失败: {}/api/v1/me/config: status code 401", server.url()));
}

TEST_F(Refresh, ARevocationClearsAllThatItCan) {
    const ScriptedServer server(admin_server(http_answer(401)));
    must(store_tokens("old", "older"));
    const std::string store_error = break_store(Operation::remove, "access_token");
    voice_stop_outcome = fail("still running");

    EXPECT_EQ(error_of(fetch_me_config(server.url())),
              fmt::format("SESSION_REVOKED：会话已撤销，本机清理失败：{}; still running", store_error));
    EXPECT_EQ(stored("refresh_token"), std::nullopt);
    EXPECT_EQ(read_activity_tail(1).at(0).status, "failed");
}

TEST_F(Refresh, TheAdminServerIsNotTrustedOnTheSystemsWord) {
    const ScriptedServer server(http_answer(200), ScriptedServer::Security::tls);
    put_file(profile.home() / "roots.pem", server.certificate());
    profile.set_env("SSL_CERT_FILE", path_text(profile.home() / "roots.pem"));
    must(store_tokens("old", "older"));

    EXPECT_TRUE(error_of(fetch_me_config(server.url())).contains("self-signed certificate"));
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tarvel

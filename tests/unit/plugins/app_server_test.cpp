#include "plugins/app_server.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "unit/support/results.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

TEST(AppServerReply, KeepsTheCompleteSkillsInTheOrderOfTheirPaths) {
    const auto reply = parse_app_server_reply(R"({"id":2,"result":{"data":[
        {"skills":[{"name":"b","path":"/b","enabled":true},{"name":"x","path":"/x","enabled":"yes"},7]},
        {"skills":{"name":"y","path":"/y","enabled":true}},
        {"skills":[{"name":"z","path":"/z"},{"name":"a","path":"/a","enabled":false}]}]}})");

    EXPECT_EQ(must(std::get<SkillsReply>(reply.value())),
              (std::vector<RuntimeSkill>{{"a", "/a", false}, {"b", "/b", true}}));
}

TEST(AppServerReply, IsNothingForOtherLines) {
    for (const char* line : {"", "starting up", "[1]", R"({"id":1.0})", R"({"id":"1"})", R"({"id":3})",
                             R"({"method":"remoteControl/status/changed"})"}) {
        EXPECT_FALSE(parse_app_server_reply(line)) << line;
    }
}

/// The server is a shell script, which notes its process id first.
class ScriptedAppServer : public testing::Test {
protected:
    void SetUp() override {
        if (executable_name("codex") != "codex") GTEST_SKIP() << "needs a shell";
    }

    SkillsReply ask(std::string_view script, Duration reply_limit = 30s) {
        const Path server = profile.home() / "codex";
        put_file(server, fmt::format("#!/bin/sh\ncd \"$CODEX_HOME\"; echo $$ >pid\n{}\n", script));
        std::filesystem::permissions(server, std::filesystem::perms::owner_all);
        return list_runtime_skills(server, profile.home(), "/projects/a", reply_limit);
    }

    bool server_exists() const {
        return path_exists(Path("/proc") / trim(file_content(profile.home() / "pid").value_or("none")));
    }

    TestProfile profile;
};

TEST_F(ScriptedAppServer, IsAskedInOrderAndHeardThroughItsNoise) {
    const auto skills = must(ask(R"(
        head -n 1 >requests
        printf 'starting\n{"method":"note"}\r\n{"id":1,'; printf '"result":{}}\r\n'
        head -n 2 >>requests
        printf '%100000s\n' long
        printf '{"id":2,"result":{"data":[{"skills":[{"name":"a","path":"/a","enabled":true}]}]}}')"));

    EXPECT_EQ(skills, (std::vector<RuntimeSkill>{{"a", "/a", true}}));
    EXPECT_EQ(file_content(profile.home() / "requests"),
              R"({"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{"experimentalApi":true},)"
              R"("clientInfo":{"name":"tarvel-plugin-readback","version":"0.7.1"}}})"
              "\n"
              R"({"jsonrpc":"2.0","method":"initialized","params":{}})"
              "\n"
              R"({"id":2,"jsonrpc":"2.0","method":"skills/list","params":{"cwds":["/projects/a"],"forceReload":true}})"
              "\n");
}

TEST_F(ScriptedAppServer, EachMisbehaviourHasItsErrorAndLeavesNoProcess) {
    const std::string handshake = R"(read line; echo '{"id":1}'; read line; read line;)";
    const std::pair<std::string, std::string_view> cases[] = {
        {"read line; exit 3", "Codex app-server 在 skills/list 前退出"},
        {R"(printf '\377\n{"id":1}\n')", "Codex app-server 在 skills/list 前退出"},
        {R"(echo '{"id":1,"error":null}')", "initialize 返回错误"},
        {R"(echo '{"id":2,"error":1}')", "Codex app-server initialize 响应顺序无效"},
        {R"(read line; exec <&-; echo '{"id":1}')", "Codex app-server 请求写入失败: Broken pipe (os error 32)"},
        {handshake + "kill -9 $$", "Codex app-server 在 skills/list 前退出"},
        {handshake + R"(echo '{"id":1}')", "Codex app-server skills/list 响应顺序无效"},
        {handshake + R"(echo '{"id":2,"error":{"code":-1}}')", R"(skills/list 返回错误: {"code":-1})"},
        {handshake + R"(echo '{"id":2,"result":{"data":{}}}')", "skills/list 响应缺少 result.data"},
    };
    for (const auto& [script, error] : cases) {
        EXPECT_EQ(error_of(ask(script + "; exec sleep 600")), error) << script;
        EXPECT_FALSE(server_exists()) << script;
    }
}

TEST_F(ScriptedAppServer, NeitherSilenceNorEndlessNoiseOutlastsTheLimit) {
    EXPECT_EQ(error_of(ask("exec yes noise", 200ms)), "Codex app-server initialize 超时");
    EXPECT_FALSE(server_exists());
    EXPECT_EQ(error_of(ask(R"(echo '{"id":1}'; exec sleep 600)", 2s)), "Codex app-server skills/list 超时");
    EXPECT_FALSE(server_exists());
}

TEST(AppServer, ReportsAnAgentThatCannotStart) {
    const TestProfile profile;
    const auto skills = list_runtime_skills(profile.home() / "missing", profile.codex_home(), profile.home());
    EXPECT_TRUE(error_of(skills).starts_with("Codex app-server 启动失败: ")) << error_of(skills);
}

}  // namespace
}  // namespace tarvel

// The window's thread routes every call while workers rewrite a long `config.toml`: a change of the file waits on a
// worker of its own, and a call that only reads the file is answered at once. ThreadSanitizer judges the threads; a
// watchdog ends the program when the window waits on a lock that a worker holds.

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "account/credential_keys.h"
#include "account/keychain.h"
#include "account/tokens.h"
#include "app/commands.h"
#include "base/json.h"
#include "codex_config/codex_files.h"
#include "codex_config/edit_config.h"
#include "codex_config/mcp_servers.h"
#include "headless/memory_store.h"
#include "host/router.h"
#include "sync/ensure.h"
#include "threads/company_server.h"
#include "threads/run_together.h"
#include "unit/support/results.h"
#include "unit/support/scripted_server.h"
#include "unit/support/test_profile.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

/// Codex adds a table for every folder that the user trusts, and some users trust thousands.
constexpr int kProjects = 6000;
/// For the window's calls alone, which only route. The work that they start always answers, however long it takes.
constexpr auto kWindowDeadline = 60s;

std::string long_config() {
    std::string text;
    for (int project = 0; project < kProjects; ++project) {
        text += fmt::format("[projects.'C:\\Users\\me\\work\\p{}']\ntrust_level = \"trusted\"\n\n", project);
    }
    return text;
}

std::size_t project_tables(std::string_view text) {
    std::size_t tables = 0;
    for (std::size_t at = text.find("\n[projects."); at != std::string_view::npos;
         at = text.find("\n[projects.", at + 1)) {
        ++tables;
    }
    return tables + (text.starts_with("[projects.") ? 1 : 0);
}

/// What the page was answered, by the id of its call.
class Page {
public:
    host::Router::Send send() {
        return [this](std::string_view json) {
            const Json answer = must(parse_json(json));
            const std::scoped_lock lock(mutex_);
            answers_[answer.at("id").get<int>()] = answer;
            answered_.notify_all();
        };
    }

    bool answered(int id) {
        const std::scoped_lock lock(mutex_);
        return answers_.contains(id);
    }

    Json wait_for(int id) {
        std::unique_lock lock(mutex_);
        answered_.wait(lock, [&] { return answers_.contains(id); });
        return answers_.at(id);
    }

private:
    std::mutex mutex_;
    std::condition_variable answered_;
    std::map<int, Json> answers_;
};

/// Keeps the lock of `config.toml` for as long as it lives, as a worker does while it rewrites the file.
class HeldConfig {
public:
    HeldConfig()
        : holder_([this] {
              std::ignore = edit_config([this](std::string_view text) -> EditResult<std::string> {
                  held_.set_value();
                  released_.get_future().wait();
                  return std::string(text);
              });
          }) {
        held_.get_future().wait();
    }

    ~HeldConfig() { released_.set_value(); }

private:
    std::promise<void> held_;
    std::promise<void> released_;
    std::jthread holder_;
};

class WindowThread : public testing::Test {
protected:
    WindowThread() {
        memory_store::reset();
        profile.set_env("TARVEL_ADMIN_URL", server.url());
        put_file(profile.codex_home() / "config.toml", long_config());
        must(store_tokens(signed_in_access_token("s1"), signed_in_refresh_token("s1")));
        must(keychain_set(kActiveWorkspaceKey, "a1"));
        must(ensure_codex_config(server.url()));
    }

    ~WindowThread() override { memory_store::reset(); }

    void route(int id, std::string_view command, Json args) {
        router.receive(host::Sender::own_page, json_text({{"id", id}, {"cmd", command}, {"args", std::move(args)}}),
                       page.send());
    }

    TestProfile profile;
    const ScriptedServer server{company_answer};
    const host::Router router{all_commands()};
    Page page;
};

TEST_F(WindowThread, RoutesEveryCallWhileWorkersRewriteALongConfig) {
    enum Call { hand_back = 1, clean_up, add_server, switch_plugin, list_servers };
    std::optional<HeldConfig> held(std::in_place);
    std::jthread sync([&] { std::ignore = ensure_codex_config(server.url()); });

    run_together({{"window",
                   [&] {
                       route(hand_back, "set_chatgpt_login", {{"enabled", true}});
                       route(clean_up, "cleanup_codex_managed", Json::object());
                       route(add_server, "add_mcp_server",
                             {{"name", "added"}, {"command", "npx"}, {"args", Json::array({"-y", "pkg"})}});
                       route(switch_plugin, "set_plugin_enabled", {{"plugin", "atlas@local"}, {"enabled", false}});
                       route(list_servers, "list_mcp_servers", Json::object());
                       EXPECT_TRUE(page.answered(list_servers));
                       held.reset();
                   }}},
                 kWindowDeadline);

    for (const int call : {hand_back, clean_up, switch_plugin}) page.wait_for(call);
    EXPECT_EQ(page.wait_for(add_server).at("ok"), true) << page.wait_for(add_server);
    sync.join();

    const std::string text = file_content(*codex_config_path()).value_or("");
    EXPECT_EQ(project_tables(text), kProjects);
    const std::vector<McpServer> servers = list_mcp_servers();
    EXPECT_TRUE(std::ranges::any_of(servers, [](const McpServer& server) { return server.name == "added"; }));
}

}  // namespace
}  // namespace tarvel

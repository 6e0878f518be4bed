// Syncs, workspace switches, sign-outs and sign-ins, MCP and plug-in edits and voice starts, all at once. The program
// is built with ThreadSanitizer, which ends it at the first race; a watchdog ends it when the threads stop finishing.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "account/active_workspace.h"
#include "account/credential_keys.h"
#include "account/keychain.h"
#include "account/session_state.h"
#include "account/tokens.h"
#include "base/json.h"
#include "codex_config/codex_files.h"
#include "codex_config/config_readers.h"
#include "codex_config/mcp_servers.h"
#include "codex_config/toml_values.h"
#include "headless/memory_store.h"
#include "platform/credentials.h"
#include "plugins/plugin_switch.h"
#include "sync/ensure.h"
#include "sync/resync.h"
#include "threads/company_server.h"
#include "threads/run_together.h"
#include "threads/session_history.h"
#include "unit/support/results.h"
#include "unit/support/scripted_server.h"
#include "unit/support/test_profile.h"
#include "voice/start_stop.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;
constexpr int kRounds = 6;
/// Far more than a round takes, even with the stop of a sidecar that has to be killed.
constexpr auto kRoundDeadline = 60s;
const std::vector<std::string> kWorkspaces = {"a1", "b2", "c3"};
const std::vector<std::string> kPlugins = {"atlas", "beacon", "cinder", "delta"};
constexpr std::string_view kMarketplace = "local";

template <class T>
void expect_ok(const Result<T>& result, std::string_view what) {
    EXPECT_TRUE(result) << what << ": " << result.error();
}

std::uint16_t unused_port() {
    boost::asio::io_context io;
    const boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint().port();
}

/// The plug-ins of Codex's own marketplace, which each sync lists in `config.toml`.
void put_local_marketplace(const Path& codex_home) {
    const Path root = codex_home / ".tmp" / "plugins";
    put_file(root / ".agents" / "plugins" / "marketplace.json", json_text({{"name", kMarketplace}}));
    for (const std::string& plugin : kPlugins) {
        put_file(root / "plugins" / plugin / ".codex-plugin" / "plugin.json", json_text({{"name", plugin}}));
    }
}

class SessionRace : public testing::Test {
protected:
    SessionRace() {
        memory_store::reset();
        set_voice_stop(stop_voice_sidecar);
        profile.set_env("TARVEL_ADMIN_URL", server.url());
        profile.set_env("TARVEL_VOICE_PORT", std::to_string(unused_port()));
        put_local_marketplace(profile.codex_home());
    }

    ~SessionRace() override {
        std::ignore = stop_voice();
        set_voice_stop(nullptr);
        memory_store::reset();
    }

    /// The session as the store has it now, or nullopt when signed out. Only the thread that changes it may ask.
    std::optional<std::string> session() const {
        if (!must(read_credential(kAccessTokenKey))) return std::nullopt;
        return fmt::format("s{}", sign_ins);
    }

    std::set<std::string> gateway_tokens(const std::optional<std::string>& session,
                                         const std::vector<std::optional<std::string>>& workspaces) const {
        std::set<std::string> tokens;
        for (const auto& workspace : workspaces) {
            if (session) tokens.insert(gateway_token(*session, workspace.value_or("")));
        }
        return tokens;
    }

    void sign_in() {
        const std::string next = fmt::format("s{}", sign_ins + 1);
        history.make(gateway_tokens(next, {stored_workspace_id()}), [&] {
            must(store_tokens(signed_in_access_token(next), signed_in_refresh_token(next)));
            ++sign_ins;
        });
    }

    /// As the page signs out: each deletion is a call of its own.
    void sign_out() {
        history.make({}, [] {
            for (const std::string_view key : {kAccessTokenKey, kRefreshTokenKey, kUserIdKey}) {
                expect_ok(keychain_delete(key), key);
            }
        });
    }

    /// As the page switches: it stores the choice, resyncs for it, and puts the old one back when that fails.
    void switch_workspace(const std::string& workspace) {
        const std::optional<std::string> old = stored_workspace_id();
        const std::optional<std::string> signed_in = session();
        history.make(gateway_tokens(signed_in, {workspace}), [&] {
            expect_ok(keychain_set(kActiveWorkspaceKey, workspace), "keychain_set");
            if (resync_config_ws(server.url(), workspace)) return;
            history.also_current(gateway_tokens(signed_in, {old}));
            expect_ok(old ? keychain_set(kActiveWorkspaceKey, *old) : keychain_delete(kActiveWorkspaceKey), "restore");
        });
    }

    /// Signs in and out and switches workspaces, one change after another.
    std::function<void()> session_changer(int round) {
        return [this, round] {
            // Every other round changes fast, so that many syncs are overtaken, and each of their writes shows. The
            // others leave time for voice starts.
            const bool fast = round % 2 == 0;
            rotate_gateway_tokens(fast);
            sync_pause = fast ? 1ms : 30ms;
            const auto pause = fast ? 10ms : 20ms;
            // An odd number of sign-ins and -outs flips the session's state, an even one keeps it.
            const int steps = round % 3 == 2 ? 11 : 9;
            for (int step = 0; step < steps; ++step) {
                // Fast, signed out for longer, so that a sync that a sign-out overtook has time to write if it wrongly
                // may. Calm, signed in for longer, so that a voice start has time to succeed.
                const int stay = fast ? (session() ? 1 : 3) : (session() ? 4 : 1);
                std::this_thread::sleep_for(pause * (1 + step % 3) * stay);
                if (step % 2 == 0) {
                    session() ? sign_out() : sign_in();
                } else {
                    switch_workspace(kWorkspaces[(round + step) % kWorkspaces.size()]);
                }
            }
            changes_done = true;
        };
    }

    /// Syncs until the session stops changing, and twice more. Notes when the syncs that succeeded began.
    std::function<void()> syncer(const std::function<bool()>& sync) {
        return [this, sync] {
            for (int tail = 0; tail < 2; tail += changes_done ? 1 : 0) {
                const SessionHistory::Tick began = history.now();
                if (sync()) {
                    const std::scoped_lock lock(mutex);
                    successful_syncs.insert(began);
                }
                // Each sync that writes cancels a voice start under way, so in a calm round they leave it time.
                std::this_thread::sleep_for(sync_pause.load());
            }
        };
    }

    /// Watches the gateway token in `config.toml`: each one that a sync writes must be the session's at that moment.
    /// A write that a sign-out or a switch should have stopped shows here.
    std::function<void()> token_watcher() {
        return [this] {
            // A token that differs from the one read before was written after that read, and so after `since`.
            SessionHistory::Tick since = history.now();
            std::optional<std::string> seen = read_config_bearer_token();
            while (!changes_done) {
                std::this_thread::sleep_for(1ms);
                const SessionHistory::Tick next_since = history.now();
                const std::optional<std::string> token = read_config_bearer_token();
                if (token && token != seen) {
                    ++written_tokens;
                    EXPECT_TRUE(history.was_current_since(issued_as(*token), since))
                        << "a sync wrote " << *token << " for a session that had ended";
                }
                seen = token;
                since = next_since;
            }
        };
    }

    /// Adds, edits and removes servers whose names only this thread uses.
    std::function<void()> mcp_editor(int thread, int round) {
        return [this, thread, round] {
            std::map<std::string, std::string>& servers = mcp_servers[thread];
            for (int step = 0; step < 6; ++step) {
                const std::string command = fmt::format("run-{}-{}", round, step);
                if (step % 3 == 1 && !servers.empty()) {
                    // An edit: the old entry goes, and a new one comes under the same name.
                    const std::string name = servers.rbegin()->first;
                    expect_ok(remove_mcp_server(name), name);
                    expect_ok(add_mcp_server(name, command, {"--edited"}), name);
                    servers[name] = command;
                } else if (step % 3 == 2 && servers.size() > 2) {
                    const std::string name = servers.begin()->first;
                    expect_ok(remove_mcp_server(name), name);
                    servers.erase(name);
                } else {
                    const std::string name = fmt::format("t{}_r{}_s{}", thread, round, step);
                    expect_ok(add_mcp_server(name, command, {}), name);
                    servers[name] = command;
                }
            }
        };
    }

    /// Switches the two plug-ins that only this thread switches, each on and off a few times.
    std::function<void()> plugin_switcher(std::size_t thread, int round) {
        return [this, thread, round] {
            for (int step = 0; step < 12; ++step) {
                const std::size_t plugin = thread * 2 + step % 2;
                const bool enabled = (round + step / 2) % 2 == 0;
                const std::string id = fmt::format("{}@{}", kPlugins[plugin], kMarketplace);
                expect_ok(set_plugin_enabled(id, enabled), id);
                plugin_states[plugin] = enabled;
            }
        };
    }

    /// Starts the voice sidecar again and again until the session settles, and stops it now and then.
    std::function<void()> voice_user() {
        return [this] {
            for (int step = 0; !changes_done; ++step) {
                std::ignore = step % 4 == 3 ? stop_voice() : start_voice();
                std::this_thread::sleep_for(20ms);
            }
        };
    }

    Jobs round_jobs(int round) {
        changes_done = false;
        return {
            {"session", session_changer(round)},
            {"apply_codex_config", syncer([this] { return apply_codex_config_worker(server.url())["ok"] == true; })},
            {"resync_config", syncer([this] { return resync_config_worker(server.url()).has_value(); })},
            {"token watcher", token_watcher()},
            {"mcp edits 0", mcp_editor(0, round)},
            {"mcp edits 1", mcp_editor(1, round)},
            {"plug-in switches 0", plugin_switcher(0, round)},
            {"plug-in switches 1", plugin_switcher(1, round)},
            {"voice", voice_user()},
        };
    }

    /// What the edit threads have written is all there, and nothing that they have removed.
    void expect_no_lost_edit(std::string_view when) {
        const std::string text = file_content(*codex_config_path()).value_or("");
        ASSERT_TRUE(check_toml(text)) << when << "\n" << text;

        std::map<std::string, std::string> found;
        for (const McpServer& server : list_mcp_servers()) {
            if (!server.managed) found[server.name] = server.command;
        }
        std::map<std::string, std::string> written;
        for (const auto& servers : mcp_servers) written.insert(servers.begin(), servers.end());
        EXPECT_EQ(found, written) << when;

        const std::map<std::string, bool> states = read_config_plugin_states(text);
        for (std::size_t plugin = 0; plugin < kPlugins.size(); ++plugin) {
            const std::string id = fmt::format("{}@{}", kPlugins[plugin], kMarketplace);
            if (!plugin_states[plugin]) continue;
            EXPECT_TRUE(states.contains(id) && states.at(id) == plugin_states[plugin]) << when << ": " << id;
        }
    }

    static std::optional<std::string> written_gateway_token() {
        return read_config_bearer_token().transform(issued_as);
    }

    /// The files follow the session as the last change left it: a sync that began after it wrote for it, signed out
    /// no sync writes and no voice sidecar runs, and one more sync still writes for it.
    void expect_files_follow_session(int round) {
        const auto now = session();
        if (!now) {
            EXPECT_FALSE(voice_sidecar_status().running) << "round " << round << ": a voice sidecar outlived sign-out";
            EXPECT_FALSE(resync_config_worker(server.url())) << "round " << round;
            return;
        }
        const std::string expected = gateway_token(*now, stored_workspace_id().value_or(""));
        if (successful_syncs.contains(history.now())) {
            EXPECT_EQ(written_gateway_token(), expected) << "round " << round;
        }
        expect_ok(resync_config_worker(server.url()), fmt::format("round {}", round));
        EXPECT_EQ(written_gateway_token(), expected) << "round " << round;
    }

    TestProfile profile;
    const ScriptedServer server{company_answer};
    SessionHistory history;
    int sign_ins = 0;
    std::atomic<bool> changes_done = false;
    std::atomic<std::chrono::milliseconds> sync_pause = 1ms;
    std::atomic<int> written_tokens = 0;
    std::mutex mutex;
    std::set<SessionHistory::Tick> successful_syncs;    ///< When each sync that succeeded began.
    std::map<std::string, std::string> mcp_servers[2];  ///< Name to command, by thread.
    std::optional<bool> plugin_states[4];               ///< As each was last switched.
};

TEST_F(SessionRace, LosesNoEditAndWritesOnlyForTheSessionThatIsCurrent) {
    sign_in();
    switch_workspace(kWorkspaces[0]);
    must(resync_config_worker(server.url()));

    for (int round = 0; round < kRounds; ++round) {
        successful_syncs.clear();
        run_together(round_jobs(round), kRoundDeadline);

        expect_no_lost_edit(fmt::format("round {}, as the threads left it", round));
        expect_files_follow_session(round);
        expect_no_lost_edit(fmt::format("round {}, after one more sync", round));
    }
    EXPECT_GT(written_tokens, kRounds) << "the watcher saw too few syncs write to judge them";
}

}  // namespace
}  // namespace tarvel

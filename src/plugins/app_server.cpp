/*
 * Starts the Codex app server as a child process and asks it for the skills of one folder, with
 * one JSON message to a line. The order is fixed: "initialize" and its reply, the "initialized"
 * notice, then "skills/list" and its reply. `Conversation` cuts the output into lines, queues the
 * replies among them, and hands them out in the order they came.
 */
#include "plugins/app_server.h"

#include <deque>

#include "base/json.h"
#include "platform/process.h"

namespace tarvel {
namespace {

constexpr std::string_view kEndedEarly = "Codex app-server 在 skills/list 前退出";

/// A conversation with a running app server, which ends with it. The server exits as soon as its input closes, even
/// with a request pending, so the pipe stays open to the end.
class Conversation {
public:
    Conversation(Child server, Duration reply_limit) : server_(std::move(server)), reply_limit_(reply_limit) {}

    Result<void> send(std::optional<int> id, std::string_view method, const Json& params) {
        Json message = {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
        // In JSON-RPC a message without an id is a notification and gets no reply, so no `receive`
        // may follow it.
        if (id) message["id"] = *id;
        const std::string line = json_text(with_sorted_members(message)) + '\n';
        return prefixed("Codex app-server 请求写入失败: ", server_.write(line));
    }

    /// The next reply, which must be the one to `method`.
    template <class Reply>
    Reply receive(std::string_view method) {
        const Stopwatch stopwatch;
        // The limit covers the whole wait: output that holds no reply does not start it anew. A
        // reply that is already queued is taken without reading, even after the output has ended.
        while (replies_.empty() && !ended_ && stopwatch.elapsed() < reply_limit_) {
            read_output(stopwatch.remaining(reply_limit_));
        }
        if (replies_.empty()) return ended_ ? fail(kEndedEarly) : fail("Codex app-server {} 超时", method);

        AppServerReply reply = std::move(replies_.front());
        replies_.pop_front();
        // A failed handshake is reported as such even when another reply is awaited. A successful
        // one passes on, and is out of order unless it is the one wanted.
        if (const auto* handshake = std::get_if<InitializeReply>(&reply)) TRY(*handshake);
        if (auto* wanted = std::get_if<Reply>(&reply)) return std::move(*wanted);
        return fail("Codex app-server {} 响应顺序无效", method);
    }

private:
    void read_output(Duration limit) {
        const auto bytes = server_.read_while_alive(Child::Stream::output, limit);
        // The end of the output also ends its last line.
        for (const char byte : bytes.value_or("\n")) {
            if (byte == '\n') {
                take_line(std::exchange(line_, {}));
            } else {
                line_ += byte;
            }
        }
        // This must come after the loop: `take_line` drops every line once it is set, and the last
        // line would be lost.
        if (!bytes) ended_ = true;
    }

    void take_line(std::string_view line) {
        // The check needs the whole line, since a read may end in the middle of a character. Bad
        // bytes end the conversation, but replies queued before them can still be received.
        if (!is_valid_utf8(line)) ended_ = true;
        if (ended_) return;
        if (auto reply = parse_app_server_reply(line)) replies_.push_back(*std::move(reply));
    }

    Child server_;
    Duration reply_limit_;
    // The unfinished line, kept from one read to the next.
    std::string line_;
    std::deque<AppServerReply> replies_;
    bool ended_ = false;
};

}  // namespace

Result<std::vector<RuntimeSkill>> list_runtime_skills(const Path& codex_path, const Path& codex_home,
                                                      const Path& working_folder, Duration reply_limit) {
    const Launch launch{
        .program = codex_path, .args = {"app-server", "--stdio"}, .env = {{"CODEX_HOME", codex_home.string()}}};
    Child server = TRY(prefixed("Codex app-server 启动失败: ", Child::start(launch, {.input = true, .output = true})));
    Conversation conversation(std::move(server), reply_limit);

    const Json client = {{"name", "tarvel-plugin-readback"}, {"version", "0.7.1"}};
    const Json capabilities = {{"experimentalApi", true}};
    TRY(conversation.send(kInitializeId, "initialize", {{"capabilities", capabilities}, {"clientInfo", client}}));
    // A refusal, a timeout or an early end returns here, before anything else is sent.
    TRY(conversation.receive<InitializeReply>("initialize"));
    TRY(conversation.send(std::nullopt, "initialized", Json::object()));

    const Json folders = Json::array({path_text(working_folder)});
    TRY(conversation.send(kSkillsListId, "skills/list", {{"cwds", folders}, {"forceReload", true}}));
    return conversation.receive<SkillsReply>("skills/list");
}

}  // namespace tarvel

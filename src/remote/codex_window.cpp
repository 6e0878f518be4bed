#include "remote/codex_window.h"

#include <thread>

#include "base/json_read.h"
#include "embedded/collect_messages.h"
#include "net/websocket.h"
#include "remote/debugging_port.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr Duration kAnswerTime = 3s;
constexpr int kMessagesPerCall = 50;
constexpr std::size_t kMessagesShown = 12;
constexpr std::string_view kFocusComposer = "document.querySelector('.ProseMirror')?.focus?.()";

// The editor takes in the focus and the text on its own time.
constexpr Duration kFocusPause = 200ms;
constexpr Duration kInsertPause = 250ms;

Result<net::WebSocket> connect_to_window(const std::stop_token& stop) {
    const auto url = find_codex_page_ws_url();
    if (!url) return fail("Codex CDP 不可达（需以 --remote-debugging-port 启动）");
    return prefixed("CDP 连接失败: ", net::WebSocket::connect(*url, kAnswerTime, stop));
}

/// The whole answer, which holds a `result` or an `error`. Nullopt when none came.
std::optional<Json> cdp_call(net::WebSocket& socket, std::uint64_t id, std::string_view method, const Json& params) {
    if (!socket.send(json_text({{"id", id}, {"method", method}, {"params", params}}))) return std::nullopt;
    const Stopwatch waiting;
    for (int count = 0; count < kMessagesPerCall; ++count) {
        const auto message = socket.receive(waiting.remaining(kAnswerTime));
        if (!message || !message->is_text) break;
        const auto answer = parse_json(message->data);
        if (answer && lenient_member<std::uint64_t>(*answer, "id") == id) return std::make_optional(*answer);
    }
    return std::nullopt;
}

bool is_refusal(const std::optional<Json>& answer) {
    return answer && !member_or_null(*answer, "error").is_null();
}

Json enter_key(std::string_view type) {
    return {{"code", "Enter"},
            {"key", "Enter"},
            {"nativeVirtualKeyCode", 13},
            {"type", type},
            {"windowsVirtualKeyCode", 13}};
}

}  // namespace

Result<void> send_text_to_codex(std::string_view text, const std::stop_token& stop) {
    net::WebSocket socket = TRY(connect_to_window(stop));
    cdp_call(socket, 1, "Runtime.evaluate", {{"expression", kFocusComposer}});
    std::this_thread::sleep_for(kFocusPause);

    const auto inserted = cdp_call(socket, 2, "Input.insertText", {{"text", text}});
    if (!inserted || is_refusal(inserted)) return fail("insertText 失败");
    std::this_thread::sleep_for(kInsertPause);

    // Silence is no failure here: a window that is busy with the prompt answers late, and a retry would send it twice.
    if (is_refusal(cdp_call(socket, 3, "Input.dispatchKeyEvent", enter_key("keyDown")))) {
        return fail("dispatchKeyEvent 失败");
    }
    cdp_call(socket, 4, "Input.dispatchKeyEvent", enter_key("keyUp"));
    socket.close();
    return {};
}

std::vector<std::string> read_codex_messages(const std::stop_token& stop) {
    using Messages = std::vector<std::string>;
    auto socket = connect_to_window(stop);
    if (!socket) return {};
    const auto answer =
        cdp_call(*socket, 1, "Runtime.evaluate", {{"expression", kCollectMessagesScript}, {"returnByValue", true}});
    socket->close();
    if (!answer) return {};
    const auto list = text_member(member_or_null(member_or_null(*answer, "result"), "result"), "value");
    // The script keeps to the last ones, but the window's own scripts can change what it runs on.
    Messages messages = parse_json_as<Messages>(list.value_or("")).value_or(Messages());
    if (messages.size() > kMessagesShown) messages.erase(messages.begin(), messages.end() - kMessagesShown);
    return messages;
}

}  // namespace tarvel

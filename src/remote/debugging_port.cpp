#include "remote/debugging_port.h"

#include <thread>
#include <tuple>

#include "base/json_read.h"
#include "codex_runtime/control.h"
#include "net/http_client.h"
#include "platform/process.h"

namespace tarvel {
namespace {

using namespace std::chrono_literals;

constexpr Duration kExitPause = 800ms;
constexpr Duration kProbeInterval = 500ms;
constexpr int kProbesAfterStart = 20;

net::Request port_request(std::string_view path, Duration limit) {
    return {.url = fmt::format("http://127.0.0.1:{}{}", CODEX_CDP_PORT, path), .timeouts = {.overall = limit}};
}

}  // namespace

bool probe_codex_cdp() {
    const auto response = net::send(port_request("/json/version", 800ms));
    return response && response->status() == 200;
}

std::optional<std::string> find_codex_page_ws_url() {
    const auto body = net::download(port_request("/json", 1500ms), net::kBodyLimit);
    if (!body) return std::nullopt;
    for (const Json& target : parse_json_as<std::vector<Json>>(*body).value_or(std::vector<Json>())) {
        if (text_member(target, "type") == "page") return text_member(target, "webSocketDebuggerUrl");
    }
    return std::nullopt;
}

DebuggingPort ensure_codex_cdp() {
    if (probe_codex_cdp()) return DebuggingPort::open;
    const auto app = find_standalone_codex();
    if (!app) return DebuggingPort::no_standalone_app;

    kill_desktop_apps();
    std::this_thread::sleep_for(kExitPause);
    std::ignore =
        start_detached({.program = *app, .args = {fmt::format("--remote-debugging-port={}", CODEX_CDP_PORT)}});
    for (int probes = 0; probes < kProbesAfterStart; ++probes) {
        std::this_thread::sleep_for(kProbeInterval);
        if (probe_codex_cdp()) return DebuggingPort::open;
    }
    return DebuggingPort::stayed_closed;
}

}  // namespace tarvel

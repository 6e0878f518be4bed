#include "remote/bridge.h"

#include <mutex>

#include "base/diagnostic.h"
#include "base/json.h"
#include "base/json_fields.h"
#include "codex_runtime/store_app.h"
#include "platform/lan_address.h"
#include "remote/debugging_port.h"
#include "remote/pairing.h"
#include "remote/pairing_server.h"

namespace tarvel {
namespace {

std::mutex bridge_mutex;
std::optional<net::HttpServer> server;
std::stop_source server_stop(std::nostopstate);
std::optional<std::string> pair_code;

std::optional<std::string> access_address() {
    const auto address = local_ipv4_address();
    if (!address) return std::nullopt;
    return fmt::format("http://{}:{}", *address, BRIDGE_PORT);
}

KindedResult<void, CodexUnreachable> require_debugging_port() {
    using enum CodexUnreachable;
    const DebuggingPort port = ensure_codex_cdp();
    if (port == DebuggingPort::open) return {};
    if (port == DebuggingPort::stayed_closed) {
        return fail_as(timeout, "timeout: 无法开启 Codex 调试端口（重启 Codex 超时），请重试");
    }
    if (detect_codex_store_app().installed) {
        return fail_as(msix, "msix: 手机遥控需要独立版 Codex；商店/MSIX 版无法启用调试端口");
    }
    return fail_as(no_codex, "no_codex: 未检测到 Codex —— 手机遥控需要 Codex");
}

/// The caller holds `bridge_mutex`.
BridgeStatus current_status() {
    return {.running = server.has_value(),
            .url = server ? access_address() : std::nullopt,
            .pair_code = pair_code,
            .codex_cdp = probe_codex_cdp()};
}

}  // namespace

TARVEL_JSON_WRITER(BridgeStatus, running, url, pair_code, codex_cdp)

std::string_view kind_name(CodexUnreachable reason) {
    using enum CodexUnreachable;
    return reason == timeout ? "timeout" : reason == msix ? "msix" : "no_codex";
}

KindedResult<BridgeStatus, CodexUnreachable> bridge_start() {
    const std::scoped_lock lock(bridge_mutex);
    if (server) return current_status();
    TRY(require_debugging_port());
    pair_code = new_pair_code();
    server_stop = std::stop_source();
    server = TRY(prefixed("LAN server 起不来: ", start_pairing_server(*pair_code, server_stop.get_token())));
    diagnostic("bridge up: {}", access_address().value_or(""));
    return current_status();
}

BridgeStatus bridge_status() {
    const std::scoped_lock lock(bridge_mutex);
    return current_status();
}

BridgeStatus bridge_stop() {
    const std::scoped_lock lock(bridge_mutex);
    if (server) {
        // Closed first, so that a send which the stop cuts short is not answered as if it had gone through.
        server->close();
        server_stop.request_stop();
        server.reset();
    }
    return current_status();
}

}  // namespace tarvel

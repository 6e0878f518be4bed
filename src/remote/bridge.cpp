#include "remote/bridge.h"

#include <cstdint>
#include <mutex>
#include <utility>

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

/// Held by a start while it waits on Codex, so that two starts do not both restart it. Taken before `bridge_mutex`.
std::mutex start_mutex;
/// Guards the state below, and is never held while Codex or its port is waited on.
std::mutex bridge_mutex;
std::optional<net::HttpServer> server;
std::stop_source server_stop(std::nostopstate);
std::optional<std::string> pair_code;
/// Raised by every stop, so that a start which was waiting on Codex meanwhile gives way to the later stop.
std::uint64_t stops = 0;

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

/// The caller holds `bridge_mutex`. The port is probed once it is released.
BridgeStatus server_status() {
    return {.running = server.has_value(), .url = server ? access_address() : std::nullopt, .pair_code = pair_code};
}

BridgeStatus probed(BridgeStatus status) {
    status.codex_cdp = probe_codex_cdp();
    return status;
}

BridgeStatus locked_status() {
    const std::scoped_lock lock(bridge_mutex);
    return server_status();
}

/// Whether the server runs, and the count of stops so far.
std::pair<bool, std::uint64_t> server_standing() {
    const std::scoped_lock lock(bridge_mutex);
    return {server.has_value(), stops};
}

/// Unless it runs already, or a stop came after `stops_before`: that stop was sent later, and stays in force.
KindedResult<BridgeStatus, CodexUnreachable> open_server(std::uint64_t stops_before) {
    const std::scoped_lock lock(bridge_mutex);
    if (server || stops != stops_before) return server_status();
    pair_code = new_pair_code();
    server_stop = std::stop_source();
    server = TRY(prefixed("LAN server 起不来: ", start_pairing_server(*pair_code, server_stop.get_token())));
    diagnostic("bridge up: {}", access_address().value_or(""));
    return server_status();
}

}  // namespace

TARVEL_JSON_WRITER(BridgeStatus, running, url, pair_code, codex_cdp)

std::string_view kind_name(CodexUnreachable reason) {
    using enum CodexUnreachable;
    return reason == timeout ? "timeout" : reason == msix ? "msix" : "no_codex";
}

KindedResult<BridgeStatus, CodexUnreachable> bridge_start() {
    const std::scoped_lock starting(start_mutex);
    const auto [running, stops_before] = server_standing();
    if (!running) TRY(require_debugging_port());
    return probed(TRY(open_server(stops_before)));
}

BridgeStatus bridge_status() {
    return probed(locked_status());
}

BridgeStatus bridge_stop() {
    {
        const std::scoped_lock lock(bridge_mutex);
        ++stops;
        if (server) {
            // Closed first, so that a send which the stop cuts short is not answered as if it had gone through.
            server->close();
            server_stop.request_stop();
            server.reset();
        }
    }
    return bridge_status();
}

}  // namespace tarvel

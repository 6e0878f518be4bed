#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "net/http_server.h"
#include "remote/pairing.h"

namespace tarvel {

inline constexpr std::uint16_t BRIDGE_PORT = 8777;

/// What a paired phone can ask of the Codex window.
struct CodexWindow {
    std::function<std::vector<std::string>()> read_messages;
    std::function<Result<void>(std::string_view text)> send_text;
};

/// The answer to one request of the phone: its page to anyone who addresses us by an IPv4 address and our port, from
/// our page or from no page at all, and the API only past `gate` as well.
net::ServerResponse answer_phone(const net::ServerRequest& request, PairingGate& gate, const CodexWindow& window);

/// Serves the phone's page on every IPv4 interface, and its API to whoever presents `code` in the header `x-pair`.
/// `stop` cuts short a request that is waiting for Codex.
Result<net::HttpServer> start_pairing_server(std::string code, const std::stop_token& stop);

}  // namespace tarvel

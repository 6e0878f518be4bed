#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "base/result.h"
#include "net/http_server.h"

namespace tarvel {

inline constexpr std::uint16_t BRIDGE_PORT = 8777;

/// Serves the phone's page on every IPv4 interface, and its API to whoever presents `code` in the header `x-pair`.
/// `stop` cuts short a request that is waiting for Codex.
Result<net::HttpServer> start_pairing_server(std::string code, std::stop_token stop);

}  // namespace tarvel

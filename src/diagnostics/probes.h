#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/probe_result.h"
#include "net/http_client.h"

// The smallest real request that a model can answer. A probe blocks, and every problem ends up in its result.

namespace tarvel {

/// The model gateway, and how to reach it.
struct Gateway {
    std::string base_url;
    std::string token;
    std::optional<net::Proxy> proxy;
    net::Timeouts timeouts;

    /// A GET of `path` below the base, with the token.
    net::Request request(std::string_view path) const;
};

/// Asks for the answer in one piece. The latency is the time until its head has arrived.
ProbeResult probe_responses(const Gateway& gateway, std::string_view model, std::optional<std::string_view> effort);

/// Asks for a stream, as Codex does, and reads it only up to the first event that tells success from failure.
ProbeResult probe_responses_stream(const Gateway& gateway, std::string_view model,
                                   std::optional<std::string_view> effort);

}  // namespace tarvel

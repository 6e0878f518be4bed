#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json_fwd.h"
#include "forwards.h"
#include "net/http_server.h"

namespace tarvel::voice_sidecar {

/// The line that the desktop program writes to our standard input.
struct HandOff {
    std::string gateway;  ///< Its origin.
    std::string instance;
    std::string local_token;  ///< What clients on this machine must present.
    std::string token;        ///< What we present to the gateway, and to nobody else.

    static Result<HandOff> from_json(const Json& json);
};

/// Whom we serve: requests addressed to our port on this machine, and from no web page but the program's own.
/// A page elsewhere could otherwise rebind its name to us, or call us across origins.
struct Audience {
    std::uint16_t port = 0;
    /// Set by the desktop program, which alone knows it. Without it, no request from a web page is taken.
    std::optional<std::string> page_origin;
};

/// Refuses whom we do not serve, and answers the health check, on the spot: whatever calls wait for the gateway, a
/// health check never waits behind them. Nullopt for a call to forward.
std::optional<net::ServerResponse> answer_at_once(const HandOff& hand_off, const Audience& audience,
                                                  const net::ServerRequest& request);

/// The lanes of our requests: releases have one of their own, so that a hang-up goes through at once, however many
/// set-ups wait for the gateway.
inline constexpr std::size_t kLanes = 2;
std::size_t lane_of(const net::ServerRequest& request);

/// Forwards the set-up or release of a call that `answer_at_once` let through. See docs/server-api.md. A call that the
/// gateway set up but that is not handed over, since its answer is unusable, or its client or we have given up on it,
/// is released there.
net::ServerResponse forward_call(const HandOff& hand_off, const Forwards& forwards, const net::ServerRequest& request);

}  // namespace tarvel::voice_sidecar

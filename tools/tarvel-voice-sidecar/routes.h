#pragma once

#include <string>

#include "base/json_fwd.h"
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

/// Answers the health check, and forwards the set-up and release of a call. See docs/server-api.md.
net::ServerResponse answer(const HandOff& hand_off, const net::ServerRequest& request);

}  // namespace tarvel::voice_sidecar

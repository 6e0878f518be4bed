#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/result.h"

namespace tarvel::net {

struct WebSocketMessage {
    bool is_text = true;
    std::string data;
};

/// The client's end of a WebSocket. Its calls block, and belong to one thread. Dropping it cuts the connection.
class WebSocket {
public:
    /// Connects to a "ws" or "wss" address, never through a proxy, and trusts the system's root certificates. Follows
    /// up to three redirects, but none from "wss" to "ws". `limit` is for each step of connecting, and later for each
    /// `send`. A stop, requested from any thread, makes the call that is waiting and all later ones fail.
    static Result<WebSocket> connect(std::string_view url, Duration limit, const std::stop_token& stop = {});

    WebSocket(WebSocket&&) noexcept;
    WebSocket& operator=(WebSocket&&) noexcept;
    ~WebSocket();

    /// Sends one text message. A failure ends the connection.
    Result<void> send(std::string_view text);

    /// The next message; pings are answered meanwhile. The peer's close is an error. So is the end of `limit`, but
    /// after that the connection can still be used. Without a limit it waits for as long as the peer is there, however
    /// long it says nothing: a peer that vanished unseen, behind a network that went away, is an error within 70
    /// seconds, for the system probes a silent connection, with nothing that reaches the peer's program.
    Result<WebSocketMessage> receive(std::optional<Duration> limit = std::nullopt);

    /// Says goodbye, even after a stop, and waits half a second at most for the peer to do so.
    void close();

private:
    class Connection;
    explicit WebSocket(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace tarvel::net

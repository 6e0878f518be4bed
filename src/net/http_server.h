#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "net/http_client.h"

namespace tarvel::net {

/// A request that has arrived whole, or, for `ServerOptions::at_once`, its head alone.
struct ServerRequest {
    std::string method;
    std::string target;  ///< As it was sent, with its query.
    std::vector<Header> headers;
    std::string body;
    /// Runs from the arrival of its connection: how long its client has waited so far.
    Stopwatch age;

    /// `target` up to its first "?".
    std::string_view path() const;

    /// The value of every header of that name, in any case.
    std::vector<std::string_view> header_values(std::string_view name) const;

    /// Whether it names no origin, as a program's request and a page's plain fetch do, or `page_origin` alone. Without
    /// `page_origin`, no page's request is.
    bool comes_from_page_or_none(std::optional<std::string_view> page_origin) const;
};

struct ServerResponse {
    std::uint16_t status = 200;
    std::vector<Header> headers;  ///< The length is added.
    std::string body;
};

struct ServerOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;  ///< 0 lets the system choose.
    /// A larger body is answered with 413.
    std::size_t body_limit = std::size_t{1} << 20;
    /// How long a client may take to send its request, and again to fetch the answer.
    Duration client_time = std::chrono::seconds(10);
    /// How many requests of one lane the handler is given at once. With 1 it sees them in the order of their arrival.
    std::size_t handler_threads = 1;
    /// Each lane has handler threads of its own, so that no request waits behind those of another lane.
    std::size_t lanes = 1;
    /// The lane of a whole request, below `lanes`. Without it, all go into the first.
    std::function<std::size_t(const ServerRequest&)> lane_of;
    /// Answers on the network thread, what must not wait behind slow handler calls: a health check, a refusal. It sees
    /// the request's head before its body is read, and its `body` is empty. Nullopt reads the body and hands the
    /// request on. It must not block.
    std::function<std::optional<ServerResponse>(const ServerRequest&)> at_once;
};

/// Serves plain HTTP on threads of its own, one request per connection. The handler sees only whole, well-formed
/// requests, so no client can hold up another by being slow. It may block, and an exception from it answers 500.
class HttpServer {
public:
    using Handler = std::function<ServerResponse(const ServerRequest&)>;

    /// Fails when the port cannot be bound.
    static Result<HttpServer> start(ServerOptions options, Handler handler);

    HttpServer(HttpServer&&) noexcept;
    HttpServer& operator=(HttpServer&&) noexcept;

    /// Closes, and waits for the handler calls that have begun.
    ~HttpServer();

    std::uint16_t port() const;

    /// Frees the port and drops every connection before it returns. Requests that were still waiting are not handled.
    void close();

private:
    class Listener;
    explicit HttpServer(std::unique_ptr<Listener> listener);

    std::unique_ptr<Listener> listener_;
};

}  // namespace tarvel::net

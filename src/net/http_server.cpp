/*
 * Serves HTTP with one network thread for all socket work and pools of threads, the lanes, for the
 * handler. The listener turns each accepted socket into a connection, which reads one request,
 * posts it to a lane, has the answer posted back and then closes. Pending operations keep a
 * connection alive, while the listener holds only weak pointers, so one with nothing left to do
 * frees itself. A connection's changing state is touched only on the network thread and therefore
 * has no lock.
 */
#include "net/http_server.h"

#include <algorithm>
#include <array>
#include <deque>
#include <list>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "base/text.h"
#include "base/worker.h"
#include "platform/process.h"
#include "platform/sockets.h"

namespace tarvel::net {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using Tcp = asio::ip::tcp;

constexpr std::uint32_t kHeadLimit = 16 << 10;
constexpr std::size_t kConnectionLimit = 128;

// A deque, because a thread pool can be neither moved nor copied and a deque never relocates its
// elements when it grows at the end. There is at least one lane even if the options ask for none,
// so `lanes.size() - 1` cannot wrap.
std::deque<asio::thread_pool> handler_lanes(const ServerOptions& options) {
    std::deque<asio::thread_pool> lanes;
    for (std::size_t lane = 0; lane < std::max<std::size_t>(options.lanes, 1); ++lane) {
        lanes.emplace_back(options.handler_threads);
    }
    return lanes;
}

/// What the connections of one server share.
struct Service {
    ServerOptions options;
    HttpServer::Handler handler;
    // Must stay below `options`, which its initializer reads: members are initialized in the order
    // of their declaration.
    std::deque<asio::thread_pool> lanes = handler_lanes(options);

    asio::thread_pool& lane_of(const ServerRequest& request) {
        std::size_t lane = 0;
        if (options.lane_of) run_reported("HTTP server", [&] { lane = options.lane_of(request); });
        // Too high a number means the last lane: with two lanes, 7 becomes 1.
        return lanes.at(std::min(lane, lanes.size() - 1));
    }
};

// Moves the body out of the message. When only the head has been read there is no body yet, so the
// early call from `on_head` takes nothing that the later one needs.
ServerRequest plain_request(http::request<http::string_body>& message, const Stopwatch& age) {
    ServerRequest request{message.method_string(), message.target(), {}, std::move(message.body()), age};
    for (const auto& field : message) request.headers.push_back({field.name_string(), field.value()});
    return request;
}

std::uint16_t refusal_status(error_code error) {
    if (error == http::error::body_limit) return 413;
    return error == http::error::header_limit ? 431 : 400;
}

/// One request and its answer. All but the handler's call runs on the network thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Tcp::socket socket, Service& service)
        : socket_(std::move(socket)), deadline_(socket_.get_executor()), service_(service) {
        parser_.header_limit(kHeadLimit);
        parser_.body_limit(service.options.body_limit);
    }

    void start() {
        start_deadline();
        http::async_read_header(socket_, buffer_, parser_, then(&Connection::on_head));
    }

    void drop() {
        error_code ignored;
        socket_.close(ignored);
    }

    bool waits_for_handler() const { return waits_for_handler_; }

private:
    using Completion = std::function<void(error_code, std::size_t)>;

    // The completion holds a shared pointer, so the connection lives as long as an operation is
    // pending. A step that starts no other lets it go, and its destruction closes the socket. This
    // needs a `shared_ptr` to exist already, which is why `start` is separate from the
    // constructor.
    Completion then(void (Connection::*step)(error_code)) {
        return [self = shared_from_this(), step](error_code error, std::size_t) { std::invoke(step, self, error); };
    }

    void start_deadline() {
        // Setting a new expiry cancels the wait before it, so at most one deadline counts. The
        // weak pointer keeps the timer from holding a finished connection for the rest of its
        // time.
        deadline_.expires_after(service_.options.client_time);
        deadline_.async_wait([weak = weak_from_this()](error_code cancelled) {
            if (const auto self = weak.lock(); self && !cancelled) self->drop();
        });
    }

    void on_head(error_code error) {
        if (error) return answer({refusal_status(error)});
        // Before the body, so that a request that is refused costs no more than its head.
        if (const auto response = answer_at_once(plain_request(parser_.get(), age_))) return answer(*response);
        if (!equals_ignoring_ascii_case(parser_.get()[http::field::expect], "100-continue")) return read_body({});
        // The client holds its body back until it sees this interim answer. `response_` is a
        // member because it must outlive the asynchronous write, and `answer` later sets the final
        // status on it.
        response_.result(http::status::continue_);
        http::async_write(socket_, response_, then(&Connection::read_body));
    }

    void read_body(error_code error) {
        if (!error) http::async_read(socket_, buffer_, parser_, then(&Connection::on_request));
    }

    void on_request(error_code error) {
        if (error) return answer({refusal_status(error)});
        // The deadline limits the client, not the handler, so it rests until `answer` starts it
        // again.
        deadline_.cancel();
        ServerRequest request = plain_request(parser_.get(), age_);
        // Set before the request is posted, so that `make_room` does not drop a connection whose
        // answer is being worked on.
        waits_for_handler_ = true;
        asio::thread_pool& lane = service_.lane_of(request);
        asio::post(lane, [self = shared_from_this(), request = std::move(request),
                          network = socket_.get_executor()]() mutable {
            // The 500 stands unless the handler returns something in its place.
            ServerResponse response{500};
            run_reported("HTTP handler", [&] { response = self->service_.handler(request); });
            // Back to the network thread, which alone may touch the socket. The reference moves
            // along, so the lane does not keep the connection alive.
            asio::post(network, [self = std::move(self), response = std::move(response)] { self->answer(response); });
        });
    }

    std::optional<ServerResponse> answer_at_once(const ServerRequest& request) const {
        if (!service_.options.at_once) return std::nullopt;
        std::optional<ServerResponse> response = ServerResponse{500};
        run_reported("HTTP server", [&] { response = service_.options.at_once(request); });
        return response;
    }

    void answer(const ServerResponse& response) {
        waits_for_handler_ = false;
        response_.result(response.status);
        for (const Header& header : response.headers) response_.insert(header.name, header.value);
        response_.keep_alive(false);
        // A 204 carries neither a length nor a body. An answer to HEAD names the length that a GET
        // would have, say 120, but sends no body.
        if (response.status != 204) {
            response_.content_length(response.body.size());
            if (parser_.get().method() != http::verb::head) response_.body() = response.body;
        }
        start_deadline();
        http::async_write(socket_, response_, then(&Connection::on_answered));
    }

    void on_answered(error_code error) {
        // Only the sending side is shut, which tells the client that the answer is complete while
        // its own bytes can still be read. A failed write or shutdown skips the draining.
        if (!error) socket_.shutdown(Tcp::socket::shutdown_send, error);
        drain(error);
    }

    // Closing over unread input resets the connection, and the client would lose the answer.
    void drain(error_code error) {
        // Goes on until the client closes or the deadline started in `answer` drops the socket.
        if (!error) socket_.async_read_some(asio::buffer(discarded_), then(&Connection::drain));
    }

    Tcp::socket socket_;
    const Stopwatch age_;
    asio::steady_timer deadline_;
    Service& service_;
    // The argument is the most that the buffer may grow to, 64 KiB, not its first size.
    boost::beast::flat_buffer buffer_{kHeadLimit * std::size_t{4}};
    http::request_parser<http::string_body> parser_;
    http::response<http::string_body> response_;
    std::array<char, 4096> discarded_{};
    bool waits_for_handler_ = false;
};

}  // namespace

class HttpServer::Listener {
public:
    Listener(ServerOptions options, Handler handler) : service_{std::move(options), std::move(handler)} {}

    ~Listener() {
        // Handlers that are still running use `service_` and post to `network_`, so the lanes are
        // joined before any member is destroyed.
        close();
        for (asio::thread_pool& lane : service_.lanes) lane.join();
    }

    Result<void> listen() {
        error_code error;
        const Tcp::endpoint endpoint(asio::ip::make_address(service_.options.address, error), service_.options.port);
        if (!error) acceptor_.open(endpoint.protocol(), error);
        if (!error) {
            // The handle exists only once the acceptor is open, and the rebinding must be settled
            // before `bind`.
            hide_from_children(acceptor_.native_handle());
            allow_prompt_rebind(acceptor_.native_handle());
            acceptor_.bind(endpoint, error);
        }
        if (!error) acceptor_.listen(Tcp::acceptor::max_listen_connections, error);
        // Port 0 lets the system choose, so the real one is read back.
        if (!error) port_ = acceptor_.local_endpoint(error).port();
        if (error) return fail(console_text(error.message()));
        // Queued before the thread starts, as `run` returns at once when it has no work. The
        // thread's loop enters `run` again after an exception, but ends once `run` has run out of
        // work, which marks the context as stopped.
        accept();
        thread_ = std::thread([this] {
            while (!network_.stopped()) run_reported("HTTP server", [this] { network_.run(); });
        });
        return {};
    }

    // A second call finds the thread already joined and does nothing. It must not come from the
    // network thread, for instance from `at_once`, as that thread would then wait for itself.
    void close() {
        if (!thread_.joinable()) return;
        for (asio::thread_pool& lane : service_.lanes) lane.stop();
        // Sockets are closed on the thread that owns them. Their pending operations then fail, the
        // connections end, and `run` is left without work, so the join below returns.
        asio::post(network_, [this] {
            error_code ignored;
            acceptor_.close(ignored);
            for (const auto& weak : connections_) {
                if (const auto connection = weak.lock()) connection->drop();
            }
        });
        thread_.join();
    }

    std::uint16_t port() const { return port_; }

private:
    void accept() {
        acceptor_.async_accept([this](error_code error, Tcp::socket socket) {
            if (!acceptor_.is_open()) return;
            // The next accept is queued before this socket is looked at, so an error or a refusal
            // does not stop the server from listening.
            accept();
            if (error || !make_room()) return;
            hide_from_children(socket.native_handle());
            const auto connection = std::make_shared<Connection>(std::move(socket), service_);
            connections_.push_back(connection);
            connection->start();
        });
    }

    // A crowd of silent clients must not keep a real one out, so the oldest of them gives way.
    bool make_room() {
        // The expired entries must go first: the code below uses the result of `lock` unchecked,
        // and they would count towards the limit.
        connections_.remove_if([](const auto& weak) { return weak.expired(); });
        if (connections_.size() < kConnectionLimit) return true;
        // New connections are added at the back, so the first match is the oldest. If all 128 are
        // waiting for the handler, none gives way and the new socket is closed.
        const auto oldest =
            std::ranges::find_if(connections_, [](const auto& weak) { return !weak.lock()->waits_for_handler(); });
        if (oldest == connections_.end()) return false;
        oldest->lock()->drop();
        connections_.erase(oldest);
        return true;
    }

    // Declared first so that it is destroyed last: the acceptor belongs to it, and so do the
    // sockets of connections still held in a lane's queue.
    asio::io_context network_;
    Service service_;
    Tcp::acceptor acceptor_{network_};
    std::list<std::weak_ptr<Connection>> connections_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

std::string_view ServerRequest::path() const {
    // Without a question mark, `find` gives `npos` and the whole target is the path; "/a?b=1"
    // gives "/a".
    return std::string_view(target).substr(0, target.find('?'));
}

// The views point into `headers` and last only as long as those strings are unchanged.
std::vector<std::string_view> ServerRequest::header_values(std::string_view name) const {
    std::vector<std::string_view> values;
    for (const Header& header : headers) {
        if (equals_ignoring_ascii_case(header.name, name)) values.emplace_back(header.value);
    }
    return values;
}

bool ServerRequest::comes_from_page_or_none(std::optional<std::string_view> page_origin) const {
    const auto origins = header_values("Origin");
    // A request without the header passes, and one with two is refused whatever they say. When
    // `page_origin` is empty, no header value equals it, so only requests without an `Origin`
    // pass.
    return origins.empty() || (origins.size() == 1 && origins.front() == page_origin);
}

Result<HttpServer> HttpServer::start(ServerOptions options, Handler handler) {
    // On the heap, because the network thread and the connections keep pointers into the listener,
    // which must stay put when the `HttpServer` is moved.
    auto listener = std::make_unique<Listener>(std::move(options), std::move(handler));
    TRY(listener->listen());
    return HttpServer(std::move(listener));
}

HttpServer::HttpServer(std::unique_ptr<Listener> listener) : listener_(std::move(listener)) {}
HttpServer::HttpServer(HttpServer&&) noexcept = default;
HttpServer& HttpServer::operator=(HttpServer&&) noexcept = default;
// Destroys the listener, and so waits for handlers that are still running.
HttpServer::~HttpServer() = default;

std::uint16_t HttpServer::port() const {
    return listener_->port();
}

void HttpServer::close() {
    listener_->close();
}

}  // namespace tarvel::net

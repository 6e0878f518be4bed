/*
 * Turns Beast's asynchronous WebSocket operations into blocking calls that end at a time limit or
 * a stop. An operation is begun with an Outcome, and wait() then runs the io_context on the
 * caller's thread until that Outcome is filled. No thread works in the background, so bytes move
 * only during a call. WebSocket::connect opens a Connection, follows redirects with a new one each
 * time, and keeps the one that succeeds.
 */
#include "net/websocket.h"

#include <functional>
#include <variant>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "net/resolver.h"
#include "net/trust.h"
#include "net/url.h"
#include "platform/process.h"
#include "platform/sockets.h"

namespace tarvel::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using boost::system::error_code;
using Tcp = asio::ip::tcp;
using TlsSocket = asio::ssl::stream<Tcp::socket>;

template <class Socket>
using Stream = beast::websocket::stream<Socket, /*deflateSupported=*/false>;

constexpr int kRedirectLimit = 3;
constexpr std::chrono::milliseconds kGoodbyeTime(500);
/// A silent peer is probed after this, and then every `kProbeInterval`: one that is gone is noticed within 70 seconds.
constexpr std::chrono::seconds kSilenceBeforeProbes(20);
constexpr std::chrono::seconds kProbeInterval(5);

/// A completion handler whose copies share the outcome, so that the operation may outlast the wait for it.
struct Outcome {
    // Empty until the operation has completed.
    std::shared_ptr<std::optional<error_code>> value = std::make_shared<std::optional<error_code>>();

    void operator()(error_code error, std::size_t = 0) const { *value = error; }
};

Result<void> checked(error_code error) {
    if (error) return fail(console_text(error.message()));
    return {};
}

bool is_secure(const Url& url) {
    return url.scheme == "wss" || url.scheme == "https";
}

}  // namespace

class WebSocket::Connection {
public:
    // `limit` applies afresh to each operation, not to the opening as a whole.
    Connection(Duration limit, std::stop_token stop) : limit_(limit), stop_(std::move(stop)) {}

    // Unfinished operations point into the members, so they are ended first.
    ~Connection() { cut(); }

    Result<void> open(const Url& url) {
        // prepare_tls replaces stream_, so it has to come before a socket is opened in it.
        if (is_secure(url)) TRY(prepare_tls(std::string(url.host_without_brackets())));
        TRY(connect_socket(url));
        if (is_secure(url)) {
            TRY(finish([&](const Outcome& done) { tls_socket().async_handshake(TlsSocket::client, done); }));
        }
        const std::string host = url.port ? fmt::format("{}:{}", url.host, *url.port) : url.host;
        const std::string target = url.query ? url.path + "?" + *url.query : url.path;
        Outcome handshake;
        const Result<void> upgraded = finish([&](const Outcome& done) {
            // The copy shares its value with `done`, so a refusal can still be told apart after
            // finish() has returned. answer_ is filled in that case too, and serves the status and
            // redirect().
            handshake = done;
            std::visit([&](auto& stream) { stream.async_handshake(answer_, host, target, done); }, stream_);
        });
        const bool declined = *handshake.value == error_code(beast::websocket::error::upgrade_declined);
        return declined ? fail("status code {}", answer_.result_int()) : upgraded;
    }

    /// Where the server sent us instead of opening the connection. Empty when it did not.
    std::string redirect() const {
        return answer_.result_int() / 100 == 3 ? std::string(answer_[beast::http::field::location]) : "";
    }

    Result<void> send(std::string_view text) {
        // A stop found here leaves the connection open; finish() would cut it.
        if (stop_.stop_requested()) return checked(asio::error::operation_aborted);
        // asio::buffer does not copy `text`. finish() returns only when the write is over or cut()
        // has ended it, so the view is not used afterwards.
        return finish([&](const Outcome& done) {
            std::visit([&](auto& stream) { stream.async_write(asio::buffer(text), done); }, stream_);
        });
    }

    Result<WebSocketMessage> receive(std::optional<Duration> limit) {
        // After a time-out the read stays under way in reading_ and incoming_. The next call takes
        // it up again, since a stream allows only one read at a time; a send() may complete it in
        // the meantime.
        if (!reading_) {
            incoming_.clear();
            std::visit([&](auto& stream) { stream.async_read(incoming_, Outcome(reading_.emplace())); }, stream_);
        }
        TRY(wait(*reading_, limit, stop_));
        TRY(checked(**std::exchange(reading_, std::nullopt)->value));
        const bool is_text = std::visit([](auto& stream) { return stream.got_text(); }, stream_);
        return WebSocketMessage{is_text, beast::buffers_to_string(incoming_.data())};
    }

    void close() {
        const Outcome done;
        std::visit([&](auto& stream) { stream.async_close({}, Outcome(done)); }, stream_);
        // The stop token is empty, so the goodbye is tried even after a stop, and a silent peer
        // holds it up for half a second at most.
        std::ignore = wait(done, kGoodbyeTime, {});
        cut();
    }

private:
    Tcp::socket::lowest_layer_type& socket() {
        return std::visit([](auto& stream) -> auto& { return stream.next_layer().lowest_layer(); }, stream_);
    }

    TlsSocket& tls_socket() { return std::get<Stream<TlsSocket>>(stream_).next_layer(); }

    Result<void> prepare_tls(const std::string& host) {
        const std::string roots = TRY(root_certificates(Trust::system));
        asio::ssl::context tls(asio::ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
        tls.set_verify_mode(asio::ssl::verify_peer);
        error_code error;
        TRY(checked(tls.add_certificate_authority(asio::buffer(roots), error)));
        // The session keeps its own reference to the OpenSSL context, so `tls` may go when this
        // returns.
        stream_.emplace<Stream<TlsSocket>>(context_, tls);
        SSL* session = tls_socket().native_handle();
        // An IP address is checked against the certificate's addresses and sends no server name,
        // which TLS allows for names only. Anything else is taken as a name, both for the check
        // and for SNI.
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), host.c_str()) == 1) return {};
        if (SSL_set1_host(session, host.c_str()) == 1 && SSL_set_tlsext_host_name(session, host.c_str()) == 1)
            return {};
        return fail("invalid host name");
    }

    Result<void> connect_socket(const Url& url) {
        const auto addresses = TRY(resolve_host(url.host_without_brackets(), url.port_or_default()));
        Result<void> connected = fail("the host has no address");
        for (const std::string& address : addresses) {
            // A failed attempt has closed its socket in cut(), so the next address can open it
            // again. The last error is the one reported.
            connected = connect_socket(Tcp::endpoint(asio::ip::make_address(address), url.port_or_default()));
            if (connected) break;
        }
        return connected;
    }

    Result<void> connect_socket(const Tcp::endpoint& endpoint) {
        error_code error;
        TRY(checked(socket().open(endpoint.protocol(), error)));
        hide_from_children(socket().native_handle());
        probe_when_silent(socket().native_handle(), kSilenceBeforeProbes, kProbeInterval);
        return finish([&](const Outcome& done) { socket().async_connect(endpoint, done); });
    }

    /// Runs the operation that `start` begins to its end. Any failure cuts the connection.
    Result<void> finish(const std::function<void(const Outcome&)>& start) {
        const Outcome done;
        start(done);
        Result<void> result = wait(done, limit_, stop_);
        if (result) result = checked(**done.value);
        if (!result) cut();
        return result;
    }

    /// Fails when the time ran out or a stop came before the operation had an outcome.
    Result<void> wait(const Outcome& done, std::optional<Duration> limit, const std::stop_token& stop) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = limit ? Clock::now() + *limit : Clock::time_point::max();
        // A context that was stopped or ran out of work returns at once until it is restarted.
        context_.restart();
        const std::stop_callback wake(stop, [this] { context_.stop(); });
        // Runs one handler at a time, as an operation may take many. Zero means that the deadline
        // passed, the context was stopped or nothing is left to do.
        while (!*done.value && context_.run_one_until(deadline) > 0) {
        }
        if (stop.stop_requested()) return checked(asio::error::operation_aborted);
        return *done.value ? Result<void>() : fail("timed out");
    }

    void cut() {
        error_code ignored;
        // Closing aborts whatever is pending, and running the context to its end delivers those
        // outcomes, so no operation refers to a member or a caller's buffer any more.
        socket().close(ignored);
        context_.restart();
        context_.run();
    }

    Duration limit_;
    std::stop_token stop_;
    // Must stay above stream_, which is built on it and has to be destroyed first.
    asio::io_context context_;
    std::variant<Stream<Tcp::socket>, Stream<TlsSocket>> stream_{std::in_place_index<0>, context_};
    beast::websocket::response_type answer_;
    beast::flat_buffer incoming_;
    std::optional<Outcome> reading_;
};

Result<WebSocket> WebSocket::connect(std::string_view url, Duration limit, const std::stop_token& stop) {
    std::string address(url);
    std::optional<Url> target = parse_url(address);
    if (!target || (target->scheme != "ws" && target->scheme != "wss")) return fail("not a ws:// or wss:// address");
    for (int redirects = 0;; ++redirects) {
        auto connection = std::make_unique<Connection>(limit, stop);
        const Result<void> opened = connection->open(*target);
        if (opened) return WebSocket(std::move(connection));
        if (connection->redirect().empty()) return fail(opened.error());
        // Three redirects are followed and the fourth fails, so open() runs at most four times.
        if (redirects == kRedirectLimit) return fail("too many redirects");

        // Taken before `target` changes: a secure address may lead only to a secure one. "https"
        // counts as "wss" here.
        const bool was_secure = is_secure(*target);
        address = resolve_url(address, connection->redirect()).value_or("");
        target = parse_url(address);
        if (!target) return fail("redirect to an invalid address");
        if (was_secure && !is_secure(*target)) return fail("redirect to an unencrypted address");
    }
}

// Connection is complete only in this file, so the members that move or destroy it are defined
// here. A moved-from WebSocket has no connection, and must not send, receive or close.
WebSocket::WebSocket(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
WebSocket::WebSocket(WebSocket&&) noexcept = default;
WebSocket& WebSocket::operator=(WebSocket&&) noexcept = default;
WebSocket::~WebSocket() = default;

Result<void> WebSocket::send(std::string_view text) {
    return connection_->send(text);
}

Result<WebSocketMessage> WebSocket::receive(std::optional<Duration> limit) {
    return connection_->receive(limit);
}

void WebSocket::close() {
    connection_->close();
}

}  // namespace tarvel::net

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "net/proxy.h"
#include "net/trust.h"

// Blocking HTTP, from any thread. Nothing is carried from one request to the next. An error is one line in English,
// which holds no header, no body and no proxy password.

namespace tarvel::net {

inline constexpr std::size_t kBodyLimit = std::size_t{10} << 20;

struct Header {
    std::string name;
    std::string value;
};

inline Header bearer(std::string_view token) {
    return {"Authorization", "Bearer " + std::string(token)};
}

inline Header json_content_type() {
    return {"Content-Type", "application/json"};
}

/// The slowest that a body may come on average. From the head of the answer on, the body has `grace` and then one
/// second for each `bytes_per_second` bytes that have come: so its deadline moves on with every byte, and a body that
/// trickles is given up however steadily it does, while one that comes at the pace may take as long as it needs.
struct Pace {
    Duration grace;
    std::uint64_t bytes_per_second;
};

struct Timeouts {
    Duration connect = std::chrono::seconds(30);
    /// The longest wait for the head of the answer, and then for each piece of its body.
    std::optional<Duration> stall;
    /// For everything: all redirects, and the reading of the body.
    std::optional<Duration> overall;
    /// A deadline for the body that moves on as it comes.
    std::optional<Pace> slowest;
};

struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<Header> headers;
    std::string body;
    Timeouts timeouts;
    /// None connects directly, whatever the environment says. See `default_proxy`.
    std::optional<Proxy> proxy;
    Trust trust = Trust::system;
    /// A stop ends the request at once, with the error "cancelled".
    std::stop_token stop;
};

class Transfer;

/// An answer of any status, whose head has arrived. Dropping it closes the connection.
class Response {
public:
    Response(Response&&) noexcept;
    Response& operator=(Response&&) noexcept;
    ~Response();

    std::uint16_t status() const;

    /// Whether the status is 400 or above.
    bool is_error() const { return status() >= 400; }

    /// "URL: status code 404", and where the request was redirected from if it was.
    std::string status_description() const;

    /// The first header of that name, in any case.
    std::optional<std::string> header(std::string_view name) const;

    /// The next bytes of the body, as soon as there are any. Empty at its end.
    Result<std::string> read_some();

    /// The rest of the body. More than `limit` bytes are an error, and so is a `Content-Length` above it, before any
    /// of the body is read.
    Result<std::string> read_bytes(std::size_t limit = kBodyLimit);

    /// Like `read_bytes`, with invalid UTF-8 replaced.
    Result<std::string> read_text(std::size_t limit = kBodyLimit);

private:
    friend Result<Response> send(Request request);
    Response(std::unique_ptr<Transfer> transfer, std::string url, std::string first_url);

    std::unique_ptr<Transfer> transfer_;
    std::string url_;
    std::string first_url_;
};

/// Fails only when no answer came. Follows up to five redirects; `Authorization` and the body never leave the origin.
Result<Response> send(Request request);

/// The body of the answer to `request`. An error status is an error here, and so are more than `limit` bytes.
Result<std::string> download(Request request, std::size_t limit);

/// Given each piece of a body as it comes, and the size of the whole if the server named it. Its failure ends the
/// download with that failure.
using BodyPieces = std::function<Result<void>(std::string_view piece, std::optional<std::uint64_t> total_size)>;

/// Like `download`, for a body too large to hold: it hands the pieces to `take` and keeps none of them.
Result<void> download_in_pieces(Request request, std::uint64_t limit, const BodyPieces& take);

}  // namespace tarvel::net

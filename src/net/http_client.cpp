/*
 * Sends a request, follows its redirects and reads the body within a byte limit. `send` starts a
 * new transfer for each hop and hands the last one to the `Response`, which owns the connection
 * from then on. Whole-body reads and piecewise downloads share one loop, so they apply the limit
 * in the same way.
 */
#include "net/http_client.h"

#include "base/text.h"
#include "base/unicode.h"
#include "net/transfer.h"

namespace tarvel::net {
namespace {

constexpr int kMaxRedirects = 5;

/// Where an answer redirects to, if it does.
std::optional<std::string> redirect_location(const Transfer& answer) {
    const auto status = answer.status();
    // Other 3xx statuses, such as 304, and redirects without a `Location` are handed to the caller
    // as ordinary answers.
    const bool redirects = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    return redirects ? answer.header("Location") : std::nullopt;
}

void remove_header(Request& request, std::string_view name) {
    std::erase_if(request.headers, [&](const Header& header) { return equals_ignoring_ascii_case(header.name, name); });
}

// Rewrites the request in place for the next hop. A POST answered with 302 becomes a GET without a
// body, while 307 repeats it as it was. The body is cleared before the origins are compared, so
// the first may go on to another origin and the second may not.
Result<void> follow_redirect(Request& request, std::uint16_t status, std::string_view location) {
    // The location may be relative, so it is resolved against the address of this hop, not of the
    // first.
    const auto target = resolve_url(request.url, location);
    const auto from = parse_url(request.url);
    const auto to = target.and_then(parse_url);
    if (!from || !to) return fail("redirect to an invalid address");

    const bool keeps_method = status == 307 || status == 308 || request.method == "HEAD";
    if (!keeps_method) {
        request.method = "GET";
        request.body.clear();
        remove_header(request, "Content-Type");
    }
    if (!from->same_origin(*to)) {
        // A body can be as secret as the header: that of a refresh is the refresh token.
        if (!request.body.empty()) return fail("redirect would send the request's body to another origin");
        // It is gone for the rest of the chain, even if a later hop leads back to the first
        // origin.
        remove_header(request, "Authorization");
    }
    request.url = *target;
    return {};
}

Result<void> read_pieces(Response& response, std::uint64_t limit, const BodyPieces& take) {
    const auto too_long = [&] { return fail("response body is longer than {} bytes", limit); };
    const auto total_size = parse_integer<std::uint64_t>(response.header("Content-Length").value_or(""));
    // A server that names a size above the limit is refused before it sends any of it.
    if (total_size && *total_size > limit) return too_long();
    for (std::uint64_t received = 0;;) {
        const std::string piece = TRY(response.read_some());
        if (piece.empty()) return {};
        // `received` never exceeds `limit`, so the subtraction cannot wrap, whereas adding the
        // sizes first could. With a limit of 100 and 90 received, a piece of 10 passes and one of
        // 11 is refused before `take` sees it.
        if (piece.size() > limit - received) return too_long();
        received += piece.size();
        TRY(take(piece, total_size));
    }
}

Result<std::string> read_body(Response& response, std::size_t limit) {
    std::string body;
    TRY(read_pieces(response, limit, [&](std::string_view piece, auto) {
        body += piece;
        return Result<void>();
    }));
    return body;
}

}  // namespace

Response::Response(std::unique_ptr<Transfer> transfer, std::string url, std::string first_url)
    : transfer_(std::move(transfer)), url_(std::move(url)), first_url_(std::move(first_url)) {}
// Defaulted here because the header only declares `Transfer`, and `unique_ptr` needs the whole
// type to destroy it.
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

std::uint16_t Response::status() const {
    return transfer_->status();
}

std::string Response::status_description() const {
    const std::string redirected = url_ == first_url_ ? "" : fmt::format(" (redirected from {})", first_url_);
    return fmt::format("{}: status code {}{}", url_, status(), redirected);
}

std::optional<std::string> Response::header(std::string_view name) const {
    return transfer_->header(name);
}

Result<std::string> Response::read_some() {
    return transfer_->read_some();
}

Result<std::string> Response::read_bytes(std::size_t limit) {
    return read_body(*this, limit);
}

Result<std::string> Response::read_text(std::size_t limit) {
    const std::string bytes = TRY(read_bytes(limit));
    return lossy_utf8(bytes);
}

Result<Response> send(Request request) {
    const Stopwatch since_start;
    const std::string first_url = request.url;
    const auto overall = request.timeouts.overall;
    // Counts redirects, not requests: up to six requests are sent, and a redirect in answer to the
    // sixth is the error.
    for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
        // Each hop gets what is left of the original allowance: of 30 seconds, 12 spent on the
        // first leave 18 for the second. Subtracting from the already reduced value would count
        // the earlier hops twice.
        if (overall) request.timeouts.overall = since_start.remaining(*overall);
        auto transfer = std::make_unique<Transfer>();
        TRY(transfer->start(request));
        const auto location = redirect_location(*transfer);
        if (!location) return Response(std::move(transfer), request.url, first_url);
        TRY(follow_redirect(request, transfer->status(), *location));
    }
    return fail("more than {} redirects", kMaxRedirects);
}

Result<std::string> download(Request request, std::size_t limit) {
    Response response = TRY(send(std::move(request)));
    if (response.is_error()) return fail(response.status_description());
    return read_body(response, limit);
}

Result<void> download_in_pieces(Request request, std::uint64_t limit, const BodyPieces& take) {
    Response response = TRY(send(std::move(request)));
    if (response.is_error()) return fail(response.status_description());
    return read_pieces(response, limit, take);
}

}  // namespace tarvel::net

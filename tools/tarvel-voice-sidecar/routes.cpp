#include "routes.h"

#include <tuple>

#include "base/json_fields.h"
#include "base/json_read.h"
#include "base/plain_name.h"
#include "base/text.h"

namespace tarvel::voice_sidecar {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kCallsPath = "/v1/realtime/calls";

/// How long our clients wait for a call to be set up: the desktop program waits 30 seconds, and the answer must reach
/// it in time.
constexpr Duration kSetUpTime = 25s;
/// Longer than our clients wait. A call that the gateway sets up after they gave up must still be released, and only
/// its answer names it.
constexpr Duration kGatewayTime = 60s;
constexpr Duration kReleaseTime = 4s;

net::ServerResponse json_response(std::uint16_t status, const Json& body) {
    return {status, {net::json_content_type()}, json_text(body)};
}

net::ServerResponse refusal(std::uint16_t status, std::string_view reason) {
    return json_response(status, {{"error", reason}});
}

bool is_authorised(const HandOff& hand_off, const net::ServerRequest& request) {
    const auto presented = request.header_values("Authorization");
    return presented.size() == 1 && presented.front() == net::bearer(hand_off.local_token).value;
}

/// A name that only this machine gives us. Any other was rebound to us by someone who is not on it.
bool is_addressed_to_us(const Audience& audience, const net::ServerRequest& request) {
    const auto hosts = request.header_values("Host");
    const auto is_ours = [&](std::string_view name) {
        return equals_ignoring_ascii_case(hosts.front(), fmt::format("{}:{}", name, audience.port));
    };
    return hosts.size() == 1 && (is_ours("127.0.0.1") || is_ours("localhost"));
}

/// Whether `path` is "/v1/realtime/calls/ID", with an id that can lead to nothing but a call.
bool names_a_call(std::string_view path) {
    return is_plain_name(strip_prefix(path, fmt::format("{}/", kCallsPath)).value_or(""));
}

/// The gateway may name the call by a whole address. Our clients release it through us, so they get only the path.
/// Nullopt for one that names no call, which our clients could never release.
std::optional<std::string> local_location(std::string_view location) {
    const auto start = location.find(kCallsPath);
    if (start == location.npos) return std::nullopt;
    return std::string(location.substr(start));
}

Result<net::Response> send_to_gateway(const HandOff& hand_off, net::Request request) {
    request.headers.push_back(net::bearer(hand_off.token));
    request.proxy = net::default_proxy(request.url);
    return net::send(std::move(request));
}

/// Of a refusal only the status is passed on: its text could quote the gateway token.
net::ServerResponse gateway_refusal(const Result<net::Response>& upstream) {
    return upstream ? refusal(upstream->status(), "the gateway refused")
                    : refusal(502, "the gateway cannot be reached");
}

net::ServerResponse passed_on(const net::Response& upstream, std::string body) {
    net::ServerResponse response{.status = upstream.status(), .body = std::move(body)};
    if (const auto type = upstream.header("Content-Type")) response.headers.push_back({"Content-Type", *type});
    return response;
}

Result<net::Response> release_at_gateway(const HandOff& hand_off, std::string_view call_path) {
    const std::string url = net::join_url(hand_off.gateway, call_path);
    return send_to_gateway(hand_off, {.method = "DELETE", .url = url, .timeouts = {.overall = kReleaseTime}});
}

net::ServerResponse forward_release(const HandOff& hand_off, std::string_view call_path) {
    auto upstream = release_at_gateway(hand_off, call_path);
    if (!upstream || upstream->is_error()) return gateway_refusal(upstream);
    auto body = upstream->read_bytes();
    if (!body) return refusal(502, "the gateway's answer broke off");
    return passed_on(*upstream, *std::move(body));
}

/// Whether the client of `request` waits no longer, or would have given up before our answer reached it.
bool is_abandoned(const net::ServerRequest& request) {
    return request.age.remaining(kSetUpTime) == Duration::zero();
}

net::ServerResponse set_up_call(const HandOff& hand_off, const Forwards& forwards, const net::ServerRequest& request) {
    const Json offer = parse_json(request.body).value_or(nullptr);
    if (!text_member(offer, "sdp") || !member_or_null(offer, "session").is_object()) {
        return refusal(400, "expected an object with sdp and session");
    }
    // A call set up now would be nobody's.
    if (forwards.ending() || is_abandoned(request)) return refusal(503, "nobody waits for this call any more");
    auto upstream = send_to_gateway(hand_off, {.method = "POST",
                                               .url = net::join_url(hand_off.gateway, kCallsPath),
                                               .headers = {net::json_content_type(), {"Accept", "application/sdp"}},
                                               .body = json_text(offer),
                                               .timeouts = {.overall = kGatewayTime}});
    if (!upstream || upstream->is_error()) return gateway_refusal(upstream);

    // From here on the gateway holds the call, and only we could release one that is not handed over.
    const auto location = upstream->header("Location").and_then(local_location);
    const auto release_and_refuse = [&](std::uint16_t status, std::string_view reason) {
        if (location) std::ignore = release_at_gateway(hand_off, *location);
        return refusal(status, reason);
    };
    auto body = upstream->read_bytes();
    if (!body) return release_and_refuse(502, "the gateway's answer broke off");
    if (forwards.ending() || is_abandoned(request))
        return release_and_refuse(503, "nobody waits for this call any more");
    net::ServerResponse response = passed_on(*upstream, *std::move(body));
    if (location) response.headers.push_back({"Location", *location});
    return response;
}

}  // namespace

TARVEL_JSON_READER(HandOff, gateway, instance, local_token, token)

std::optional<net::ServerResponse> answer_at_once(const HandOff& hand_off, const Audience& audience,
                                                  const net::ServerRequest& request) {
    if (!is_addressed_to_us(audience, request)) return refusal(421, "not addressed to this sidecar");
    // Of web pages, only the program's own may call us.
    if (!request.comes_from_page_or_none(audience.page_origin)) return refusal(403, "foreign origin");
    if (request.method == "GET" && request.path() == "/healthz") {
        return json_response(200, {{"instance", hand_off.instance}, {"service", "tarvel-voice-sidecar"}});
    }
    if (!is_authorised(hand_off, request)) return refusal(401, "wrong local token");
    const bool sets_up = request.method == "POST" && request.path() == "/live";
    const bool releases = request.method == "DELETE" && names_a_call(request.path());
    if (!sets_up && !releases) return refusal(404, "no such route");
    return std::nullopt;
}

std::size_t lane_of(const net::ServerRequest& request) {
    return request.method == "DELETE" ? 1 : 0;
}

net::ServerResponse forward_call(const HandOff& hand_off, const Forwards& forwards, const net::ServerRequest& request) {
    if (request.method == "POST") return set_up_call(hand_off, forwards, request);
    return forward_release(hand_off, request.path());
}

}  // namespace tarvel::voice_sidecar

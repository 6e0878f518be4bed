#include "remote/pairing_server.h"

#include <algorithm>

#include "base/json_read.h"
#include "base/text.h"
#include "embedded/phone_page.h"
#include "remote/codex_window.h"

namespace tarvel {
namespace {

net::ServerResponse json_response(std::uint16_t status, const Json& body) {
    return {status, {net::json_content_type()}, json_text(body)};
}

net::ServerResponse success() {
    return json_response(200, {{"ok", true}});
}

net::ServerResponse refusal(std::uint16_t status, std::string_view error) {
    return json_response(status, {{"error", error}});
}

/// Four numbers of up to three digits, each at most 255.
bool is_ipv4_address(std::string_view text) {
    const std::vector<std::string_view> parts = split(text, '.');
    return parts.size() == 4 && std::ranges::all_of(parts, [](std::string_view part) {
               return part.size() <= 3 && parse_integer<std::uint8_t>(part).has_value();
           });
}

/// A phone on the network reaches us by this machine's address and our port. A name is one that a web page may have
/// rebound to this machine, to guess codes from the user's own browser.
std::optional<std::string_view> our_host(const net::ServerRequest& request) {
    const auto hosts = request.header_values("Host");
    if (hosts.size() != 1) return std::nullopt;
    const std::string_view host = hosts.front();
    const std::size_t colon = host.rfind(':');
    if (colon == host.npos || host.substr(colon + 1) != fmt::format("{}", BRIDGE_PORT)) return std::nullopt;
    if (!is_ipv4_address(host.substr(0, colon))) return std::nullopt;
    return host;
}

net::ServerResponse send_prompt(std::string_view body, const CodexWindow& window) {
    const std::string text = text_member(parse_json(body).value_or(Json()), "text").value_or("");
    if (text.empty()) return refusal(400, "empty");
    const auto sent = window.send_text(text);
    return sent ? success() : refusal(502, sent.error());
}

net::ServerResponse answer_paired(const net::ServerRequest& request, const CodexWindow& window) {
    const std::string route = fmt::format("{} {}", request.method, request.path());
    if (route == "GET /api/status") return success();
    if (route == "GET /api/thread") return json_response(200, {{"messages", window.read_messages()}});
    if (route == "POST /api/send") return send_prompt(request.body, window);
    return refusal(404, "not_found");
}

}  // namespace

net::ServerResponse answer_phone(const net::ServerRequest& request, PairingGate& gate, const CodexWindow& window) {
    // Before the gate, which neither looks at nor counts the code of a request that is not ours.
    const auto host = our_host(request);
    if (!host) return refusal(421, "misdirected");
    // The phone's page, served from the address that the phone used. Any other page is not ours.
    if (!request.comes_from_page_or_none(fmt::format("http://{}", *host))) return refusal(403, "foreign_origin");
    if (request.path() == "/" || request.path().starts_with("/index")) {
        return {200, {{"Content-Type", "text/html; charset=utf-8"}}, std::string(kPhonePage)};
    }
    const Admission admission = gate.admit(request.header_values("x-pair"), std::chrono::steady_clock::now());
    if (admission == Admission::locked) return refusal(429, "locked");
    if (admission == Admission::unpaired) return refusal(401, "unpaired");
    return answer_paired(request, window);
}

Result<net::HttpServer> start_pairing_server(std::string code, const std::stop_token& stop) {
    const CodexWindow window{.read_messages = [stop] { return read_codex_messages(stop); },
                             .send_text = [stop](std::string_view text) { return send_text_to_codex(text, stop); }};
    // One request at a time: the gate needs no lock, and two prompts cannot mix in the composer.
    return net::HttpServer::start(
        {.address = "0.0.0.0", .port = BRIDGE_PORT, .handler_threads = 1},
        [gate = PairingGate(std::move(code)), window](const net::ServerRequest& request) mutable {
            return answer_phone(request, gate, window);
        });
}

}  // namespace tarvel

/*
 * Sends a tiny "ping" prompt to the gateway's /responses endpoint and boils whatever happens down
 * to a ProbeResult. Both public probes share send_probe and differ in how they read the answer:
 * one takes the body whole, the other reads pieces until an event decides. Failures travel as
 * Result errors inside and become results in network_failure, so callers get no error to handle.
 * The gateway's token is what Secrets is given to hide in the texts that come back.
 */
#include "diagnostics/probes.h"

#include "base/json.h"
#include "base/unicode.h"
#include "diagnostics/event_stream.h"
#include "platform/files.h"

namespace tarvel {
namespace {

/// A gateway that streams without ever deciding is not listened to for ever.
constexpr std::size_t kMaxStreamBytes = 64 * 1024;
constexpr int kMaxOutputTokens = 32;

enum class Delivery { whole, streamed };

std::string build_probe_body(std::string_view model, std::optional<std::string_view> effort, Delivery delivery) {
    const Json part{{"text", "ping"}, {"type", "input_text"}};
    const Json message{{"content", Json::array({part})}, {"role", "user"}};
    Json body{{"input", Json::array({message})}, {"max_output_tokens", kMaxOutputTokens}, {"model", model}};
    if (effort) body["reasoning"] = {{"effort", *effort}};
    body["stream"] = delivery == Delivery::streamed;
    return json_text(body);
}

Result<net::Response> send_probe(const Gateway& gateway, std::string_view model, std::optional<std::string_view> effort,
                                 Delivery delivery) {
    net::Request request = gateway.request("/responses");
    request.method = "POST";
    request.body = build_probe_body(model, effort, delivery);
    request.headers.push_back(net::json_content_type());
    if (delivery == Delivery::streamed) request.headers.push_back({"Accept", "text/event-stream"});
    return net::send(std::move(request));
}

ProbeResult network_failure(std::uint16_t status, std::string_view error, const Secrets& secrets) {
    return {.http_status = status, .upstream_error = fmt::format("网络错误: {}", secrets.hide(error))};
}

ProbeResult judge_whole_answer(net::Response& answer, const Secrets& secrets) {
    const auto body = answer.read_text();
    // An error status is worth more than a failed read: it is judged even when the body is lost,
    // with an empty text in its place.
    if (!body && !answer.is_error()) return network_failure(answer.status(), body.error(), secrets);
    return parse_probe_answer(answer.status(), body.value_or(""), secrets);
}

/// The next piece of the body, taken from the bytes that are `left`. Empty when either is used up.
Result<std::string> read_piece(net::Response& answer, std::size_t& left) {
    // left is shared by all calls for one answer. With 10 bytes left and a piece of 16, 10 are
    // kept and left drops to 0, so the next call returns empty, which both loops take as the end.
    if (left == 0) return {};
    std::string piece = TRY(answer.read_some());
    piece.resize(std::min(piece.size(), left));
    left -= piece.size();
    return piece;
}

Result<ProbeResult> judge_refused_stream(net::Response& answer, const Secrets& secrets) {
    // An error body is one document and not a series of events, so it is gathered before it is
    // judged.
    std::string body;
    for (std::size_t left = kMaxStreamBytes;;) {
        const std::string piece = TRY(read_piece(answer, left));
        if (piece.empty()) break;
        body += piece;
    }
    if (!is_valid_utf8(body)) return fail(kInvalidUtf8Text);
    return parse_probe_answer(answer.status(), body, secrets);
}

Result<ProbeResult> judge_events(net::Response& answer, const Secrets& secrets) {
    EventStream stream;
    for (std::size_t left = kMaxStreamBytes;;) {
        const std::string piece = TRY(read_piece(answer, left));
        // At the end of the body, finish gets a last chance to supply a deciding event before the
        // probe is declared a failure. stream lives outside the loop because a piece can end in
        // the middle of an event.
        for (const auto& [name, data] : piece.empty() ? std::vector{stream.finish()} : stream.feed(piece)) {
            if (auto result = parse_sse_event(name, data, secrets)) return *std::move(result);
        }
        if (piece.empty()) return ProbeResult{.http_status = 200, .upstream_error = "流式响应中未收到有效 SSE 事件"};
    }
}

ProbeResult judge_stream(net::Response& answer, const Secrets& secrets) {
    const auto result = answer.is_error() ? judge_refused_stream(answer, secrets) : judge_events(answer, secrets);
    // A stream that breaks off after a good start keeps 200, the status that parse_sse_event
    // reports too.
    return result ? *result : network_failure(answer.is_error() ? answer.status() : 200, result.error(), secrets);
}

}  // namespace

net::Request Gateway::request(std::string_view path) const {
    return {
        .url = net::join_url(base_url, path), .headers = {net::bearer(token)}, .timeouts = timeouts, .proxy = proxy};
}

ProbeResult probe_responses(const Gateway& gateway, std::string_view model, std::optional<std::string_view> effort) {
    const Secrets secrets{{gateway.token}};
    const Stopwatch stopwatch;
    auto answer = send_probe(gateway, model, effort, Delivery::whole);
    // Must stay ahead of judge_whole_answer, which reads the body and would add that time to the
    // latency.
    const std::uint64_t latency_ms = stopwatch.elapsed_millis();
    ProbeResult result = answer ? judge_whole_answer(*answer, secrets) : network_failure(0, answer.error(), secrets);
    result.latency_ms = latency_ms;
    return result;
}

ProbeResult probe_responses_stream(const Gateway& gateway, std::string_view model,
                                   std::optional<std::string_view> effort) {
    const Secrets secrets{{gateway.token}};
    const Stopwatch stopwatch;
    auto answer = send_probe(gateway, model, effort, Delivery::streamed);
    ProbeResult result = answer ? judge_stream(*answer, secrets) : network_failure(0, answer.error(), secrets);
    result.latency_ms = stopwatch.elapsed_millis();
    return result;
}

}  // namespace tarvel

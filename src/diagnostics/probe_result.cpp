/*
 * Turns what a gateway sent into a ProbeResult, from a whole answer or from one stream event. Both
 * parsers look up fields through first_text, since they may sit at different paths, and pass
 * server error texts through secrets.quote before storing them.
 */
#include "diagnostics/probe_result.h"

#include <initializer_list>

#include "base/json_fields.h"
#include "base/json_read.h"
#include "base/text.h"

namespace tarvel {
namespace {

constexpr std::size_t kMaxQuotedCharacters = 300;

/// The first string at one of the dotted `paths`.
std::optional<std::string> first_text(const Json& json, std::initializer_list<std::string_view> paths) {
    for (const std::string_view path : paths) {
        const Json* value = &json;
        for (const std::string_view key : split(path, '.')) value = &member_or_null(*value, key);
        // Only a string ends the search. An error object without a message therefore matches
        // neither "error.message" nor "error", and the caller falls back to quoting the raw text.
        if (value->is_string()) return value->get<std::string>();
    }
    return std::nullopt;
}

}  // namespace

TARVEL_JSON_WRITER(ProbeResult, ok, latency_ms, http_status, provider, upstream_error, response_id)

ProbeResult parse_probe_answer(std::uint16_t status, std::string_view body, const Secrets& secrets) {
    // A body that is not JSON is handled as null, so that the status can still decide.
    const Json json = parse_json(body).value_or(Json());
    ProbeResult result{.http_status = status,
                       .provider = first_text(json, {"metadata.provider", "provider"}),
                       .response_id = text_member(json, "id")};
    if (const auto message = first_text(json, {"error.message", "error"})) {
        result.upstream_error = secrets.quote(*message);
    } else if (status >= 400) {
        result.upstream_error = secrets.quote(body, kMaxQuotedCharacters);
    }
    // A 200 whose body carries an error text still fails.
    result.ok = status == 200 && !result.upstream_error;
    return result;
}

std::optional<ProbeResult> parse_sse_event(std::string_view name, std::string_view data, const Secrets& secrets) {
    const auto json = parse_json(trim(data));
    if (!json) return std::nullopt;
    // The type inside the data takes precedence over the event's name.
    const std::string type = text_member(*json, "type").value_or(std::string(name));
    const auto status = first_text(*json, {"response.status"});

    ProbeResult result{.http_status = 200, .response_id = first_text(*json, {"response.id", "id"})};
    // Must come before the test for "response." below, which "response.failed" would pass as a
    // success.
    if (type == "response.failed" || type == "error" || status == "incomplete" || status == "failed") {
        const auto message =
            first_text(*json, {"error.message", "response.error.message", "response.error", "message"});
        result.upstream_error = message ? secrets.quote(*message) : secrets.quote(trim(data), kMaxQuotedCharacters);
        return result;
    }
    if (!type.starts_with("response.") && text_member(*json, "object") != "response") return std::nullopt;
    result.ok = true;
    result.provider =
        first_text(*json, {"response.metadata.provider", "metadata.provider", "response.provider", "provider"});
    return result;
}

}  // namespace tarvel

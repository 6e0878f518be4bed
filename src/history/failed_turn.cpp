#include "history/failed_turn.h"

#include <algorithm>

#include "base/json.h"
#include "base/redaction.h"
#include "base/text.h"
#include "codex_config/codex_files.h"
#include "history/error_text.h"
#include "history/rollout_time.h"

namespace tarvel {
namespace {

constexpr std::string_view kUnavailable = "unavailable";

/// The first rule that matches wins, here and in `failure_reason`.
std::string_view failure_stage(std::string_view lowered, std::optional<std::uint16_t> status) {
    if (contains_any(lowered, {"parse", "json", "decode", "deserialize"})) return "post_response_parse";
    if (contains_any(lowered, {"sse", "stream", "disconnect", "idle"})) return "sse_stream";
    if (contains_any(lowered, {"dns", "resolve", "connect", "socket"})) return "dns_connect";
    if (status || contains_any(lowered, {"http", "forbidden", "unauthorized"})) return "http_response";
    if (contains_any(lowered, {"provider", "model", "config"})) return "provider_selection";
    return "request";
}

bool says_model_not_allowed(std::string_view lowered) {
    return contains_any(lowered, {"model not allowed", "model-not-allowed", "no access to model"}) ||
           (lowered.contains("not in") && lowered.contains("whitelist")) ||
           (lowered.contains("allowlist") && lowered.contains("model"));
}

bool says_quota_exhausted(std::string_view lowered) {
    return contains_any(
        lowered, {"insufficient_user_quota", "insufficient user quota", "insufficient quota", "quota insufficient",
                  "quota exhausted", "quota exceeded", "额度不足", "额度已用尽", "余额不足", "余额已用尽"});
}

std::string_view failure_reason(std::string_view lowered, std::optional<std::uint16_t> status) {
    if (says_model_not_allowed(lowered)) return "model_not_allowed";
    if (says_quota_exhausted(lowered)) return "org_quota_exhausted";
    if (status == 403) return "forbidden";
    if (contains_any(lowered, {"timeout", "timed out"})) return "timeout";
    if (contains_any(lowered, {"disconnect", "broken pipe"})) return "stream_disconnected";
    if (contains_any(lowered, {"dns", "resolve"})) return "dns_failure";
    return status ? "http_error" : "unknown";
}

std::optional<std::int64_t> duration_millis(const TurnFacts& facts) {
    const auto start = facts.started_at.and_then(rfc3339_to_millis);
    const auto end = rfc3339_to_millis(facts.completed_at);
    if (!start || !end) return std::nullopt;
    return std::max<std::int64_t>(*end - *start, 0);
}

Json turn_members(const TurnFacts& facts) {
    Json members{
        {"session_id", facts.session_id},
        {"conversation_id", facts.session_id},
        {"correlation_id", facts.turn_id.value_or(facts.session_id)},
        {"correlation_scope", "local_turn"},
        {"correlation_reason", facts.turn_id ? "turn_id" : "session_id_fallback"},
        {"provider", facts.provider.value_or(std::string(kUnavailable))},
        {"endpoint", facts.endpoint.value_or(std::string(kUnavailable))},
        {"started_at", facts.started_at},
        {"completed_at", facts.completed_at},
        {"duration_ms", duration_millis(facts)},
        {"diagnostic_origin", "codex_transport"},
        {"config_source", facts.provider == kManagedProvider ? "managed_config" : "stale_or_unknown_provider"},
    };
    if (facts.response_id) members["response_id"] = *facts.response_id;
    if (facts.cwd) members["cwd"] = *facts.cwd;
    if (facts.model) members["model"] = *facts.model;
    if (facts.reasoning_effort) members["reasoning_effort"] = *facts.reasoning_effort;
    return members;
}

Json failure_members(const std::optional<TurnError>& error) {
    const auto [text, attempt, recorded_status] = error.value_or(TurnError());
    const std::string lowered = ascii_lower(text);
    const auto status = recorded_status.or_else([&] { return http_status_from_text(text); });
    const auto request_id = request_id_from_text(text);
    Json members{
        {"attempt", attempt},
        {"attempt_state", attempt ? "explicit_in_local_error" : kUnavailable},
        {"failure_stage", error ? Json(failure_stage(lowered, status)) : Json()},
        {"failure_reason", error ? Json(failure_reason(lowered, status)) : Json()},
        {"http_status", status},
        {"gateway_request_id", request_id},
        {"gateway_request_id_state", request_id ? "available" : kUnavailable},
        {"gateway_request_id_reason", request_id ? "emitted_in_local_error" : "not_emitted_by_local_rollout"},
    };
    if (!text.empty()) members["failure_detail"] = redact_text(text);
    return members;
}

}  // namespace

Json classify_failed_turn(const TurnFacts& facts) {
    Json payload = turn_members(facts);
    payload.update(failure_members(facts.error));
    return with_sorted_members(payload);
}

}  // namespace tarvel

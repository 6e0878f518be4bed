#include "history/failed_turn.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "history/error_text.h"
#include "history/rollout_time.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

constexpr auto none = std::nullopt;

TEST(FailedTurn, NamesTheStageAndTheReason) {
    struct Case {
        std::string text, stage, reason;
    };
    const Case cases[] = {
        {"unexpected status 401 Unauthorized: Invalid token", "http_response", "http_error"},
        {"HTTP status 403: Quota Exceeded", "http_response", "org_quota_exhausted"},
        {"403 no", "http_response", "forbidden"},
        {"余额不足", "request", "org_quota_exhausted"},
        {"Model x is not in the whitelist", "provider_selection", "model_not_allowed"},
        {"stream disconnected: cannot decode", "post_response_parse", "stream_disconnected"},
        {"idle timeout, broken pipe", "sse_stream", "timeout"},
        {"could not resolve host", "dns_connect", "dns_failure"},
        {"stream error: request_id: abc-123, status 502", "sse_stream", "unknown"},
    };
    for (const auto& [text, stage, reason] : cases) {
        const Json payload = classify_failed_turn({.error = plain_error_text(text)});
        EXPECT_EQ(payload.at("failure_stage"), stage) << text;
        EXPECT_EQ(payload.at("failure_reason"), reason) << text;
    }
}

TEST(FailedTurn, SaysWhatIsNotKnownOfAnAnswer) {
    EXPECT_EQ(json_text(classify_failed_turn({.session_id = "s", .started_at = "soon", .completed_at = "t"})),
              R"({"attempt":null,"attempt_state":"unavailable","completed_at":"t",)"
              R"("config_source":"stale_or_unknown_provider","conversation_id":"s","correlation_id":"s",)"
              R"("correlation_reason":"session_id_fallback","correlation_scope":"local_turn",)"
              R"("diagnostic_origin":"codex_transport","duration_ms":null,"endpoint":"unavailable",)"
              R"("failure_reason":null,"failure_stage":null,"gateway_request_id":null,)"
              R"("gateway_request_id_reason":"not_emitted_by_local_rollout","gateway_request_id_state":"unavailable",)"
              R"("http_status":null,"provider":"unavailable","session_id":"s","started_at":"soon"})");
}

TEST(ErrorText, FindsTheHttpStatus) {
    const std::pair<std::string_view, std::optional<std::uint16_t>> cases[] = {
        {"HTTP status: 502", 502},      {" 502 Bad Gateway", 502}, {"Error: 404", 404},
        {"HTTP/1.1 502", none},         {"status: 0502", none},    {"status_code=600 status_code=429", 429},
        {"unexpected status 401", 401}, {"status code", none},     {"unexpected status 502: status code 429", 429},
    };
    for (const auto& [text, status] : cases) EXPECT_EQ(http_status_from_text(text), status) << text;
}

TEST(ErrorText, FindsTheAttempt) {
    const std::pair<std::string_view, std::optional<std::uint32_t>> cases[] = {
        {"Retry 2 / 5", 2},   {"attempt #3:", 3},    {"(attempt=1)", 1},          {"retry: 4 of 5", 4},
        {"，retry 2! no", 2}, {"retry 5/2", none},   {"attempt 2x", none},        {"retry 1.5", none},
        {"retry 1, 2", none}, {"retry 0", none},     {"retrying 2", none},        {"autoretry 2", none},
        {"再retry 2", none},  {"retry 2 - x", none}, {"retry 99999999999", none}, {"retry 1/ attempt 7", 7},
    };
    for (const auto& [text, attempt] : cases) EXPECT_EQ(retry_attempt_from_text(text), attempt) << text;
}

TEST(ErrorText, FindsTheRequestId) {
    EXPECT_EQ(request_id_from_text(R"(Request_ID="aB-1.x", more)"), "aB-1.x");
    EXPECT_EQ(request_id_from_text(R"(request id: ? {"response_id": "r_1"})"), "r_1");
    EXPECT_EQ(request_id_from_text("request id:" + std::string(200, 'a')), std::string(128, 'a'));
    EXPECT_EQ(request_id_from_text("request id:"), none);
}

TEST(TurnError, IsReadOutOfAnyJsonValue) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"null", "(none)"},
        {R"(" ")", "(none)"},
        {"{}", "structured_error"},
        {R"(["a conversation"])", "structured_error"},
        {R"({"status":429,"code":"busy","type":{},"input":"hi"})", R"({"code":"busy","status":429})"},
        {R"({"message":"","error":"Bearer abc"})", "Bearer <redacted>"},
        {R"({"message":{"error":"no","request_id":"in"},"request_id":"out"})", "no (request_id: in) (request_id: out)"},
        {R"({"message":"no","request_id":-1,"error":{"response_id":7}})", "no (response_id: 7)"},
        {R"({"message":"no r1","request_id":"r1"})", "no r1"},
    };
    for (const auto& [json, text] : cases) {
        EXPECT_EQ(structured_error_text(must(parse_json(json))).value_or(TurnError{"(none)"}).text, text);
    }
}

TEST(RolloutTime, CountsMillisecondsAndIgnoresTheZone) {
    const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
        {"1970-01-01T00:00:01.5Z", 1500},
        {"2024-02-29T12:00:00.123456Z", 1709208000123},
        {"1970-01-01T08:00:00+08:00", 28'800'000},
        {"1969-13-01T00:00:00Z", 0},
        {"1970-01-01T00:00:00.", none},
        {"1970-01-01 00:00:00Z", none},
        {"1970-01-01T00:00:00", none},
        {"1970-xx-01T00:00:00Z", none},
    };
    for (const auto& [text, millis] : cases) EXPECT_EQ(rfc3339_to_millis(text), millis) << text;
}

}  // namespace
}  // namespace tarvel

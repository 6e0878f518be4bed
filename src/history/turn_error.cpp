/*
 * Reduces a recorded error, plain text or JSON, to a `TurnError`. `structured_error_text` and
 * `describe` call each other to go down through nested `message` and `error` members until one
 * yields words, and `codes_text` stands in when none does. On the way back up, each level adds a
 * request id that it finds, redacts the text, and lets a status of its own replace the one from
 * below.
 */
#include "history/turn_error.h"

#include "base/json_read.h"
#include "base/redaction.h"
#include "base/text.h"
#include "history/error_text.h"

namespace tarvel {
namespace {

struct NamedId {
    std::string_view key;
    std::string id;
};

// An id at this level wins over one under `error`. The recursion ends at the first value that is
// no object.
std::optional<NamedId> find_request_id(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    for (const std::string_view key : {"request_id", "response_id"}) {
        const Json& member = member_or_null(value, key);
        const std::string id = member.is_number_unsigned() ? json_text(member) : text_member(value, key).value_or("");
        if (is_request_id(id)) return NamedId{key, id};
    }
    return find_request_id(member_or_null(value, "error"));
}

/// Only members that cannot hold a conversation.
std::string codes_text(const Json& value) {
    // Objects and arrays are dropped: of {"code":"x","status":{"a":1}} just the code is kept.
    Json codes = Json::object();
    for (const std::string_view key : {"code", "request_id", "response_id", "status", "status_code", "type"}) {
        const Json& member = member_or_null(value, key);
        if (member.is_primitive() && !member.is_null()) codes[key] = member;
    }
    return codes.empty() ? "structured_error" : json_text(codes);
}

/// The agent records a failed request's status beside its words, which often leave it out: under the error's kind,
/// as in {"response_too_many_failed_attempts":{"http_status_code":429}}, or in the kind's own name.
std::optional<std::uint16_t> recorded_http_status(const Json& info) {
    if (info == "internal_server_error") return 500;
    if (!info.is_object() || info.size() != 1) return std::nullopt;
    const auto status = lenient_member<std::uint16_t>(info.begin().value(), "http_status_code");
    // An empty optional compares below every number, so a missing code fails the range check just
    // as 0 or 600 does.
    return status >= 100 && status <= 599 ? status : std::nullopt;
}

TurnError describe(const Json& value) {
    if (const auto text = read_json<std::string>(value)) return {*text, retry_attempt_from_text(*text)};
    for (const std::string_view key : {"message", "error"}) {
        if (auto inner = structured_error_text(member_or_null(value, key))) return *std::move(inner);
    }
    return {codes_text(value), std::nullopt};
}

}  // namespace

TurnError plain_error_text(std::string_view raw) {
    return {redact_text(raw), retry_attempt_from_text(raw)};
}

std::optional<TurnError> structured_error_text(const Json& value) {
    if (value.is_null()) return std::nullopt;
    TurnError error = describe(value);
    if (is_blank(error.text)) return std::nullopt;
    // The check keeps an id from being repeated when the words, or a nested call, already gave it.
    if (const auto named = find_request_id(value); named && !error.text.contains(named->id)) {
        error.text += fmt::format(" ({}: {})", named->key, named->id);
    }
    error.text = redact_text(error.text);
    if (const auto status = recorded_http_status(member_or_null(value, "codex_error_info"))) error.http_status = status;
    return error;
}

}  // namespace tarvel

/*
 * Replays a rollout line by line, gathers facts about its session and current turn, and reports
 * answers and failures as events. `follow` first lets the `note_` methods update `known_` and then
 * looks for an error or an assistant message, so a line's own facts count for its event.
 * `make_event` completes a copy of those facts, has `classify_failed_turn` build the payload from
 * it, and numbers the event. Because facts carry over from line to line, each rollout needs a
 * tracker of its own.
 */
#include "history/turn_tracker.h"

#include "base/redaction.h"
#include "history/rollout_files.h"
#include "history/turn_provider.h"

namespace tarvel {
namespace {

std::optional<TurnError> error_of_event(const JsonView& event) {
    const std::string_view type = event["type"].text().value_or("");
    // Without a message the type itself becomes the text, so the failure still has words.
    if (type == "error" || type == "stream_error") return plain_error_text(event["message"].text().value_or(type));
    if (type == "task_complete") return structured_error_text(event["error"].copy());

    // An interruption is the user's own doing.
    const std::string_view reason = event["reason"].text().value_or("");
    // An abort that gives no reason is passed over too. Another reason, such as "replaced", yields
    // "turn_aborted: replaced".
    if (type != "turn_aborted" || reason.empty() || reason == "interrupted") return std::nullopt;
    return plain_error_text(fmt::format("turn_aborted: {}", reason));
}

std::optional<TurnError> error_of(const RolloutLine& line) {
    if (line.kind == LineKind::event) return error_of_event(line.payload);
    if (line.kind != LineKind::error_item) return std::nullopt;
    // `error` is consulted only when `message` is null or blank.
    return structured_error_text(line.payload["message"].copy()).or_else([&] {
        return structured_error_text(line.payload["error"].copy());
    });
}

std::optional<std::string> response_id_of(const RolloutLine& line) {
    std::optional<std::string> id;
    if (line.kind == LineKind::event) return id;
    (line.kind == LineKind::message ? line.payload["response"]["id"] : line.payload["id"]).update(id);
    // Read last, so that a `response_id` takes the place of an id found above.
    line.payload["response_id"].update(id);
    return id;
}

// With model "m" and effort "high", an answer's summary ends in " · m · high" and a failed event's
// in " · m". An error item, or a line that comes before any model is known, gets the bare heading.
std::string summary_of(LineKind kind, const TurnFacts& facts) {
    std::string summary = facts.error ? "LLM 请求失败" : "LLM 请求";
    if (!facts.model || kind == LineKind::error_item) return summary;
    summary += " · " + *facts.model;
    if (facts.reasoning_effort && !facts.error) summary += " · " + *facts.reasoning_effort;
    return summary;
}

}  // namespace

std::optional<ActivityEvent> TurnTracker::follow(const RolloutLine& line) {
    if (line.kind == LineKind::session_meta) {
        line.payload["id"].update(known_.session_id);
        line.payload["cwd"].update(known_.cwd);
        note_provider(line.payload);
    } else if (line.kind == LineKind::turn_context) {
        note_turn_context(line);
    } else if (line.kind == LineKind::event) {
        note_event(line);
    }

    auto error = error_of(line);
    const bool is_answer = line.kind == LineKind::message && line.payload["role"] == "assistant";
    // The facts are noted by now, so a line without a timestamp yields no event but still informs
    // the later ones.
    if ((!error && !is_answer) || line.timestamp.value_or("").empty()) return std::nullopt;
    return make_event(line, std::move(error));
}

void TurnTracker::note_provider(const JsonView& settings) {
    if (auto provider = rollout_model_provider(settings)) known_.provider = std::move(provider);
    if (auto endpoint = rollout_endpoint(settings)) known_.endpoint = std::move(endpoint);
}

void TurnTracker::note_turn_context(const RolloutLine& line) {
    // Only a context that names its turn sets a new start time. One without an id can still change
    // the model, the effort and the provider.
    if (const auto turn_id = line.payload["turn_id"].text()) {
        known_.turn_id = turn_id;
        known_.started_at = line.timestamp;
    }
    line.payload["model"].update(known_.model);
    line.payload["collaboration_mode"]["settings"]["reasoning_effort"].update(known_.reasoning_effort);
    // Read after the collaboration mode, so that `effort` prevails when both are given.
    line.payload["effort"].update(known_.reasoning_effort);
    note_provider(line.payload);
}

void TurnTracker::note_event(const RolloutLine& line) {
    if (line.payload["type"] == "task_started") {
        line.payload["turn_id"].update(known_.turn_id);
        if (!known_.started_at) known_.started_at = line.timestamp;
    } else if (line.payload["type"] == "thread_settings_applied") {
        if (auto provider = rollout_model_provider(line.payload["thread_settings"])) known_.provider = provider;
    }
}

ActivityEvent TurnTracker::make_event(const RolloutLine& line, std::optional<TurnError> error) {
    // Has to come before `facts.error` and the event's `.error` take their copies of the text, or
    // those would keep the token.
    if (error) error->text = redact_known_secret(error->text, gateway_.token);
    TurnFacts facts = known_;
    facts.session_id = session_id_of(rollout_, known_.session_id);
    // Filled in on the copy alone: kept in `known_`, a derived address would outlive a later
    // change of provider.
    if (!facts.endpoint) facts.endpoint = provider_endpoint(facts.provider.value_or(""), gateway_.endpoint);
    facts.completed_at = line.timestamp.value_or("");
    facts.response_id = response_id_of(line);
    facts.error = error;
    // Answers and failures share one counter, so "llm-s-0" may be followed by "llmerr-s-1".
    return {
        .id = fmt::format("{}-{}-{}", error ? "llmerr" : "llm", facts.session_id, event_count_++),
        .ts = facts.completed_at,
        .type = error ? "llm.error" : "llm.message",
        .summary = summary_of(line.kind, facts),
        .status = error ? "failed" : "ok",
        .payload = classify_failed_turn(facts),
        .error = error ? std::optional(error->text) : std::nullopt,
    };
}

}  // namespace tarvel

#include "history/transcript.h"

#include <algorithm>

#include "base/json.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "history/rollout_files.h"
#include "history/rollout_reader.h"
#include "history/sessions.h"

namespace tarvel {
namespace {

/// Codex reports the tokens of an answer in an event after it.
void note_token_count(std::vector<TranscriptMessage>& messages, const JsonView& event) {
    const JsonView usage = event["info"]["last_token_usage"];
    if (event["type"] != "token_count" || !usage.is_object()) return;
    const auto answer = std::ranges::find(messages.rbegin(), messages.rend(), "assistant", &TranscriptMessage::role);
    if (answer == messages.rend()) return;
    const auto tokens = [&](std::string_view key) { return usage[key].count().value_or(0); };
    answer->tokens = {tokens("input_tokens"), tokens("cached_input_tokens"), tokens("output_tokens"),
                      tokens("reasoning_output_tokens"), tokens("total_tokens")};
}

std::optional<TranscriptMessage> message_of(const RolloutLine& line, const std::optional<std::string>& model) {
    const std::string role(line.payload["role"].text().value_or(""));
    if (role != "assistant" && !is_prompt(line.payload)) return std::nullopt;
    std::string text = message_content_text(line.payload);
    if (is_blank(text)) return std::nullopt;
    return TranscriptMessage{.role = role,
                             .text = std::move(text),
                             .ts = std::string(line.timestamp.value_or("")),
                             .model = role == "assistant" ? model : std::nullopt};
}

std::vector<TranscriptMessage> read_transcript(RolloutReader& reader) {
    std::vector<TranscriptMessage> messages;
    std::optional<std::string> model;
    while (const auto line = reader.next({LineKind::turn_context, LineKind::event, LineKind::message})) {
        if (line->kind == LineKind::turn_context) {
            line->payload["model"].update(model);
        } else if (line->kind == LineKind::event) {
            note_token_count(messages, line->payload);
        } else if (auto message = message_of(*line, model)) {
            messages.push_back(*std::move(message));
        }
    }
    return messages;
}

std::string heading_markdown(std::string_view id) {
    const std::vector<SessionSummary> sessions = codex_sessions();
    const auto session = std::ranges::find(sessions, id, &SessionSummary::id);
    if (session == sessions.end()) return fmt::format("# {}\n\n", id);

    std::string text = fmt::format("# {}\n\n", is_blank(session->thread_name) ? id : session->thread_name);
    if (!session->first_ts.empty())
        text += fmt::format("- **时间 / Time**: {} → {}\n", session->first_ts, session->last_ts);
    if (!session->cwd.value_or("").empty()) text += fmt::format("- **目录 / cwd**: `{}`\n", *session->cwd);
    return text + fmt::format("- **消息数 / Messages**: {}\n", session->message_count);
}

}  // namespace

TARVEL_JSON_WRITER(TokenUsage, input, cached_input, output, reasoning_output, total)

Json TranscriptMessage::to_json() const {
    Json json{{"role", role}, {"text", text}, {"ts", ts}};
    if (tokens) json["tokens"] = *tokens;
    if (model) json["model"] = *model;
    return json;
}

std::vector<TranscriptMessage> codex_session_transcript(std::string_view id) {
    for (const Path& rollout : collect_rollout_files()) {
        if (!path_text(rollout.filename()).contains(id)) continue;
        if (auto reader = RolloutReader::open(rollout)) return read_transcript(*reader);
    }
    return {};
}

std::string export_session_markdown(std::string_view id) {
    std::string text = fmt::format("{}- **会话 ID / Session**: `{}`\n\n---\n\n", heading_markdown(id), id);
    for (const TranscriptMessage& message : codex_session_transcript(id)) {
        const std::string_view dot = message.ts.empty() ? "" : " · ";
        text += fmt::format("**{}**{}{}\n\n{}\n\n---\n\n", message.role, dot, message.ts, message.text);
    }
    return text;
}

}  // namespace tarvel

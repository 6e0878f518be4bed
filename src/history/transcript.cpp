#include "history/transcript.h"

#include <algorithm>
#include <utility>

#include "base/json.h"
#include "base/json_fields.h"
#include "base/text.h"
#include "history/rollout_files.h"
#include "history/rollout_reader.h"
#include "history/sessions.h"

namespace tarvel {
namespace {

/// The messages of a rollout so far, and where the current turn's token counts go.
class TranscriptBuilder {
public:
    void add(const RolloutLine& line) {
        if (line.kind == LineKind::turn_context) {
            line.payload["model"].update(model_);
        } else if (line.kind == LineKind::event) {
            note_event(line.payload);
        } else if (auto message = message_of(line)) {
            add_message(*std::move(message));
        }
    }

    std::vector<TranscriptMessage> take() { return std::move(messages_); }

private:
    /// A turn starts with the agent's own event, or else with the person's prompt.
    void begin_turn() {
        turn_answer_.reset();
        waiting_tokens_.reset();
    }

    void add_message(TranscriptMessage message) {
        if (message.role == "user") {
            begin_turn();
        } else {
            message.tokens = std::exchange(waiting_tokens_, std::nullopt);
            turn_answer_ = messages_.size();
        }
        messages_.push_back(std::move(message));
    }

    /// Codex reports the tokens of each response after it; a turn may begin with responses that call tools and
    /// hold no answer, whose counts wait for the turn's first answer.
    void note_event(const JsonView& event) {
        if (event["type"] == "task_started") return begin_turn();
        const JsonView usage = event["info"]["last_token_usage"];
        if (event["type"] != "token_count" || !usage.is_object()) return;
        const auto count = [&](std::string_view key) { return usage[key].count().value_or(0); };
        const TokenUsage tokens{count("input_tokens"), count("cached_input_tokens"), count("output_tokens"),
                                count("reasoning_output_tokens"), count("total_tokens")};
        (turn_answer_ ? messages_[*turn_answer_].tokens : waiting_tokens_) = tokens;
    }

    std::optional<TranscriptMessage> message_of(const RolloutLine& line) const {
        const std::string role(line.payload["role"].text().value_or(""));
        if (role != "assistant" && !is_prompt(line.payload)) return std::nullopt;
        std::string text = role == "user" ? prompt_text(line.payload) : message_content_text(line.payload);
        if (is_blank(text)) return std::nullopt;
        return TranscriptMessage{.role = role,
                                 .text = std::move(text),
                                 .ts = std::string(line.timestamp.value_or("")),
                                 .model = role == "assistant" ? model_ : std::nullopt};
    }

    /// The images that came with a prompt stand by their names, a line each, ahead of its words.
    static std::string prompt_text(const JsonView& payload) {
        auto [text, lines] = prompt_content(payload);
        if (!text.empty()) lines.push_back(std::move(text));
        return join(lines, "\n");
    }

    std::vector<TranscriptMessage> messages_;
    std::optional<std::string> model_;
    std::optional<std::size_t> turn_answer_;
    std::optional<TokenUsage> waiting_tokens_;
};

std::vector<TranscriptMessage> read_transcript(RolloutReader& reader) {
    TranscriptBuilder transcript;
    while (const auto line = reader.next({LineKind::turn_context, LineKind::event, LineKind::message})) {
        transcript.add(*line);
    }
    return transcript.take();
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

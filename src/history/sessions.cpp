#include "history/sessions.h"

#include <map>

#include "base/json.h"
#include "base/json_fields.h"
#include "base/parallel.h"
#include "base/text.h"
#include "history/newest_first.h"
#include "history/rollout_files.h"
#include "history/rollout_reader.h"
#include "history/session_index.h"

namespace tarvel {
namespace {

constexpr std::size_t kMaxSessions = 500;
constexpr std::size_t kMaxTitleCharacters = 48;

std::string title_from(std::string_view first_user_text) {
    const std::string_view text = trim(first_user_text);
    return std::string(text.empty() ? kUntitled : trim_end(first_characters(text, kMaxTitleCharacters)));
}

std::optional<SessionSummary> summarize(const Path& rollout) {
    auto reader = RolloutReader::open(rollout);
    if (!reader) return std::nullopt;
    SessionSummary summary{.first_ts = std::string(reader->next_timestamp().value_or(""))};
    reader->seek(0);

    std::string first_user_text;
    std::uint64_t after_last_ts = 0;
    while (const auto line = reader->next({LineKind::session_meta, LineKind::message})) {
        if (!line->timestamp.value_or("").empty()) {
            summary.last_ts = *line->timestamp;
            after_last_ts = reader->offset();
        }
        const JsonView role = line->payload["role"];
        if (line->kind == LineKind::session_meta) {
            line->payload["id"].update(summary.id);
            line->payload["cwd"].update(summary.cwd);
        } else if (role == "assistant" || is_prompt(line->payload)) {
            ++summary.message_count;
            if (role == "user" && first_user_text.empty()) first_user_text = prompt_content(line->payload).text;
        }
    }

    // Of the lines that were passed over, only the last few can still matter.
    reader->seek(after_last_ts);
    while (const auto timestamp = reader->next_timestamp()) summary.last_ts = *timestamp;

    summary.id = session_id_of(rollout, summary.id);
    summary.thread_name = title_from(first_user_text);
    return summary;
}

std::map<std::string, std::string> thread_names() {
    std::map<std::string, std::string> names;
    for (const SessionIndexRow& row : read_session_index()) {
        if (row.thread_name) names[row.id] = *row.thread_name;
    }
    return names;
}

}  // namespace

TARVEL_JSON_WRITER(SessionSummary, id, thread_name, cwd, first_ts, last_ts, message_count)

std::vector<SessionSummary> codex_sessions() {
    auto sessions =
        newest_first(gather_in_parallel(collect_rollout_files(), summarize), &SessionSummary::last_ts, kMaxSessions);
    const auto names = thread_names();
    for (SessionSummary& session : sessions) {
        if (const auto found = names.find(session.id); found != names.end()) session.thread_name = found->second;
    }
    return sessions;
}

}  // namespace tarvel

#include "history/heartbeat.h"

#include <algorithm>

#include "base/text.h"
#include "history/rollout_reader.h"

namespace tarvel {
namespace {

/// The prompt that opens a session stands within this many bytes.
constexpr std::uint64_t kHeadSize = 128 * 1024;

/// Codex also sends context of its own, such as the environment, in the user's name.
bool is_prompt(const JsonView& message) {
    if (message["role"] != "user") return false;
    auto kinds = message["internal_chat_message_metadata_passthrough"]["content_item_kinds"].elements();
    std::erase_if(kinds, [](const JsonView& kind) { return !kind.text(); });
    return kinds.empty() || std::ranges::any_of(kinds, [](const JsonView& kind) { return kind == "user.text"; });
}

}  // namespace

bool is_heartbeat_session(const Path& rollout) {
    auto reader = RolloutReader::open(rollout);
    if (!reader) return false;
    reader->repair_invalid_utf8();
    reader->stop_at(kHeadSize);
    while (const auto line = reader->next({LineKind::message})) {
        if (!is_prompt(line->payload)) continue;
        return ascii_lower(message_content_text(line->payload, "\n")).contains("awakened for a routine heartbeat");
    }
    return false;
}

}  // namespace tarvel
